# Benchmarks: programs that print figures, run by scripts/bench.sh (not part of ctest).
add_executable(install_bench bench/InstallBench.cpp)
target_link_libraries(install_bench PRIVATE testsupport)
target_link_options(install_bench PRIVATE -static)
target_compile_options(install_bench PRIVATE -Wall -Wextra -Werror)

# The setup dialog's template with no work at start: the floor of the start-up benchmark.
add_executable(minimal_dialog WIN32 bench/MinimalDialog.cpp ${CMAKE_SOURCE_DIR}/src/res/setup.rc)
target_include_directories(minimal_dialog PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(minimal_dialog PRIVATE comctl32)
target_link_options(minimal_dialog PRIVATE -static -s)

# The bare loops the bench sets the program against, as a program of their own.
add_executable(bare_loops bench/BareLoops.cpp)
target_link_options(bare_loops PRIVATE -static)
target_compile_options(bare_loops PRIVATE -Wall -Wextra -Werror -O2)

# The name comparison against the C library's byte-wise one, on 20,000 names.
add_executable(names_bench bench/NamesBench.cpp)
target_link_libraries(names_bench PRIVATE setupcore)
target_link_options(names_bench PRIVATE -static)
target_compile_options(names_bench PRIVATE -Wall -Wextra -Werror -O2)

# Benchmarks: programs that print figures, run by scripts/bench.sh (not part of ctest).
add_executable(install_bench bench/InstallBench.cpp)
target_link_libraries(install_bench PRIVATE testsupport)
target_link_options(install_bench PRIVATE -static)
target_compile_options(install_bench PRIVATE -Wall -Wextra -Werror)

# The driver of the README's main command: installs and uninstalls the sample like a user.
add_executable(demo_driver demo/DemoDriver.cpp)
target_link_libraries(demo_driver PRIVATE testsupport)
target_link_options(demo_driver PRIVATE -static)
target_compile_options(demo_driver PRIVATE -Wall -Wextra -Werror)

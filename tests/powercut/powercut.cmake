# Power cuts: a FUSE layer as drive D: drops what was not flushed (powercut_fs.c, built by the
# script with the host's compiler), the start after the cut is made by next_start. The cuts come
# at the test build's kill points, which the release program has not (and the lab, where it is
# tested, has neither the host's Wine nor FUSE): only this build's own program is cut.
if(NOT SETUP_TEST_PROGRAM)
    add_executable(next_start powercut/NextStart.cpp)
    target_link_libraries(next_start PRIVATE testsupport)
    target_link_options(next_start PRIVATE -static)
    target_compile_options(next_start PRIVATE -Wall -Wextra -Werror)
    add_dependencies(next_start setup fixture_main fixture_versioned)
    add_test(NAME e2e_power_cut_en COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/power-cut.py $<TARGET_FILE:next_start>)
    wine_test_properties(e2e_power_cut_en en e2e)
    set_tests_properties(e2e_power_cut_en PROPERTIES TIMEOUT ${SETUP_TEST_TIMEOUT})
endif()

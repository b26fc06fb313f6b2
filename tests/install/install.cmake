setup_test(unit_install install/CopyFilesTest.cpp install/RegisterUninstallTest.cpp install/ProgressTest.cpp
           uninstall/PendingRenames.cpp
           install/InstallSequenceTest.cpp install/RecordInstallTest.cpp JAPANESE)
setup_test(e2e_install install/InstallDialogTest.cpp install/SilentInstallTest.cpp uninstall/PendingRenames.cpp JAPANESE)
setup_test(e2e_update_in_use install/UpdateInUseTest.cpp install/SettleInUseTest.cpp uninstall/PendingRenames.cpp)
# A disk that fills up during the install: the driver runs with a small RAM disk as Q:.
add_executable(e2e_full_disk_driver install/FullDiskTest.cpp uninstall/PendingRenames.cpp)
target_link_libraries(e2e_full_disk_driver PRIVATE testsupport gtest_main)
target_link_options(e2e_full_disk_driver PRIVATE -static)
target_compile_options(e2e_full_disk_driver PRIVATE -Wall -Wextra -Werror)
add_dependencies(e2e_full_disk_driver setup fixture_main)
add_test(NAME e2e_full_disk_en COMMAND ${CMAKE_CURRENT_LIST_DIR}/full-disk.sh $<TARGET_FILE:e2e_full_disk_driver>)
wine_test_properties(e2e_full_disk_en en e2e)
set_tests_properties(e2e_full_disk_en PROPERTIES TIMEOUT ${SETUP_TEST_TIMEOUT})
# The program ended at each step of an install, then started again (the test build's kill points).
setup_test(e2e_kill_points install/KillPointTest.cpp uninstall/PendingRenames.cpp)
# The whole table: every step of every start, with and without a restart in between. Labelled
# "sweep", it is left out of scripts/test.sh's pass; run it with `ctest -L sweep`.
add_test(NAME e2e_kill_points_sweep_en COMMAND e2e_kill_points --gtest_filter=KillPointTest.Every*)
wine_test_properties(e2e_kill_points_sweep_en en e2e)
set_property(TEST e2e_kill_points_sweep_en APPEND PROPERTY ENVIRONMENT SETUP_KILL_SWEEP=all)
set_property(TEST e2e_kill_points_sweep_en APPEND PROPERTY LABELS sweep)
set_tests_properties(e2e_kill_points_sweep_en PROPERTIES TIMEOUT 5400)

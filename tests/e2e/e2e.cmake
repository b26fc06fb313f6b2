setup_test(e2e_startup e2e/StartupTest.cpp links/LinkTestSupport.cpp uninstall/PendingRenames.cpp JAPANESE)
setup_test(e2e_outside_code_page e2e/OutsideCodePageTest.cpp chooser/ChooserDriver.cpp JAPANESE)
setup_test(e2e_typed_and_package_names e2e/TypedFolderTest.cpp e2e/PackageNamesTest.cpp chooser/ChooserDriver.cpp
           JAPANESE)
setup_test(e2e_one_program_per_folder e2e/OneProgramPerFolderTest.cpp chooser/ChooserDriver.cpp JAPANESE)
setup_test(e2e_planted_journal e2e/PlantedJournalTest.cpp chooser/ChooserDriver.cpp)
# Links at the names the program writes, backs up, creates and takes back; a folder swapped for a
# link while the take-back runs (the pause point holds it).
setup_test(e2e_planted_names e2e/PlantedNamesTest.cpp chooser/ChooserDriver.cpp)
# Two starts at once: the second changes nothing while the first runs (the pause point holds it).
setup_test(e2e_one_run_at_a_time e2e/OneRunAtATimeTest.cpp chooser/ChooserDriver.cpp JAPANESE)
setup_test(e2e_run_log e2e/RunLogTest.cpp chooser/ChooserDriver.cpp JAPANESE)
setup_test(e2e_planted_settings e2e/PlantedSettingsTest.cpp chooser/ChooserDriver.cpp)
# The silent uninstall: no window, every outcome an exit code.
setup_test(e2e_silent_uninstall e2e/SilentUninstallTest.cpp chooser/ChooserDriver.cpp JAPANESE)
# The install folder's permissions, read back after the real program ran.
setup_test(e2e_folder_permissions e2e/FolderPermissionsTest.cpp chooser/ChooserDriver.cpp)
# The same on a volume without permissions: the driver runs with a FAT drive F: (fat-drive.sh).
add_executable(e2e_fat_volume_driver e2e/FatVolumeTest.cpp chooser/ChooserDriver.cpp)
target_link_libraries(e2e_fat_volume_driver PRIVATE testsupport gtest_main)
target_link_options(e2e_fat_volume_driver PRIVATE -static)
target_compile_options(e2e_fat_volume_driver PRIVATE -Wall -Wextra -Werror)
add_dependencies(e2e_fat_volume_driver setup fixture_main)
foreach(pass en ja)
    add_test(NAME e2e_fat_volume_${pass} COMMAND ${CMAKE_CURRENT_LIST_DIR}/fat-drive.sh
             $<TARGET_FILE:e2e_fat_volume_driver>)
    wine_test_properties(e2e_fat_volume_${pass} ${pass} e2e)
    set_tests_properties(e2e_fat_volume_${pass} PROPERTIES TIMEOUT ${SETUP_TEST_TIMEOUT})
endforeach()
setup_test(e2e_refused_folder e2e/RefusedFolderTest.cpp chooser/ChooserDriver.cpp JAPANESE)
# An older package over a newer install: asked (Yes, No) or, silent, logged.
setup_test(e2e_downgrade e2e/DowngradeTest.cpp chooser/ChooserDriver.cpp JAPANESE)
# One package in each encoding a settings file may have, in both code pages.
setup_test(e2e_settings_encoding e2e/SettingsEncodingTest.cpp chooser/ChooserDriver.cpp JAPANESE)
# An upgrade whose names changed leaves nothing of the earlier names.
setup_test(e2e_renamed_upgrade e2e/RenamedUpgradeTest.cpp chooser/ChooserDriver.cpp JAPANESE)
# What the log counts and names: skipped entries, shortcuts not made, replaced and kept files.
setup_test(e2e_log_counts e2e/LogCountsTest.cpp chooser/ChooserDriver.cpp JAPANESE)
# Cancel during the copy: the controls greyed, the question, the run taken back (the pause point
# holds it).
setup_test(e2e_cancel_copy e2e/CancelCopyTest.cpp chooser/ChooserDriver.cpp JAPANESE)

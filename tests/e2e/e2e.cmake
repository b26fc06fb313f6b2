setup_test(e2e_startup e2e/StartupTest.cpp links/LinkTestSupport.cpp uninstall/PendingRenames.cpp JAPANESE)
setup_test(e2e_outside_code_page e2e/OutsideCodePageTest.cpp chooser/ChooserDriver.cpp JAPANESE)
setup_test(e2e_typed_and_package_names e2e/TypedFolderTest.cpp e2e/PackageNamesTest.cpp chooser/ChooserDriver.cpp
           JAPANESE)
setup_test(e2e_one_program_per_folder e2e/OneProgramPerFolderTest.cpp chooser/ChooserDriver.cpp JAPANESE)
setup_test(e2e_planted_journal e2e/PlantedJournalTest.cpp chooser/ChooserDriver.cpp)
# Two starts at once: the second changes nothing while the first runs (the pause point holds it).
setup_test(e2e_one_run_at_a_time e2e/OneRunAtATimeTest.cpp JAPANESE)
setup_test(e2e_run_log e2e/RunLogTest.cpp chooser/ChooserDriver.cpp JAPANESE)
setup_test(e2e_planted_settings e2e/PlantedSettingsTest.cpp chooser/ChooserDriver.cpp)
# One package in each encoding a settings file may have, in both code pages.
setup_test(e2e_settings_encoding e2e/SettingsEncodingTest.cpp chooser/ChooserDriver.cpp JAPANESE)

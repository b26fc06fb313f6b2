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
setup_test(e2e_one_run_at_a_time e2e/OneRunAtATimeTest.cpp JAPANESE)
setup_test(e2e_run_log e2e/RunLogTest.cpp chooser/ChooserDriver.cpp JAPANESE)

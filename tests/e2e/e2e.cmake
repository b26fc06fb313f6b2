setup_test(e2e_startup e2e/StartupTest.cpp links/LinkTestSupport.cpp uninstall/PendingRenames.cpp JAPANESE)
setup_test(e2e_outside_code_page e2e/OutsideCodePageTest.cpp chooser/ChooserDriver.cpp JAPANESE)

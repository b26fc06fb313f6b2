setup_test(e2e_startup e2e/StartupTest.cpp links/LinkTestSupport.cpp uninstall/PendingRenames.cpp JAPANESE)

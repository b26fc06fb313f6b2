setup_test(unit_links links/ShellLinkTest.cpp links/ShortcutsTest.cpp links/MailClientTest.cpp links/LinkTestSupport.cpp)
setup_test(e2e_links links/InstallLinksTest.cpp links/LinkTestSupport.cpp)

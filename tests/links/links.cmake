setup_test(unit_links links/ShellLinkTest.cpp links/ShortcutsTest.cpp links/MailClientTest.cpp links/LinkTestSupport.cpp)

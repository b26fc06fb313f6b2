setup_test(unit_links links/ShellLinkTest.cpp links/ShortcutsTest.cpp links/MailClientTest.cpp links/LinkTestSupport.cpp)
setup_test(e2e_links links/InstallLinksTest.cpp links/LinkTestSupport.cpp)
# The same shortcut files read back on the Linux side by lnkinfo, in both language passes.
foreach(pass en ja)
    add_test(NAME links_lnkinfo_${pass} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/links/lnkinfo-check.sh)
    wine_test_properties(links_lnkinfo_${pass} ${pass} e2e)
    set_tests_properties(links_lnkinfo_${pass} PROPERTIES TIMEOUT 120)
endforeach()

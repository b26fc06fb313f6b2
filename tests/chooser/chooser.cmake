setup_test(chooser_dirlist chooser/DirListTest.cpp JAPANESE)
setup_test(chooser_browse chooser/BrowseTest.cpp chooser/ChooserDriver.cpp JAPANESE)
setup_test(chooser_template chooser/TemplateTest.cpp JAPANESE)

# Drives of every type for the drive list, made before and taken away after its test.
add_test(NAME chooser_drives_setup COMMAND ${CMAKE_CURRENT_LIST_DIR}/drives.sh setup)
add_test(NAME chooser_drives_clean COMMAND ${CMAKE_CURRENT_LIST_DIR}/drives.sh clean)
wine_test_properties(chooser_drives_setup en chooser)
wine_test_properties(chooser_drives_clean en chooser)
set_tests_properties(chooser_drives_setup PROPERTIES FIXTURES_SETUP chooser_drives)
set_tests_properties(chooser_drives_clean PROPERTIES FIXTURES_CLEANUP chooser_drives)
setup_test(chooser_drives chooser/DrivesTest.cpp chooser/ChooserDriver.cpp)
set_tests_properties(chooser_drives_en PROPERTIES FIXTURES_REQUIRED "wine_en;chooser_drives")

# The fill benchmark is built with the tests but run by hand: tests/chooser/bench.sh
add_executable(chooser_bench chooser/FillBench.cpp)
target_link_libraries(chooser_bench PRIVATE testsupport)
target_link_options(chooser_bench PRIVATE -static)
target_compile_options(chooser_bench PRIVATE -Wall -Wextra -Werror)
# The dialogs' texts measured with their own font: none is clipped.
setup_test(chooser_text_fit chooser/TextFitTest.cpp chooser/ChooserDriver.cpp JAPANESE)

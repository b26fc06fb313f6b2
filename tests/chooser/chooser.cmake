setup_test(chooser_dirlist chooser/DirListTest.cpp JAPANESE)
setup_test(chooser_browse chooser/BrowseTest.cpp chooser/ChooserDriver.cpp)
setup_test(chooser_template chooser/TemplateTest.cpp JAPANESE)

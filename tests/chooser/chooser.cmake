setup_test(chooser_dirlist chooser/DirListTest.cpp JAPANESE)

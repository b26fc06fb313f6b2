setup_test(e2e_checker checker/CheckerTest.cpp JAPANESE)

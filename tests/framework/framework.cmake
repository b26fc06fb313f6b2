setup_test(unit_framework framework/DialogTest.cpp framework/ManyControls.rc)

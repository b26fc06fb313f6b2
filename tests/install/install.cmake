setup_test(unit_install install/CopyFilesTest.cpp install/RegisterUninstallTest.cpp install/ProgressTest.cpp
           install/InstallSequenceTest.cpp install/RecordInstallTest.cpp JAPANESE)
setup_test(e2e_install install/InstallDialogTest.cpp install/SilentInstallTest.cpp JAPANESE)

setup_test(unit_registry_tree uninstall/RegistryTreeTest.cpp JAPANESE)
setup_test(unit_uninstall uninstall/UninstallTest.cpp JAPANESE)
setup_test(unit_self_removal uninstall/SelfRemovalTest.cpp JAPANESE)

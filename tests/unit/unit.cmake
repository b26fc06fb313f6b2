setup_test(unit_text unit/TextTest.cpp unit/SafePathTest.cpp unit/FileVersionTest.cpp unit/ListTextTest.cpp JAPANESE)
setup_test(unit_files unit/FileSystemTest.cpp unit/RegistryTest.cpp JAPANESE)
setup_test(unit_settings unit/SettingsTest.cpp unit/CommandLineTest.cpp)

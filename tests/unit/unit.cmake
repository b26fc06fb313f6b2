setup_test(unit_text unit/TextTest.cpp unit/SafePathTest.cpp unit/FileVersionTest.cpp unit/ListTextTest.cpp unit/RepeatedTargetsTest.cpp
           unit/FileNameCompareTest.cpp unit/DowngradeTest.cpp JAPANESE)
setup_test(unit_files unit/FileSystemTest.cpp unit/FolderTreeTest.cpp unit/OwnedFolderTest.cpp unit/FolderDoorTest.cpp unit/SystemPathTest.cpp
           unit/TypedFolderTest.cpp unit/OtherProgramTest.cpp unit/RegistryTest.cpp unit/SnapshotTest.cpp
           unit/FolderPermissionsTest.cpp unit/RefusedFolderTest.cpp JAPANESE)
setup_test(unit_settings unit/SettingsTest.cpp unit/CommandLineTest.cpp JAPANESE)

# The engines' include rule, checked on the sources; needs no Wine.
add_test(NAME unit_include_rule COMMAND ${CMAKE_CURRENT_LIST_DIR}/include-rule.sh ${CMAKE_SOURCE_DIR}/src)
set_tests_properties(unit_include_rule PROPERTIES LABELS unit)
add_test(NAME unit_door_rule COMMAND ${CMAKE_CURRENT_LIST_DIR}/door-rule.sh ${CMAKE_SOURCE_DIR}/src)
set_tests_properties(unit_door_rule PROPERTIES LABELS unit)

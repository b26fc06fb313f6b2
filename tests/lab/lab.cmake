# The lab probe's decision (scripts/lab-verdict.sh) on stand-in results; needs no Wine.
add_test(NAME unit_lab_verdict COMMAND ${CMAKE_CURRENT_LIST_DIR}/verdict-test.sh ${CMAKE_SOURCE_DIR}/scripts)
set_tests_properties(unit_lab_verdict PROPERTIES LABELS unit)

# A copy of each build signed with a throwaway certificate; the signed test build installs.
set(SETUP_RELEASE_EXE ${CMAKE_SOURCE_DIR}/build/release/setup.exe CACHE FILEPATH "The release build the signing test signs")
add_test(NAME sign_en COMMAND ${CMAKE_CURRENT_LIST_DIR}/sign-test.sh ${CMAKE_CURRENT_BINARY_DIR}/sign
         ${CMAKE_SOURCE_DIR}/scripts/sign.sh ${SETUP_RELEASE_EXE})
wine_test_properties(sign_en en e2e)
set_tests_properties(sign_en PROPERTIES TIMEOUT 120)

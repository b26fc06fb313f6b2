# A copy of each build signed with a throwaway certificate; the signed test build installs.
set(SETUP_RELEASE_EXE ${CMAKE_SOURCE_DIR}/build/release/setup.exe CACHE FILEPATH "The release build the signing test signs")
add_test(NAME sign_en COMMAND ${CMAKE_CURRENT_LIST_DIR}/sign-test.sh ${CMAKE_CURRENT_BINARY_DIR}/sign
         ${CMAKE_SOURCE_DIR}/scripts/sign.sh ${SETUP_RELEASE_EXE})
set_tests_properties(sign_en PROPERTIES FIXTURES_REQUIRED wine_en ENVIRONMENT "${WINE_ENV_en}" TIMEOUT 120)

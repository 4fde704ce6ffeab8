# Run by CTest (see SuiteTests.cmake): lists the suites of GM_SUITE_PROGRAM
# and adds a test for each, with GM_SUITE_PROPERTIES.
if(NOT EXISTS "${GM_SUITE_PROGRAM}")
    add_test("${GM_SUITE_PROGRAM}_NOT_BUILT" "${GM_SUITE_PROGRAM}")
    return()
endif()
execute_process(COMMAND "${GM_SUITE_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
    add_test("${GM_SUITE_PROGRAM}_CANNOT_LIST_ITS_TESTS" "${GM_SUITE_PROGRAM}" --gtest_list_tests)
    return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite's line starts at the margin and ends its name with a dot; a
    # typed or parameterised suite adds a comment after it.
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
        set(suite "${CMAKE_MATCH_1}")
        add_test("${suite}" "${GM_SUITE_PROGRAM}" "--gtest_filter=${suite}.*")
        set_tests_properties("${suite}" PROPERTIES ${GM_SUITE_PROPERTIES})
    endif()
endforeach()

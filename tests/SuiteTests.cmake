# One CTest test for each GoogleTest suite of a test program, found when CTest
# runs (so the list follows the program without a reconfigure). A suite runs
# its cases in one process: starting a process with JUCE and its fonts for
# each case cost more than most cases themselves.
#
#   gm_add_suite_tests(target [PROPERTIES name value ...])
function(gm_add_suite_tests target)
    cmake_parse_arguments(arg "" "" "PROPERTIES" ${ARGN})
    set(properties "")
    foreach(item IN LISTS arg_PROPERTIES)
        string(APPEND properties " [==[${item}]==]")
    endforeach()
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(GM_SUITE_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(GM_SUITE_PROPERTIES ${properties})
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ListSuites.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

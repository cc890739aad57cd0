# Writes the ctest tests of a family's end-to-end tests, one for each desktop row: a process that
# runs all of the row's tests, one after another, so that they can share what the row starts (a
# browser). A test whose parameter is no row of the family is a ctest test of its own. Run after
# each build of the test program, as gtest_discover_tests does, as
#   cmake -DPROGRAM=... -DFAMILY=Web -DLABEL=... -DSECONDS_A_TEST=... -DPROCESSORS=...
#         -DOUTPUT=... -P RowTests.cmake
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --gtest_list_tests --gtest_filter=${FAMILY}/*
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} could not list its tests")
endif()

# The listing: each suite's name ending in a dot, then its tests, each indented by two spaces
# and followed by its parameter as GoogleTest prints it; a row prints as "FAMILY desktop NAME".
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(groups "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.$")
        set(suite ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  ([^ ]+)(.*)$")
        set(test "${suite}.${CMAKE_MATCH_1}")
        if(CMAKE_MATCH_2 MATCHES "# GetParam\\(\\) = \\(?${FAMILY} desktop ([A-Za-z0-9_]+)")
            set(group "${FAMILY}/${CMAKE_MATCH_1}")
        else()
            set(group "${test}")
        endif()
        if(NOT group IN_LIST groups)
            list(APPEND groups "${group}")
            set("tests of ${group}" "")
        endif()
        list(APPEND "tests of ${group}" "${test}")
    endif()
endforeach()
if(groups STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} lists no ${FAMILY} tests")
endif()

set(script "")
foreach(group IN LISTS groups)
    list(LENGTH "tests of ${group}" count)
    list(JOIN "tests of ${group}" ":" filter)
    math(EXPR timeout "${SECONDS_A_TEST} * ${count}")
    string(APPEND script "add_test([=[${group}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${filter}]=])\n"
           "set_tests_properties([=[${group}]=] PROPERTIES LABELS ${LABEL} TIMEOUT ${timeout} "
           "PROCESSORS ${PROCESSORS})\n")
endforeach()
file(WRITE "${OUTPUT}" "${script}")

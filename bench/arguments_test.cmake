# The benchmark's own arguments, as a person gives them: an unknown --vector-target ends it
# with status 2 and a message that names it and the targets there are, wherever it stands among
# the arguments; each target named there runs. Run as
#   cmake -DBENCHMARK=... [-DRUNNER=...] -P arguments_test.cmake
cmake_policy(VERSION 3.25)
set(failures 0)

# Runs the benchmark with the arguments given; its status and its output, both streams, in
# status and output.
function(run_benchmark)
    execute_process(COMMAND ${RUNNER} ${BENCHMARK} ${ARGN} RESULT_VARIABLE result
                    OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
    set(status "${result}" PARENT_SCOPE)
    set(output "${out}" PARENT_SCOPE)
endfunction()

function(expect what expected_status pattern)
    run_benchmark(${ARGN})
    if(NOT status STREQUAL expected_status OR NOT output MATCHES "${pattern}")
        message("FAILED: ${what} (${ARGN}): status ${status} (${expected_status} expected), "
                "output (matching \"${pattern}\" expected):\n${output}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    endif()
endfunction()

set(unknown "this build and CPU have no vector target")
expect("an unknown target alone" 2 "${unknown} NOPE; they have [A-Z]" --vector-target=NOPE)
expect("an unknown target before another argument" 2 "${unknown} NOPE; they have [A-Z]"
       --vector-target=NOPE --benchmark_filter=drawGame)
expect("an unknown target after another argument" 2 "${unknown} NOPE; they have [A-Z]"
       --benchmark_filter=drawGame --vector-target=NOPE)
expect("an unknown target before --check-only" 2 "${unknown} NOPE; they have [A-Z]"
       --vector-target=NOPE --check-only)
expect("an empty target" 2 "${unknown} ; they have [A-Z]" --vector-target= --check-only)
expect("a target in other letters" 2 "${unknown} sse4; they have" --vector-target=sse4
       --check-only)

# Each target that the message names is one that runs, by that name.
run_benchmark(--vector-target=NOPE)
if(output MATCHES "they have ([A-Za-z0-9_, ]+)\n")
    string(REPLACE ", " ";" targets "${CMAKE_MATCH_1}")
    foreach(target IN LISTS targets)
        expect("the target ${target}" 0 "The vector kernels run at ${target}\\."
               --vector-target=${target} --check-only)
    endforeach()
else()
    message("FAILED: no list of targets in the message for --vector-target=NOPE:\n${output}")
    math(EXPR failures "${failures} + 1")
endif()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of the benchmark's argument checks failed")
endif()

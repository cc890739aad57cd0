# Fails when a C++ source of the tree is not formatted as .clang-format says. Run as
#   cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P CheckFormat.cmake
# The sources are found on disk, so that the check also works in a release tarball.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/sim/*.cpp ${SOURCE_DIR}/sim/*.h
     ${SOURCE_DIR}/render/*.cpp ${SOURCE_DIR}/render/*.h ${SOURCE_DIR}/reference/*.cpp
     ${SOURCE_DIR}/reference/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h)
if(NOT sources)
    message(FATAL_ERROR "no sources found to check the formatting of in ${SOURCE_DIR}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "some sources are not formatted as .clang-format says; "
                        "run ${CLANG_FORMAT} -i on them")
endif()

# The AppStream releases, from the changelog: one <release> for each entry, newest first, with
# its version, its date and its items as a list. Sets GRAINBOX_RELEASES, and stops when the
# newest entry's version is not the project's, so that the two cannot drift apart.
#
#   include(releases.cmake) after setting GRAINBOX_CHANGELOG to the changelog's path

file(STRINGS ${GRAINBOX_CHANGELOG} lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GRAINBOX_CHANGELOG})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

set(GRAINBOX_RELEASES "")
set(release "")
set(item "")
macro(end_item)
    if(NOT item STREQUAL "")
        string(REPLACE "&" "&amp;" item "${item}")
        string(REPLACE "<" "&lt;" item "${item}")
        string(REPLACE ">" "&gt;" item "${item}")
        string(APPEND release "          <li>${item}</li>\n")
        set(item "")
    endif()
endmacro()

foreach(line IN LISTS lines)
    if(line MATCHES "^grainbox \\(([^)]+)\\) ")
        set(version ${CMAKE_MATCH_1})
        if(GRAINBOX_RELEASES STREQUAL "" AND NOT version STREQUAL PROJECT_VERSION)
            message(FATAL_ERROR "The changelog's newest entry is ${version}, the project ${PROJECT_VERSION}")
        endif()
    elseif(line MATCHES "^  \\* (.*)$")
        end_item()
        set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    (.*)$")
        string(APPEND item " ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
        end_item()
        list(FIND months ${CMAKE_MATCH_2} month)
        math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
        string(LENGTH "${month}" length)
        string(LENGTH "${CMAKE_MATCH_1}" day_length)
        set(day ${CMAKE_MATCH_1})
        if(length EQUAL 1)
            set(month 0${month})
        endif()
        if(day_length EQUAL 1)
            set(day 0${day})
        endif()
        string(APPEND GRAINBOX_RELEASES
               "    <release version=\"${version}\" date=\"${CMAKE_MATCH_3}-${month}-${day}\">\n"
               "      <description>\n        <ul>\n${release}        </ul>\n      </description>\n"
               "    </release>\n")
        set(release "")
    endif()
endforeach()
if(GRAINBOX_RELEASES STREQUAL "")
    message(FATAL_ERROR "No release in ${GRAINBOX_CHANGELOG}")
endif()
string(REGEX REPLACE "\n$" "" GRAINBOX_RELEASES "${GRAINBOX_RELEASES}")

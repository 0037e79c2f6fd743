cmake_minimum_required(VERSION 3.25)

# Checks an executable's dependencies with objdump -p:
#   cmake -DOBJDUMP=... -DFILE=... -DENTRY_MARKER=... -P check_imports.cmake
#         -- ALLOWED library... [REQUIRED pattern...]
# Each entry line that starts with ENTRY_MARKER must name one of the allowed
# libraries, and every required pattern must occur in the dump.
set(arguments "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
    if(after_separator)
        list(APPEND arguments "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(after_separator TRUE)
    endif()
endforeach()
cmake_parse_arguments(check "" "" "ALLOWED;REQUIRED" ${arguments})
set(allowed ${check_ALLOWED})
set(required ${check_REQUIRED})
if(NOT allowed)
    message(FATAL_ERROR "no allowed libraries given")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${FILE}
    OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed (${rc}): ${errors}")
endif()

foreach(pattern IN LISTS required)
    if(NOT dump MATCHES "${pattern}")
        message(FATAL_ERROR "'${pattern}' not found in the dump of ${FILE}:\n${dump}")
    endif()
endforeach()

string(REGEX MATCHALL "${ENTRY_MARKER}[ \t]+[^ \t\r\n]+" entries "${dump}")
if(NOT entries)
    message(FATAL_ERROR "no '${ENTRY_MARKER}' entry in the dump of ${FILE}:\n${dump}")
endif()
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^${ENTRY_MARKER}[ \t]+" "" library "${entry}")
    if(NOT library IN_LIST allowed)
        message(FATAL_ERROR "${FILE} depends on ${library}; allowed: ${allowed}")
    endif()
    message(STATUS "${library}")
endforeach()

cmake_minimum_required(VERSION 3.25)

# Checks an executable's dependencies with objdump -p:
#   cmake -DOBJDUMP=... -DFILE=... -DENTRY_MARKER=... -P program_imports.cmake
#         -- ALLOWED library... [REQUIRED pattern...] [IMPORTS library:function...]
# Each entry line that starts with ENTRY_MARKER must name one of the allowed
# libraries; every required pattern must occur in the headers (the dump
# before its tables); and each library named under IMPORTS must list the
# function among its imports. objdump's import lists differ between
# binutils releases (2.40: "73d0  1043  printf", the hint in decimal; 2.44:
# "0000717c <none> 04d9 printf", an ordinal column and the hint in hex), so
# a function is the last word of its line, whatever stands before it.
include(${CMAKE_CURRENT_LIST_DIR}/all_matches.cmake)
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
cmake_parse_arguments(check "" "" "ALLOWED;REQUIRED;IMPORTS" ${arguments})
if(NOT check_ALLOWED)
    message(FATAL_ERROR "no allowed libraries given")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${FILE}
    OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed (${rc}): ${errors}")
endif()

# The headers: what comes before the first table of the dump.
string(REGEX REPLACE "\n(The Data Directory|Program Header:|Dynamic Section:).*" "" headers "${dump}")
foreach(pattern IN LISTS check_REQUIRED)
    if(NOT headers MATCHES "${pattern}")
        message(FATAL_ERROR "'${pattern}' not found in the headers of ${FILE}:\n${headers}")
    endif()
endforeach()

all_matches(entries "${ENTRY_MARKER}[ \t]+[^ \t\r\n]+" "${dump}" "no '${ENTRY_MARKER}' entry in the dump of ${FILE}")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^${ENTRY_MARKER}[ \t]+" "" library "${entry}")
    if(NOT library IN_LIST check_ALLOWED)
        message(FATAL_ERROR "${FILE} depends on ${library}; allowed: ${check_ALLOWED}")
    endif()
    message(STATUS "${library}")
endforeach()

foreach(import IN LISTS check_IMPORTS)
    string(REPLACE ":" ";" import "${import}")
    list(GET import 0 library)
    list(GET import 1 function)
    # The library's import list: from its "DLL Name:" line to the blank line
    # that ends it.
    string(FIND "${dump}" "DLL Name: ${library}\n" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "${FILE} imports nothing from ${library}, where it should import ${function}")
    endif()
    string(SUBSTRING "${dump}" ${start} -1 list)
    string(FIND "${list}" "\n\n" end)
    string(SUBSTRING "${list}" 0 ${end} list)
    if(NOT "${list}\n" MATCHES "\n[^\n]*[ \t]${function}\n")
        message(FATAL_ERROR "${FILE} does not import ${function} from ${library}: no line of its import list ends in '${function}'. What it imports from ${library}:\n${list}")
    endif()
    message(STATUS "${library}: ${function}")
endforeach()

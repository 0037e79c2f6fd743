cmake_minimum_required(VERSION 3.25)

# Checks an executable's dependencies with objdump -p: each entry line that
# starts with ENTRY_MARKER must name one of ALLOWED, and every pattern in
# REQUIRED must occur in the dump. Lists are separated by '|'.
string(REPLACE "|" ";" allowed "${ALLOWED}")
string(REPLACE "|" ";" required "${REQUIRED}")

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

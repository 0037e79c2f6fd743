# Sets REMOVE_CHARS_SOURCE_DATE_EPOCH, the time in seconds since 1970 that
# the build writes where a file wants a time: SOURCE_DATE_EPOCH when it is
# set, otherwise the time of the last commit, so that two builds of the same
# commit give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(REMOVE_CHARS_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE REMOVE_CHARS_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_status ERROR_QUIET)
    endif()
    if(NOT Git_FOUND OR NOT git_status EQUAL 0)
        string(TIMESTAMP REMOVE_CHARS_SOURCE_DATE_EPOCH "%s" UTC)
        message(NOTICE "No SOURCE_DATE_EPOCH and no git history: the Windows download takes the time of this configure")
    endif()
endif()
if(NOT REMOVE_CHARS_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be whole seconds since 1970, not '${REMOVE_CHARS_SOURCE_DATE_EPOCH}'")
endif()

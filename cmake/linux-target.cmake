# linux_target(TARGET PREFIX): the row of TARGET in linux-targets, as
# tools/linux-target reads it, each column but the target as PREFIX_COLUMN
# (PREFIX_PAGE, PREFIX_QEMU_USER...). Fails when the table has no such
# target.
function(linux_target target prefix)
    set(reader ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/linux-target)
    execute_process(COMMAND ${reader} ${target} row
        OUTPUT_VARIABLE columns ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${error}")
    endif()
    # A line each: the column's name, a tab, its value.
    string(REGEX REPLACE "\n$" "" columns "${columns}")
    string(REPLACE "\n" ";" columns "${columns}")
    foreach(column IN LISTS columns)
        string(REGEX MATCH "^([^\t]+)\t(.*)$" column "${column}")
        string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" name)
        string(TOUPPER "${name}" name)
        if(NOT name STREQUAL "TARGET")
            set(${prefix}_${name} "${CMAKE_MATCH_2}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

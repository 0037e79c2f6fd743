# Run by CPack once the ZIP is made, before it writes the checksum: gives
# every entry the build's fixed time instead of the files' own.
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT STRIP_NONDETERMINISM)
    message(FATAL_ERROR "Packing needs strip-nondeterminism (Debian: strip-nondeterminism) to give the ZIP fixed times")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    # ZIP times are local times: read them as UTC wherever the build runs.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
            ${STRIP_NONDETERMINISM} --type zip --timestamp ${CPACK_REMOVE_CHARS_SOURCE_DATE_EPOCH} ${package}
        COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "${package}: entries dated ${CPACK_REMOVE_CHARS_SOURCE_DATE_EPOCH}")
endforeach()

cmake_minimum_required(VERSION 3.25)

# Checks that a program is static, for the target of linux-targets it was
# built for, and that its kernels can map it:
#   cmake -DREADELF=... -DFILE=... -DTARGET=x86_64|aarch64|... -P static_program.cmake
# It must ask for no program interpreter (the dynamic loader) and have no
# dynamic section, so that it runs where no C library is installed. Each
# loadable segment must be aligned to the largest page size of the
# target's kernels, at an offset in the file that is its address modulo
# that size: the kernel maps it page by page, and refuses a program whose
# segments it cannot map ("Failed to execute /init (error -22)"). Where its
# ELF attributes record an architecture, it must be the row's.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/linux-target.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/all_matches.cmake)
linux_target(${TARGET} target)
execute_process(COMMAND ${READELF} --wide --file-header --program-headers --dynamic ${FILE}
    OUTPUT_VARIABLE headers ERROR_VARIABLE headers RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${FILE}:\n${headers}")
endif()
if(NOT headers MATCHES "Machine:[ \t]+${target_ELF}\n")
    message(FATAL_ERROR "${FILE} is not built for ${target_ELF}:\n${headers}")
endif()
# The architecture its ELF attributes record, where they record one, is
# that of the oldest processor it is for: a newer one would not run it.
execute_process(COMMAND ${READELF} --arch-specific ${FILE}
    OUTPUT_VARIABLE attributes ERROR_VARIABLE attributes RESULT_VARIABLE rc)
string(REGEX MATCH "(Tag_CPU_arch|\n *ISA): ([^\n]*)" recorded "${attributes}")
set(recorded "${CMAKE_MATCH_2}")
set(expected "${target_ELF_ARCH}")
if(expected STREQUAL "-")
    set(expected "")
endif()
if(NOT rc EQUAL 0 OR NOT recorded STREQUAL expected)
    message(FATAL_ERROR "${FILE} records the architecture '${recorded}' (readelf -A), where"
        " cmake/linux-targets's elf-arch for ${TARGET} expects '${target_ELF_ARCH}':\n${attributes}")
endif()
if(headers MATCHES "INTERP" OR NOT headers MATCHES "There is no dynamic section in this file")
    message(FATAL_ERROR "${FILE} is not static: it asks for a program interpreter or has a dynamic section:\n${headers}")
endif()
all_matches(loads "\n *LOAD +[^\n]*" "${headers}" "${FILE} has no loadable segment")
foreach(load IN LISTS loads)
    # LOAD Offset VirtAddr PhysAddr FileSiz MemSiz Flags... Align
    string(STRIP "${load}" load)
    string(REGEX REPLACE " +" ";" fields "${load}")
    list(GET fields 1 offset)
    list(GET fields 2 address)
    list(GET fields -1 align)
    math(EXPR misplaced "(${address} - ${offset}) % ${target_PAGE}")
    if(align LESS target_PAGE OR NOT misplaced EQUAL 0)
        message(FATAL_ERROR "${FILE}: a segment that pages of ${target_PAGE} bytes cannot map, at offset ${offset}, "
            "address ${address}, aligned to ${align}:\n${headers}")
    endif()
endforeach()
list(LENGTH loads count)
if(recorded)
    set(recorded " (its ELF attributes record ${recorded})")
endif()
message(STATUS "${FILE}: static, for ${target_ELF}${recorded}, its ${count} loadable segments mapped by pages of up to ${target_PAGE} bytes")

cmake_minimum_required(VERSION 3.25)

# Checks that a program is static, for the processor it was built for:
#   cmake -DREADELF=... -DFILE=... -DPROCESSOR=x86_64|aarch64 -P check_static.cmake
# It must ask for no program interpreter (the dynamic loader) and have no
# dynamic section, so that it runs where no C library is installed.
set(machines x86_64 "Advanced Micro Devices X86-64" aarch64 "AArch64")
list(FIND machines "${PROCESSOR}" index)
math(EXPR index "${index} + 1")
list(GET machines ${index} machine)
execute_process(COMMAND ${READELF} --file-header --program-headers --dynamic ${FILE}
    OUTPUT_VARIABLE headers ERROR_VARIABLE headers RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${FILE}:\n${headers}")
endif()
if(NOT headers MATCHES "Machine:[ \t]+${machine}\n")
    message(FATAL_ERROR "${FILE} is not built for ${machine}:\n${headers}")
endif()
if(headers MATCHES "INTERP" OR NOT headers MATCHES "There is no dynamic section in this file")
    message(FATAL_ERROR "${FILE} is not static: it asks for a program interpreter or has a dynamic section:\n${headers}")
endif()
message(STATUS "${FILE}: static, for ${machine}")

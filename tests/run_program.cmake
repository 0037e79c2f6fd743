cmake_minimum_required(VERSION 3.25)

# Runs the program once (under EMULATOR, if given) with INPUT on standard
# input and PROGRAM_ARGS as arguments, and checks that it writes exactly the
# line, ended by LINE_END_HEX, and nothing else, and exits with status 0.
# Lists are separated by '|'; "\n" in INPUT stands for a line feed. CASE
# names the run's own work folder, so that runs can go in parallel.
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" program_args "${PROGRAM_ARGS}")
string(REPLACE "\\n" "\n" input "${INPUT}")

set(work "${CMAKE_CURRENT_BINARY_DIR}/run_program_${CASE}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
file(WRITE "${work}/stdin" "${input}")

execute_process(COMMAND ${emulator} ${PROGRAM} ${program_args}
    INPUT_FILE "${work}/stdin"
    OUTPUT_FILE "${work}/stdout"
    ERROR_FILE "${work}/stderr"
    RESULT_VARIABLE status
    TIMEOUT 60)

file(READ "${work}/stdout" output HEX)
file(READ "${work}/stderr" errors)
string(HEX "Nova niska je : pv" expected)
string(APPEND expected "${LINE_END_HEX}")

if(NOT status STREQUAL "0")
    message(FATAL_ERROR "exit status ${status}, expected 0; standard error: ${errors}")
endif()
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "standard output was hex ${output}, expected hex ${expected}")
endif()
if(NOT errors STREQUAL "")
    message(FATAL_ERROR "standard error was not empty: ${errors}")
endif()

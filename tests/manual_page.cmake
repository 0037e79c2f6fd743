cmake_minimum_required(VERSION 3.25)

# Checks the manual page as man shows it:
#   cmake -DMANDOC=... -DPAGE=... -DEXPECTED_LINE=... -DEXPECTED_LABEL=... -DVERSION=... -DPIPE_READS=... -P manual_page.cmake
# mandoc must find nothing wrong with it, wherever the page shows the
# line's label, EXPECTED_LABEL, it must show the program's line exactly as
# the program prints it, EXPECTED_LINE, and its footer must name the
# program and the project's VERSION. PIPE_READS, LIBRARY=BYTES each (the
# tests' pipe_read_sizes), are what each C library's one read takes from a
# pipe: the page's sentence of each library that has a number must state
# that number.
execute_process(COMMAND ${MANDOC} -Tlint -W warning ${PAGE}
    OUTPUT_VARIABLE findings ERROR_VARIABLE findings RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mandoc finds fault with ${PAGE}:\n${findings}")
endif()
execute_process(COMMAND ${MANDOC} -T utf8 ${PAGE} OUTPUT_VARIABLE shown RESULT_VARIABLE rc)
# What the page shows from the label, without its spaces at the end, to
# the line's end; the label as a regular expression that matches it alone.
string(STRIP "${EXPECTED_LABEL}" label)
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" label "${label}")
string(REGEX MATCHALL "${label}[^\n]*" lines "${shown}")
list(REMOVE_DUPLICATES lines)
if(NOT rc EQUAL 0 OR NOT lines STREQUAL EXPECTED_LINE)
    message(FATAL_ERROR "${PAGE} shows the program's line as '${lines}', not '${EXPECTED_LINE}':\n${shown}")
endif()
string(STRIP "${shown}" shown)
string(REGEX REPLACE ".*\n" "" footer "${shown}")
if(NOT footer MATCHES "^remove-chars ${VERSION} ")
    message(FATAL_ERROR "${PAGE}'s footer is '${footer}', where it names the program and the project's version, remove-chars ${VERSION} (its .Os line)")
endif()

# The C libraries' reads from a pipe, as the tests expect them: the page
# names each library as a user knows it, and writes the bytes with a comma
# before the last three digits.
set(known_as musl=musl msvcrt=msvcrt.dll)
string(REGEX REPLACE "[ \n]+" " " prose "${shown}")
foreach(entry IN LISTS PIPE_READS)
    if(NOT entry MATCHES "^([a-z]+)=([0-9]+)$")
        continue()
    endif()
    set(library ${CMAKE_MATCH_1})
    set(bytes ${CMAKE_MATCH_2})
    set(name ${known_as})
    list(FILTER name INCLUDE REGEX "^${library}=")
    string(REGEX REPLACE "^[a-z]+=" "" name "${name}")
    string(REGEX REPLACE "([0-9])([0-9][0-9][0-9])$" "\\1,\\2" figure "${bytes}")
    string(REPLACE "." "\\." name_pattern "${name}")
    if(NOT name OR NOT prose MATCHES "With ${name_pattern}[^.]* it is ${figure} bytes\\.")
        message(FATAL_ERROR "${PAGE} does not say that with ${name} (${library}) the read from a pipe is ${figure} bytes, "
            "where the tests expect ${bytes} (pipe_read_sizes in tests/CMakeLists.txt)")
    endif()
endforeach()

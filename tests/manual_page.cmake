cmake_minimum_required(VERSION 3.25)

# Checks the manual page as man shows it:
#   cmake -DMANDOC=... -DPAGE=... -DEXPECTED_LINE=... -DEXPECTED_LABEL=... -DVERSION=... -P manual_page.cmake
# mandoc must find nothing wrong with it, wherever the page shows the
# line's label, EXPECTED_LABEL, it must show the program's line exactly as
# the program prints it, EXPECTED_LINE, and its footer must name the
# program and the project's VERSION.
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

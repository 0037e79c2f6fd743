#!/usr/bin/env bash
# The Windows program under Wine with its standard streams redirected, as a
# shell or a parent process can set them up:
#   run-program.sh CASE PROGRAM EMULATOR...
# Each case checks the exact bytes on standard output and standard error and
# the exit status.
set -euo pipefail
test_name=windows_program_$1
program=$2
shift 2
source "$(dirname "$0")/common.sh"
enter_work_folder

status=0
case $test_name in
windows_program_empty_input)
    "$@" "$program" </dev/null >stdout 2>stderr || status=$?
    ;;
windows_program_text_input)
    printf 'da\nne\n' >stdin
    "$@" "$program" <stdin >stdout 2>stderr || status=$?
    ;;
windows_program_arguments)
    printf 'da\n' >stdin
    "$@" "$program" -h --help prva druag '%s%n' '' <stdin >stdout 2>stderr || status=$?
    ;;
windows_program_stdout_full | windows_program_stdout_closed)
    # Standard input stays open and empty: a program that waited would not
    # end by itself, and timeout would end it with 124.
    mkfifo stdin
    exec 3<>stdin
    if [[ $test_name == *full ]]; then
        timeout 30 "$@" "$program" <stdin >/dev/full 2>stderr || status=$?
    else
        timeout 30 "$@" "$program" <stdin >&- 2>stderr || status=$?
    fi
    exec 3>&-
    ((status != 124)) || fail "the program waited for input although its line could not be written"
    ((status == 1)) || fail "exit status $status, expected 1; standard error: $(cat stderr)"
    expect_file stderr "$error_line"
    exit 0
    ;;
*)
    fail "no such case"
    ;;
esac

((status == 0)) || fail "exit status $status, expected 0; standard error: $(cat stderr)"
expect_file stdout "$line"
expect_file stderr ""

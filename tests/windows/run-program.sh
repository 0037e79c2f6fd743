#!/usr/bin/env bash
# The Windows program under Wine with its standard streams redirected, as a
# shell or a parent process can set them up:
#   run-program.sh CASE PROGRAM EMULATOR...
# Each case checks the exact bytes on standard output and standard error and
# the exit status. Every run has a time limit: a program that waited where
# it must not would be ended by timeout, with 124.
set -euo pipefail
case_name=$1
test_name=windows_program_$case_name
program=$2
shift 2
emulator=("$@")
source "$(dirname "$0")/common.sh"
expected_texts
enter_work_folder

# Runs the program with the case's arguments; its standard error lands in
# the file stderr and its exit status in status.
run() { timeout 30 "${emulator[@]}" "$program" "${arguments[@]}" 2>stderr || status=$?; }
# Standard input a pipe that stays open: the test holds its other end on fd 3.
open_stdin_pipe() {
    mkfifo stdin
    exec 3<>stdin
}

# What a case expects unless it says otherwise.
arguments=()
expected_status=0 expected_stdout=$line expected_stderr=""
status=0
case $case_name in
empty_input)
    run </dev/null >stdout
    ;;
closed_input)
    run <&- >stdout
    ;;
text_file)
    printf 'da\nne\n' >stdin
    run <stdin >stdout
    ;;
text_on_pipe)
    run < <(printf 'da\nne\n') >stdout
    ;;
one_character_held_open)
    # One character, and the pipe stays open: only the first character is
    # taken, so the program must end by itself.
    open_stdin_pipe
    printf x >&3
    run <stdin >stdout
    exec 3>&-
    ;;
megabyte_file)
    head -c 1048576 /dev/zero | tr '\0' '\377' >stdin
    run <stdin >stdout
    ;;
megabyte_on_pipe)
    # The writer is cut off once the program has gone: a pipe of its own.
    run < <(head -c 1048576 /dev/zero | tr '\0' '\377') >stdout
    ;;
read_error_write_only)
    # Standard input open for writing alone: the read fails, and a read
    # error ends the wait like end of input.
    run 0>stdin >stdout
    ;;
read_error_directory)
    run </ >stdout
    ;;
arguments)
    arguments=(-h --help prva druag '%s%n' '')
    printf 'da\n' >stdin
    run <stdin >stdout
    ;;
stdout_full | stdout_closed | stdout_pipe_without_reader)
    # The line cannot be written: the program says so and ends at once.
    # Standard input stays open and empty, so a program that waited would
    # not end by itself.
    expected_status=1 expected_stderr=$error_line
    unset expected_stdout
    open_stdin_pipe
    case $case_name in
    stdout_full)
        run <stdin >/dev/full
        ;;
    stdout_closed)
        run <stdin >&-
        ;;
    stdout_pipe_without_reader)
        # A pipe opened for reading and writing, then for writing alone,
        # and the first closed: its reader has gone.
        mkfifo stdout_pipe
        exec 4<>stdout_pipe 5>stdout_pipe 4<&-
        run <stdin >&5
        exec 5>&-
        ;;
    esac
    exec 3>&-
    ;;
*)
    fail "no such case"
    ;;
esac

((status != 124)) || fail "the program waited for input, and was ended after 30 s"
((status == expected_status)) || fail "exit status $status, expected $expected_status; standard error: $(cat stderr)"
if [[ -v expected_stdout ]]; then
    expect_file stdout "$expected_stdout"
fi
expect_file stderr "$expected_stderr"

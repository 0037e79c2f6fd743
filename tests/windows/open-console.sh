#!/usr/bin/env bash
# The Windows program started from a Command Prompt that is already open, as
# README.txt tells a Windows user to start it: Wine's cmd on a terminal, here
# a tmux window of its own, and the person's keys typed into it:
#   open-console.sh PROGRAM WITHOUT-LINE-INPUT EMULATOR...
# In the program's folder, `remove-chars` must show the line and wait; Enter
# alone, a character (which must leave it waiting) then Enter, and Ctrl+Z
# then Enter must each bring the prompt back, and `echo %ERRORLEVEL%` must
# show 0. `echo x| remove-chars` must end by
# itself, with 0 too. A line of 5,000 characters typed while it waits, ending
# in a command, must end it with nothing of the line reaching cmd. Of lines
# typed ahead with it, it must take the first alone. Started by
# a parent that turned the console's line input off (WITHOUT-LINE-INPUT,
# tests/windows/without_line_input.cpp), it must wait, and Enter alone must
# end the wait, with 0.
set -euo pipefail
test_name=windows_open_console
program=$1 without_line_input=$2
shift 2
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
# The program's line as a screen shows it, as the test setup gives it.
expected_line=${REMOVE_CHARS_EXPECTED_LINE:?is not set: run the test with ctest}
need tmux tmux
# A work folder named after the test, in the folder CTest runs it in.
work=$PWD/$test_name
fresh_folder "$work"
cd "$work"

# Wine on the terminal, not on a display.
unset DISPLAY
tmux_start "$(printf '%q ' "$@" cmd)"

# cmd's prompt in the program's folder, as Windows names the folder.
folder=$(dirname "$program")
windows_folder="Z:${folder//\//\\}"
prompt="$windows_folder>"

prompt_shown() { terminal && grep -q '>$' terminal.txt; }
within 60 prompt_shown || fail "cmd shows no prompt; the terminal shows:
$(cat terminal.txt)"
type_line "cd /d \"$windows_folder\""
expect 10 "cd did not reach the program's folder" "$prompt"

# Each status is read after a command that leaves 7, so that a 0 is the
# program's own.
errorlevel_after() {
    type_line "cmd /c exit 7"
    expect 10 "cmd /c exit 7 did not end" "$prompt"
    type_line "$1"
}

# What ends the wait, typed after the program shows its line: Enter alone;
# a character, which leaves it waiting, then Enter; Ctrl+Z, end of input,
# which leaves it waiting too, then Enter. Each brings the prompt back, with
# status 0. (Wine 8's console on a terminal does not echo Ctrl+Z, Wine 10's
# shows ^Z.)
for keys in "" x C-z; do
    errorlevel_after remove-chars
    expect 30 "the program does not show its line" "${prompt}remove-chars" "$expected_line"
    sleep 1
    shows "${prompt}remove-chars" "$expected_line" || fail "the program ended before anything was typed; the terminal shows:
$(cat terminal.txt)"
    # The lines the terminal shows: the line and the character typed (the
    # terminal's empty lines are left out).
    shown=("$expected_line")
    if [[ -n $keys ]]; then
        tmux_ send-keys "$keys"
        if [[ $keys != C-z ]]; then
            shown+=("$keys")
            expect 10 "the typed $keys did not reach the terminal" "${shown[@]}"
        fi
        sleep 1
        # Still waiting: the line, and what was typed, are the last lines.
        shows "${shown[@]}" || { [[ $keys == C-z ]] && shows "${shown[@]}" "^Z"; } ||
            fail "the program ended on $keys without Enter; the terminal shows:
$(cat terminal.txt)"
    fi
    tmux_ send-keys Enter
    expect 30 "Enter after '$keys' did not bring the prompt back" "$prompt"
    type_line "echo %ERRORLEVEL%"
    expect 10 "the program's exit status after '$keys' and Enter is not 0" "${prompt}echo %ERRORLEVEL%" "0" "$prompt"
done

# A line longer than the C library's 4 KiB buffer, typed (or pasted) while
# the program waits, ending in a command: nothing of it may reach cmd, which
# would say the line is too long and run the command.
long_line="$(printf 'x%.0s' {1..5000})&echo LEAKED-TO-CMD"
errorlevel_after remove-chars
expect 30 "the program does not show its line" "${prompt}remove-chars" "$expected_line"
# The next command is typed ahead at once, before the program has ended:
# it is left for cmd, which runs it.
type_line "$long_line"
type_line "echo %ERRORLEVEL%"
expect 30 "the line typed ahead did not reach cmd, or the program's exit status is not 0" "0" "$prompt"
# Nothing came between the long line, which the console wraps itself, and
# that command: nothing that cmd said or ran.
after_long_line=$(awk '/&echo LEAKED-TO-CMD$/ { getline; print; exit }' terminal.txt)
[[ $after_long_line == "${prompt}echo %ERRORLEVEL%" ]] ||
    fail "the end of the long line reached cmd; the terminal shows:
$(cat terminal.txt)"

# Lines typed ahead with the command, in one write, as a fast typist or a
# paste gives them, each ended by Enter: the program takes the first, and
# cmd runs the second.
errorlevel_after "echo ready"
expect 10 "echo ready did not run" "ready" "$prompt"
tmux_ send-keys -l "remove-chars"$'\r'"echo TypedAhead-first"$'\r'"echo TypedAhead-second"$'\r'
expect 30 "of lines typed ahead with the command, cmd did not run the second, or did not come back" \
    "TypedAhead-second" "$prompt"
! grep -qx "TypedAhead-first" terminal.txt || fail "of lines typed ahead with the command, cmd ran the first," \
    "which the program should have taken; the terminal shows:
$(cat terminal.txt)"

# One character on a pipe: the program takes it and ends by itself.
errorlevel_after "echo x| remove-chars"
expect 30 "the program did not end on its own with a character on standard input" \
    "${prompt}echo x| remove-chars" "$expected_line" "$prompt"
type_line "echo %ERRORLEVEL%"
expect 10 "the program's exit status is not 0" "${prompt}echo %ERRORLEVEL%" "0" "$prompt"

# Started by a parent that turned the console's line input off: Enter then
# comes as a carriage return alone, and must end the wait.
parent="Z:${without_line_input//\//\\}"
errorlevel_after "\"$parent\" remove-chars.exe"
expect 30 "the program started without line input does not show its line" "$expected_line"
sleep 1
shows "$expected_line" || fail "the program started without line input ended before anything was typed; the terminal shows:
$(cat terminal.txt)"
tmux_ send-keys Enter
expect 30 "Enter did not end the wait of the program started without line input" "$expected_line" "$prompt"
type_line "echo %ERRORLEVEL%"
expect 10 "the program started without line input did not exit with 0" "${prompt}echo %ERRORLEVEL%" "0" "$prompt"

type_line "exit"

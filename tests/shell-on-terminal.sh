#!/usr/bin/env bash
# The program run from an interactive shell on a terminal, as a person runs
# it: bash in a tmux window of its own, and keys typed there:
#   shell-on-terminal.sh PROGRAM...
# Started in the background (PROGRAM &), it shows its line and is stopped
# by the shell's job control as it reads: bash says "Stopped", and
# `jobs -l` "Stopped (tty input)". After `fg` it waits on, and Enter ends
# it with status 0. Characters typed and
# then Ctrl+D end the wait too, with 0, and the shell's next prompt then
# follows them on the same line. A line typed ahead with the command, in
# one go, is the program's input, which the shell never runs; a paste that
# bash brackets stays bash's until Enter, and bash runs its lines in turn,
# the program first, which waits for a key.
set -euo pipefail
test_name=shell_on_terminal
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
expected_line=${REMOVE_CHARS_EXPECTED_LINE:?is not set: run the test with ctest}
need tmux tmux
need bash bash
work=$PWD/$test_name
fresh_folder "$work"
cd "$work"

command=$(printf '%q ' "$@")
command=${command% }
# bash as a person's interactive shell, with job control, without the
# user's start-up files, and a prompt of its own.
prompt='prompt>'
tmux_start "env -i HOME='$work' PATH='$PATH' TERM=screen PS1='$prompt ' bash --norc --noprofile -i"

# holds TEXT: some line of the terminal holds TEXT.
holds() { terminal && grep -qF -- "$1" terminal.txt; }
# jobs -l, until it shows the job stopped for reading the terminal.
stopped_for_input() { type_line "jobs -l" && sleep 0.5 && holds "Stopped (tty input)"; }
# shows_after LINE: the terminal has a line after its last line LINE: the
# first that a program started there printed. It is in after.txt.
shows_after() {
    terminal && awk -v line="$1" '$0 == line { at = NR; next } at && NR == at + 1 { print; found = 1 } END { exit !found }' \
        terminal.txt >after.txt
}
# program_shows_line COMMAND-LINE: what the program started by the line
# COMMAND-LINE printed first is the expected line: the test fails at once
# when it is another.
program_shows_line() {
    within 30 shows_after "$1" || fail "nothing came after '$1'; the terminal shows:
$(cat terminal.txt)"
    [[ $(<after.txt) == "$expected_line" ]] || fail "the program printed '$(<after.txt)', where tests/expected-line.txt expects" \
        "'$expected_line'; the terminal shows:
$(cat terminal.txt)"
}

expect 30 "bash shows no prompt" "$prompt"

type_line "$command &"
# It prints its line before it reads, and is stopped as it reads: by then
# the line is on the terminal.
within 30 stopped_for_input || fail "the shell did not report the program stopped for reading the terminal; the terminal shows:
$(cat terminal.txt)"
holds "$expected_line" || fail "the program started in the background does not show the line that" \
    "tests/expected-line.txt expects, '$expected_line'; the terminal shows:
$(cat terminal.txt)"
type_line "fg"
expect 10 "fg did not bring the program back" "$prompt fg" "$command"
sleep 1
shows "$prompt fg" "$command" || fail "the program ended after fg before Enter; the terminal shows:
$(cat terminal.txt)"
tmux_ send-keys Enter
expect 30 "Enter did not end the program after fg" "$prompt"
type_line 'echo "status $?"'
expect 10 "the program's exit status after fg is not 0" "status 0" "$prompt"

type_line "$command"
program_shows_line "$prompt $command"
expect 30 "the program does not show its line" "$prompt $command" "$expected_line"
tmux_ send-keys -l abc
sleep 1
shows "$expected_line" "abc" || fail "the program ended on characters without Enter; the terminal shows:
$(cat terminal.txt)"
tmux_ send-keys C-d
expect 30 "Ctrl+D after characters did not end the wait, or the prompt is not on their line" "$expected_line" "abc$prompt"
type_line 'echo "status $?"'
expect 10 "the program's exit status after Ctrl+D is not 0" "status 0" "$prompt"
# Typed ahead with the command, in one go, as a terminal that does not
# bracket pastes sends a paste.
tmux_ send-keys -l "$command"$'\n'"echo TYPED-AHEAD"$'\n'
expect 30 "the program did not take the line typed ahead with it" "$prompt $command" "$expected_line" "$prompt"
! grep -qx "TYPED-AHEAD" terminal.txt || fail "the shell ran the line typed ahead with the program; the terminal shows:
$(cat terminal.txt)"

# Pasted, in brackets, as bash asks terminals to paste: bash keeps the
# lines until Enter.
tmux_ set-buffer "$command"$'\n'"echo PASTED"$'\n'
tmux_ paste-buffer -p
expect 10 "the pasted lines are not in bash's line" "$prompt $command" "echo PASTED"
tmux_ send-keys Enter
expect 30 "the pasted command did not run" "echo PASTED" "$expected_line"
sleep 1
shows "echo PASTED" "$expected_line" || fail "the program took the pasted line, or did not wait; the terminal shows:
$(cat terminal.txt)"
tmux_ send-keys Enter
expect 30 "after the program, bash did not run the pasted line" "PASTED" "$prompt"

type_line "exit"

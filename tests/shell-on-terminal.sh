#!/usr/bin/env bash
# The program run from an interactive shell on a terminal, as a person runs
# it: bash in a tmux window of its own, and keys typed there:
#   shell-on-terminal.sh PROGRAM...
# Started in the background (PROGRAM &), it shows its line and is stopped
# by the shell's job control as it reads: bash says "Stopped", and
# `jobs -l` "Stopped (tty input)". After `fg` it waits on, and Enter ends
# it with status 0. Characters typed and then Ctrl+D end the wait too,
# with 0, and the shell's next prompt then follows them on the same line.
# Lines typed ahead with the command, in one go, or pasted without
# brackets: the first is the program's input, which the shell never runs,
# and the shell runs the next; so for each line end, for the terminal's
# flags as the shell leaves them, with standard output redirected, and
# with dash, which has no line editor, as the shell. A paste that bash
# brackets stays bash's until Enter, and bash runs its lines in turn, the
# program first, which waits for a line. Under nohup it does not wait.
# Started in a session of its own (setsid), it ends when Ctrl+C ends its
# parent.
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
# typed_ahead NAME END [SHELL-END [REDIRECTION]]: the command and two
# lines after it in one write, as a fast typist or a paste that the
# terminal does not bracket delivers them: the first line ended by END,
# the command and the second by SHELL-END (END unless given). The program
# takes the first line, and the shell runs the second, NAME-second.
typed_ahead() {
    local name=$1 end=$2 shell_end=${3:-$2}
    tmux_ send-keys -l "$command${4:-}$shell_end""echo $name-first$end""echo $name-second$shell_end"
    ran_second "$name" "typed ahead with the command, each line ended by $(printf '%q' "$end")"
}
# ran_second NAME HOW: the shell printed NAME-second, and then its prompt,
# and never NAME-first: the first line was the program's. (dash echoes
# lines typed ahead as it reads them, so what the shell prints may follow
# its prompt.)
printed() { grep -qxE -- "(.*> )?$1" terminal.txt; }
back_after() { terminal && [[ $(tail -n 1 terminal.txt) == "$shell_prompt" ]] && printed "$1"; }
ran_second() {
    within 30 back_after "$1-second" || fail "$2: the shell did not run the second line, or did not come back;" \
        "the program's line is '$expected_line' (tests/expected-line.txt); the terminal shows:
$(cat terminal.txt)"
    ! printed "$1-first" || fail "$2: the shell ran the first line, which the program should have taken;" \
        "the terminal shows:
$(cat terminal.txt)"
}
# stty_line SETTINGS: stty run at the prompt, ended by Ctrl+J, which ends
# a line also where Enter is dropped.
stty_line() {
    tmux_ send-keys -l "stty $1"$'\n'
    expect 10 "stty $1 did not run" "$shell_prompt stty $1" "$shell_prompt"
}
shell_prompt=$prompt
# Enter is a carriage return, which bash's line editor keeps as it came
# while it has the terminal; a line feed (Ctrl+J) and Ctrl+D after text
# end a line too, and so do the line ends that stty sets (bash's line
# editor takes those as keys of its own, so the command ends in Enter).
typed_ahead Enter $'\r'
typed_ahead LineFeed $'\n'
# A carriage return and a line feed are two line ends, to bash as to the
# program: the program takes the empty line after the command's, and the
# shell runs both lines.
tmux_ send-keys -l "$command"$'\r\n'"echo ReturnAndLineFeed-first"$'\r\n'"echo ReturnAndLineFeed-second"$'\r\n'
within 30 shows "ReturnAndLineFeed-second" "$prompt" "$prompt" || fail "typed ahead with the command, each line" \
    "ended by \$'\\r\\n': the shell did not run the second line, or did not come back; the terminal shows:
$(cat terminal.txt)"
grep -qx -- "ReturnAndLineFeed-first" terminal.txt || fail "typed ahead with the command, each line ended by" \
    "\$'\\r\\n': the shell did not run the first line, where the program takes the empty line before it; the terminal shows:
$(cat terminal.txt)"
typed_ahead EndOfInputAfterText $'\x04' $'\r'
stty_line "eol ^A eol2 ^B"
typed_ahead OtherLineEnd $'\x01' $'\r'
typed_ahead SecondOtherLineEnd $'\x02' $'\r'
stty_line "eol undef eol2 undef"
typed_ahead Redirected $'\r' $'\r' " >out.txt"
expect_file out.txt "$expected_line"$'\n'
# The terminal's flags as the shell leaves them: Enter kept a carriage
# return, a line feed made one, or Enter dropped, so that Ctrl+J ends a
# line.
stty_line "-icrnl"
typed_ahead EnterKeptAsItCame $'\r'
stty_line "icrnl inlcr"
typed_ahead EnterLineFeedToReturn $'\r'
stty_line "-inlcr igncr"
typed_ahead EnterDropped $'\n'
stty_line "-igncr"
# Typed while the program waits, in one go.
type_line "$command"
expect 30 "the program does not show its line" "$prompt $command" "$expected_line"
tmux_ send-keys -l "echo AfterIt-first"$'\r'"echo AfterIt-second"$'\r'
ran_second AfterIt "typed while the program waits, in one go"
# Pasted where bash does not ask for brackets: as typed ahead. tmux sends
# a paste's line feeds as carriage returns, as terminals do.
type_line "bind 'set enable-bracketed-paste off'"
expect 10 "bash's bind did not run" "$prompt bind 'set enable-bracketed-paste off'" "$prompt"
tmux_ set-buffer "$command"$'\n'"echo Unbracketed-first"$'\n'"echo Unbracketed-second"$'\n'
tmux_ paste-buffer -p
ran_second Unbracketed "pasted without brackets"
type_line "bind 'set enable-bracketed-paste on'"
expect 10 "bash's bind did not run" "$prompt bind 'set enable-bracketed-paste on'" "$prompt"
# dash, which has no line editor and reads by lines, as the shell.
dash_prompt='dash>'
type_line "PS1='$dash_prompt ' dash -i"
expect 10 "dash shows no prompt" "$dash_prompt"
shell_prompt=$dash_prompt
typed_ahead Dash $'\r'
type_line "exit"
expect 10 "bash's prompt did not come back after dash" "$prompt"
shell_prompt=$prompt

# nohup at a terminal takes standard input away and appends the output to
# nohup.out: the program does not wait.
type_line "nohup $command"
within 30 test -s nohup.out || fail "nohup wrote no nohup.out; the terminal shows:
$(cat terminal.txt)"
expect 30 "the program under nohup waited, or nohup did not end" "$prompt"
expect_file nohup.out "$expected_line"$'\n'

# In a session of its own, on a terminal that is not its controlling
# terminal, as su -c starts a command: Ctrl+C ends setsid, which started
# it and waits for it, and the program ends with it, leaving the keys
# typed next to the shell.
type_line "setsid -w sh -c 'echo \$\$ >program.pid && exec \"\$0\" \"\$@\"' $command"
expect 30 "the program started by setsid does not show its line" "$expected_line"
tmux_ send-keys C-c
expect 10 "Ctrl+C did not end setsid" "$prompt"
gone() { [[ -s program.pid && ! -e /proc/$(<program.pid) ]]; }
within 5 gone || fail "the program in a session of its own still runs 5 s after setsid, which started it, ended" \
    "(process $(<program.pid)); the terminal shows:
$(cat terminal.txt)"
type_line "echo AfterSetsid"
expect 10 "the shell did not run the line typed after the program's parent ended" "AfterSetsid" "$prompt"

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

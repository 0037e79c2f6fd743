#!/usr/bin/env bash
# The Windows program started from a console that is already open: Wine on a
# terminal, here a tmux window of its own:
#   open-console.sh PROGRAM EMULATOR...
# The terminal must show the line while the program waits; a typed character
# must leave it waiting, and Enter must end it with status 0.
set -euo pipefail
test_name=windows_open_console
program=$1
shift
source "$(dirname "$0")/common.sh"
need tmux tmux
enter_work_folder

# What the person's shell runs; the exit status lands in a file, and the
# pane stays open after, so that what the program left on it can be read.
printf '%q ' "$@" "$program" >session.sh
printf '\necho $? >status\nexec sleep 600\n' >>session.sh
# A server of our own, on a socket in the work folder; Wine on the terminal,
# not on a display.
tmux_() { tmux -S "$work/tmux.socket" "$@"; }
unset TMUX DISPLAY
tmux_ new-session -d -x 80 -y 24 -c "$work" "bash session.sh"
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

terminal() { tmux_ capture-pane -p 2>/dev/null | sed -e 's/ *$//' -e '/^$/d' >terminal.txt || true; }
terminal_shows() { terminal && [[ $(cat terminal.txt) == "$expected_terminal" ]]; }
ended() { [[ -s status ]]; }
shows_or_ended() { terminal_shows || ended; }

expected_terminal="Nova niska je : pv"
within 60 shows_or_ended || fail "the terminal does not show the line; it shows:
$(cat terminal.txt)"
! ended || fail "the program ended before it was sent a character; the terminal shows:
$(terminal && cat terminal.txt)"

tmux_ send-keys x
expected_terminal=$'Nova niska je : pv\nx'
within 10 terminal_shows || fail "the typed character did not reach the terminal; it shows:
$(cat terminal.txt)"
sleep 1
! ended || fail "the program ended on a character without Enter"

tmux_ send-keys Enter
within 30 ended || fail "Enter did not end the program"
status=$(cat status)
((status == 0)) || fail "exit status $status, expected 0"

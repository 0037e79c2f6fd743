#!/usr/bin/env bash
# The Windows program in a console window of its own, as after a double-click
# in Explorer, on the virtual display of the xvfb fixture:
#   console-window.sh DISPLAY_FILE PROGRAM CONSOLE_SCREEN EMULATOR...
# The window must show the line while the program waits; a typed character
# must leave it waiting, and Enter must end it with status 0. A screenshot
# of the window as the person sees it, after typing the character, is left
# in the work folder as console-window.png.
set -euo pipefail
test_name=windows_console_window
display_file=$1 program=$2 console_screen=$3
shift 3
source "$(dirname "$0")/common.sh"
need xdotool xdotool
need import imagemagick
[[ -s $display_file ]] || fail "no virtual display: the xvfb fixture did not run"
export DISPLAY=:$(cat "$display_file")
enter_work_folder

# Explorer starts a console program with a new console: so does wine start.
"$@" start /wait /unix "$program" </dev/null >start.log 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

screen() { "$@" "$console_screen" remove-chars.exe 2>/dev/null | tr -d '\r' >screen.txt; }
screen_shows() { screen "$@" && [[ $(cat screen.txt) == "$expected_screen" ]]; }
ended() { ! kill -0 $pid 2>/dev/null; }
window() { xdotool search --name 'remove-chars\.exe$' 2>/dev/null | head -1; }
window_open() { [[ -n $(window) ]]; }
window_or_end() { window_open || ended; }

within 60 window_or_end || fail "no console window opened in a minute: $(cat start.log)"
! ended || fail "the program ended before it was sent a character: $(cat start.log)"

expected_screen="Nova niska je : pv"
within 30 screen_shows "$@" || fail "the console does not show the line; it holds:
$(cat screen.txt)"
! ended || fail "the program ended before it was sent a character"

# With no window manager, a click gives the window the keyboard.
xdotool mousemove --window "$(window)" 100 100 click 1 2>/dev/null
xdotool type x 2>/dev/null
# The console echoes the character below the line; the read goes on until Enter.
expected_screen=$'Nova niska je : pv\nx'
within 10 screen_shows "$@" || fail "the typed character did not reach the console; it holds:
$(cat screen.txt)"
sleep 1
! ended || fail "the program ended on a character without Enter"
import -window "$(window)" console-window.png || fail "cannot take a screenshot"

xdotool key Return 2>/dev/null
within 30 ended || fail "Enter did not end the program"
status=0
wait $pid || status=$?
trap - EXIT
((status == 0)) || fail "exit status $status, expected 0: $(cat start.log)"

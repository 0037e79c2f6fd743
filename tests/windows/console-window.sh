#!/usr/bin/env bash
# The Windows program in a console window of its own, as after a double-click
# in Explorer, on the virtual display of the xvfb fixture:
#   console-window.sh CASE DISPLAY_FILE PROGRAM CONSOLE_SCREEN EMULATOR...
# The window must show the line while the program waits; what CASE types
# first must leave it waiting, and Enter must then end it with status 0:
#   character   a character, x
#   end_of_input  Ctrl+Z, which the console reads as end of input at Enter
# A screenshot of the window as the person sees it, before Enter, is left
# in the work folder as console-window.png.
set -euo pipefail
case_name=$1
test_name=windows_console_window_$case_name
display_file=$2 program=$3 console_screen=$4
shift 4
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
# The program's line as a screen shows it, as the test setup gives it.
expected_line=${REMOVE_CHARS_EXPECTED_LINE:?is not set: run the test with ctest}
need xdotool xdotool
need import imagemagick
[[ -s $display_file ]] || fail "no virtual display: the xvfb fixture did not run"
DISPLAY=:$(cat "$display_file")
export DISPLAY
# A work folder named after the test, in the folder CTest runs it in.
work=$PWD/$test_name
fresh_folder "$work"
cd "$work"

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

expected_screen=$expected_line
within 30 screen_shows "$@" || fail "the console does not show the line; it holds:
$(cat screen.txt)"
! ended || fail "the program ended before it was sent a character"

# With no window manager, a click gives the window the keyboard.
xdotool mousemove --window "$(window)" 100 100 click 1 2>/dev/null
case $case_name in
character)
    xdotool type x 2>/dev/null
    # The console echoes the character below the line.
    expected_screen=$expected_line$'\nx'
    ;;
end_of_input)
    xdotool key ctrl+z 2>/dev/null
    expected_screen=$expected_line$'\n^Z'
    ;;
*)
    fail "no such case"
    ;;
esac
# The read goes on until Enter.
within 10 screen_shows "$@" || fail "what was typed did not reach the console; it holds:
$(cat screen.txt)"
sleep 1
! ended || fail "the program ended before Enter"
import -window "$(window)" console-window.png || fail "cannot take a screenshot"

xdotool key Return 2>/dev/null
within 30 ended || fail "Enter did not end the program"
status=0
wait $pid || status=$?
trap - EXIT
((status == 0)) || fail "exit status $status, expected 0: $(cat start.log)"

# Wine's desktop closes a few seconds after its last window; it must not
# outlive the display, which the fixture stops after the test. It holds
# start.log open until it has gone.
log_open() { find /proc/[0-9]*/fd -lname "$work/start.log" 2>/dev/null | grep -q .; }
desktop_closed() { ! log_open; }
within 30 desktop_closed || fail "Wine's desktop did not close in 30 s after the program ended"
expect_file start.log ""

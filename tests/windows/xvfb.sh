#!/usr/bin/env bash
# A virtual X display for the tests that open windows, as a CTest fixture:
#   xvfb.sh start FOLDER   starts Xvfb on a display number that no other X
#                          server uses and writes it to FOLDER/display
#   xvfb.sh stop FOLDER    stops that Xvfb
set -euo pipefail
test_name=xvfb_$1
folder=$2
source "$(dirname "$0")/common.sh"

case $1 in
start)
    need Xvfb xvfb
    mkdir -p "$folder"
    rm -f "$folder/display"
    # Xvfb picks a free display number itself and writes it to fd 3 once
    # it accepts clients. Detached and away from CTest's pipes, it outlives
    # this script until the cleanup stops it.
    setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 \
        3>"$folder/display" </dev/null >"$folder/xvfb.log" 2>&1 &
    echo $! >"$folder/xvfb.pid"
    within 20 grep -q '^[0-9]' "$folder/display" ||
        fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
    echo "display :$(cat "$folder/display")"
    ;;
stop)
    if [[ -f $folder/xvfb.pid ]]; then
        kill "$(cat "$folder/xvfb.pid")" 2>/dev/null || true
        rm -f "$folder/xvfb.pid" "$folder/display"
    fi
    ;;
*)
    fail "start or stop"
    ;;
esac

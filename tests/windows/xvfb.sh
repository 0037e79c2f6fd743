#!/usr/bin/env bash
# A virtual X display for the tests that open windows, as a CTest fixture:
#   xvfb.sh start FOLDER   starts Xvfb on a display number that no other X
#                          server uses and writes it to FOLDER/display
#   xvfb.sh stop FOLDER    stops that Xvfb
# An Xvfb that outlives the CTest run that started it stops by itself.
set -euo pipefail
test_name=xvfb_$1
folder=$2
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"

# Stops the watcher that runs Xvfb, named in the file that start leaves,
# and waits until Xvfb has gone.
stop_server() {
    if [[ -f $folder/xvfb.pid ]]; then
        local watcher
        watcher=$(cat "$folder/xvfb.pid")
        kill "$watcher" 2>/dev/null || true
        watcher_gone() { ! kill -0 "$watcher" 2>/dev/null; }
        within 10 watcher_gone || fail "Xvfb did not stop in 10 s"
        rm -f "$folder/xvfb.pid" "$folder/display"
    fi
}

case $1 in
start)
    need Xvfb xvfb
    mkdir -p "$folder"
    # A server that an earlier start left running (a repeated run starts
    # the fixture again) is stopped first, not forgotten.
    stop_server
    # Xvfb picks a free display number itself and writes it to fd 3 once it
    # accepts clients. It runs under a watcher, detached and away from
    # CTest's pipes, that stops it when stop asks, and also once the CTest
    # run that started it has gone, even one interrupted with Ctrl+C.
    # shellcheck disable=SC2016 # the watcher's own script, expanded there
    setsid bash -c '
        Xvfb -displayfd 3 -nolisten tcp -nolisten unix -screen 0 1024x768x24 &
        server=$!
        trap "kill $server 2>/dev/null; wait $server; exit 0" TERM
        while kill -0 "$1" 2>/dev/null && kill -0 $server 2>/dev/null; do
            sleep 1 &
            wait $!
        done
        kill $server 2>/dev/null
        wait $server
    ' watcher "$PPID" 3>"$folder/display" </dev/null >"$folder/xvfb.log" 2>&1 &
    echo $! >"$folder/xvfb.pid"
    within 20 grep -q '^[0-9]' "$folder/display" ||
        fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
    echo "display :$(cat "$folder/display")"
    # Named in the log, so that a check of what the tests leave can tell
    # this server's lock from that of another server on the same display.
    echo "X server pid: $(tr -d ' ' <"/tmp/.X$(cat "$folder/display")-lock")"
    ;;
stop)
    stop_server
    ;;
*)
    fail "start or stop"
    ;;
esac

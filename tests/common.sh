# shellcheck shell=bash
# Shared by the tests' scripts, which set test_name first; sourced,
# not run.

# fail WHY: the test fails, WHY its last line, after what the script's
# show_first function (if it has one) shows. test_name is the sourcing
# script's.
# shellcheck disable=SC2154
fail() {
    if declare -F show_first >/dev/null; then
        show_first >&2
    fi
    echo "$test_name: $*" >&2
    exit 1
}

# need COMMAND PACKAGE: a missing tool fails the test and names it.
need() {
    command -v "$1" >/dev/null || fail "needs $1 (Debian: $2), which is not installed"
}

# fresh_folder FOLDER: FOLDER, made anew and empty.
fresh_folder() {
    rm -rf "$1"
    mkdir -p "$1"
}

# within SECONDS COMMAND...: retries COMMAND every tenth of a second until it
# succeeds; fails once SECONDS have passed on the clock, however long each
# try takes.
within() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    until "$@"; do
        ((${EPOCHREALTIME/./} < deadline)) || return 1
        sleep 0.1
    done
}

# expect_file FILE TEXT: FILE holds exactly TEXT, or the test fails showing both.
expect_file() {
    if ! cmp -s "$1" <(printf '%s' "$2"); then
        fail "$1 is not as expected:
$(od -An -c "$1")
expected:
$(printf '%s' "$2" | od -An -c)"
    fi
}

# A terminal for the test: a tmux server of its own, without the user's
# ~/.tmux.conf, its socket in a short path (a Unix socket's path has at
# most 107 bytes, so not in the work folder), named in the log so that a
# check of what the tests leave can find it. tmux_start COMMAND starts it
# with one window, wide enough that long lines do not wrap, running
# COMMAND in the current folder; it is stopped and removed when the
# script exits.
tmux_start() {
    tmux_folder=$(mktemp -d "${TMPDIR:-/tmp}/remove-chars-tmux.XXXXXX")
    echo "temporary folder: $tmux_folder"
    trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$tmux_folder"' EXIT
    unset TMUX
    tmux_ new-session -d -x 400 -y 50 -c "$PWD" "$1"
}
tmux_() { tmux -S "$tmux_folder/socket" -f /dev/null "$@"; }
# What the terminal has shown: its lines without trailing blanks and
# without empty lines, as one text, in terminal.txt.
terminal() { tmux_ capture-pane -p -J -S - 2>/dev/null | sed -e 's/ *$//' -e '/^$/d' >terminal.txt || true; }
# shows LINE...: the terminal's last lines are these.
shows() {
    terminal
    [[ $(tail -n $# terminal.txt) == "$(printf '%s\n' "$@")" ]]
}
# type_line TEXT: types TEXT and then Enter, as a person does.
type_line() { tmux_ send-keys -l "$1" && tmux_ send-keys Enter; }
# expect SECONDS WHAT LINE...: within SECONDS the terminal's last lines are
# these; otherwise the test fails, saying WHAT went wrong.
expect() {
    local seconds=$1 what=$2
    shift 2
    within "$seconds" shows "$@" || fail "$what; the terminal shows:
$(cat terminal.txt)"
}

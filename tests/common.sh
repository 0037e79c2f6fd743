# shellcheck shell=bash
# Shared by the tests' scripts, which set test_name first; sourced,
# not run.

# test_name is the sourcing script's.
# shellcheck disable=SC2154
fail() {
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

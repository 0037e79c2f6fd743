# Shared by the Windows program tests; sourced, not run.

# expected_texts: the program's one line and its one message, as the test
# setup gives them (tests/CMakeLists.txt): expected_line as a screen shows
# it, and line and error_line as msvcrt writes them in text mode.
expected_texts() {
    : "${REMOVE_CHARS_EXPECTED_LINE:?is not set: run the test with ctest}"
    : "${REMOVE_CHARS_WRITE_ERROR:?is not set: run the test with ctest}"
    expected_line=$REMOVE_CHARS_EXPECTED_LINE
    line=$expected_line$'\r\n'
    error_line=$REMOVE_CHARS_WRITE_ERROR$'\r\n'
}

fail() {
    echo "$test_name: $*" >&2
    exit 1
}

# need COMMAND PACKAGE: a missing tool fails the test and names it.
need() {
    command -v "$1" >/dev/null || fail "needs $1 (Debian: $2), which is not installed"
}

# A fresh work folder named after the test, in the folder CTest runs it in.
enter_work_folder() {
    work=$PWD/$test_name
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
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

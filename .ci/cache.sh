# shellcheck shell=bash
# CI's cache, kept between runs, CI's own and no one else's: sourced by
# .ci/lib.sh and .ci/chroot.
# shellcheck disable=SC2034 # for the scripts that source it
ci_cache=${REMOVE_CHARS_CI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/remove-chars-ci}

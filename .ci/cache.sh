# shellcheck shell=bash
# CI's cache, kept between runs, CI's own and no one else's, and its lock
# on apt: sourced by .ci/lib.sh, .ci/step, .ci/chroot and .ci/run.
# shellcheck disable=SC2034 # for the scripts that source it
ci_cache=${REMOVE_CHARS_CI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/remove-chars-ci}
# Held by each install, and by a check while it runs a document's apt-get
# line: one install at a time on this machine, in any run.
ci_apt_lock=$ci_cache/apt.lock

# apt_install PACKAGE...: apt-get update, then one install of PACKAGE...,
# the command shown first, with the lock held.
apt_install() {
    mkdir -p "$ci_cache"
    (
        flock 9
        echo "+ apt-get update && apt-get install -y --no-install-recommends $*"
        DEBIAN_FRONTEND=noninteractive apt-get update &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
    ) 9>"$ci_apt_lock"
}

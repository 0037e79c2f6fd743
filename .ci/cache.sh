# shellcheck shell=bash
# CI's cache, kept between runs, CI's own and no one else's, its lock on
# apt, and what it reads of apt's sources: sourced by .ci/lib.sh,
# .ci/step, .ci/chroot and .ci/run.
# shellcheck disable=SC2034 # for the scripts that source it
ci_cache=${REMOVE_CHARS_CI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/remove-chars-ci}
# Held by each install, and by a check while it runs a document's apt-get
# line: one install at a time on this machine, in any run.
ci_apt_lock=$ci_cache/apt.lock
# Every apt and apt-get that CI runs waits for dpkg's lock, which another
# program may hold (an unattended upgrade, a CI run with another home),
# rather than failing at once: APT_CONFIG adds .ci/apt.conf to apt's own
# configuration.
APT_CONFIG=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/apt.conf
export APT_CONFIG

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

# package_lists FORMAT: the Packages lists of this machine's apt sources,
# as apt-get indextargets --format FORMAT prints them (FORMAT in apt's
# $(SITE) and $(RELEASE)). From the machine's own architecture's lists
# alone, which name every site and suite: reading those of every
# architecture that the static builds added took 3 s of processor time.
package_lists() {
    apt-get -o APT::Architectures="$(dpkg --print-architecture)" indextargets --format "$1" 'Identifier: Packages'
}

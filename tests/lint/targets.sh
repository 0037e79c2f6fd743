# shellcheck shell=bash
# The targets of cmake/linux-targets for a Debian release, read from the
# table by the tests and the checks themselves, against which
# tools/linux-target's and tools/debian-release's readings are held.
# Sourced, not run.

# in_range NUMBER RANGE: the release NUMBER is in RANGE, FIRST or
# FIRST-LAST, as the tables write it.
in_range() {
    local first=${2%-*} last=${2#*-}
    (($1 >= first)) && { [[ $2 != *-* ]] || (($1 <= last)); }
}
# numbered_after NUMBER: a numbered release comes after NUMBER. Testing
# has no number: a range that ends at the newest numbered one is not its
# last there, since testing has no release of its own to build the rest.
numbered_after() { tools/debian-release numbered | awk -v n="$1" '$1 > n { found = 1 } END { exit !found }'; }
# release_targets here|last-here: the targets of cmake/linux-targets whose
# debian column holds this machine's release, or holds it as its last
# before a numbered release that does not: what tools/linux-target --here
# and --last-here must name, and the downloads that a release makes here.
release_targets() {
    local here target range
    here=$(tools/debian-release number)
    while read -r target _ _ range _; do
        in_range "$here" "$range" || continue
        if [[ $1 == here ]] || { [[ $range == *-"$here" ]] && numbered_after "$here"; }; then echo "$target"; fi
    done < <(grep -v '^#' cmake/linux-targets)
}

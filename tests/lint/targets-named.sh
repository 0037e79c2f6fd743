#!/usr/bin/env bash
# No tracked file names a static target that a past commit's
# cmake/linux-targets had and the working tree's has not: as a word of its
# own, or in linux-TARGET and bench-TARGET-static. Each such line is named,
# by file and line; the changelog is not read. The scan proves itself
# first: with the table's last target's rows left out of both tables, it
# must find that target named.
set -euo pipefail
test_name=lint_targets_named
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
cd "$(dirname "$0")/../.."

# naming TARGET...: the lines of the tracked files but the changelog that
# name any TARGET, as FILE:LINE: TEXT.
naming() {
    local target pattern=""
    for target in "$@"; do
        pattern+="${pattern:+|}(^|[^A-Za-z0-9_.-])$target([^A-Za-z0-9_-]|$)|linux-$target\\b|bench-$target-static"
    done
    git grep -nE -- "$pattern" ':!CHANGELOG.md' || true
}
# removed_targets: the targets of past commits' cmake/linux-targets that
# the working tree's has not.
removed_targets() {
    local commit
    for commit in $(git log --format=%H -- cmake/linux-targets); do
        git show "$commit:cmake/linux-targets" | awk '!/^#/ && NF { print $1 }'
    done | LC_ALL=C sort -u | LC_ALL=C comm -23 - <(tools/linux-target | LC_ALL=C sort -u)
}

last=$(tools/linux-target | tail -n 1)
[[ -n $last ]] || fail "tools/linux-target names no target: cmake/linux-targets has no row"
found=$(naming "$last" | grep -vE "^cmake/linux-(targets|kernels):[0-9]+:${last}[[:space:]]" || true)
[[ -n $found ]] ||
    fail "with $last's rows left out of cmake/linux-targets and cmake/linux-kernels, the scan finds it named nowhere, where README.md's Downloads names it: the scan proves nothing"
echo "with $last's rows left out of both tables, the scan finds it named on $(wc -l <<<"$found") lines, such as $(head -n 1 <<<"$found" | cut -d: -f1,2)"
mapfile -t removed < <(removed_targets)
if ((${#removed[@]} > 0)); then
    found=$(naming "${removed[@]}")
    [[ -z $found ]] || {
        echo "$found" >&2
        fail "the lines above name ${removed[*]}, which cmake/linux-targets had and has no longer: HACKING.md, \"Removing a target\""
    }
fi
echo "no tracked file but the changelog names a target that cmake/linux-targets no longer has (${#removed[@]}: ${removed[*]:-none})"

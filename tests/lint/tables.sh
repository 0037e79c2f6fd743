#!/usr/bin/env bash
# The tables of the static downloads: each kernel of cmake/linux-kernels is
# for a target of cmake/linux-targets and each target has one;
# cmake/linux-presets.json is what tools/linux-target presets writes from
# them, and CMake lists its presets; tools/debian-release names the
# releases of each range, and tools/linux-target this release's targets.
set -euo pipefail
test_name=lint_tables
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
# shellcheck source=targets.sh
source "$(dirname "$0")/targets.sh"
cd "$(dirname "$0")/../.."

# read_table [OPTION]: tools/linux-target's reading of a table, which fails,
# with the reader's message that names its file and line, on a row with a
# column more or less.
read_table() {
    tools/linux-target "$@" ||
        fail "tools/linux-target${*:+ $*} could not read its table (above): each row must have the columns that its table's header names"
}
targets=$(read_table | LC_ALL=C sort)
kernels_for=$(read_table --kernels | LC_ALL=C sort -u)
if [[ $targets != "$kernels_for" ]]; then
    diff <(echo "$targets") <(echo "$kernels_for") >&2 || true
    fail "cmake/linux-kernels is for other targets than cmake/linux-targets has (above: < targets, > kernels' targets)"
fi
echo "every target of cmake/linux-targets has its kernels in cmake/linux-kernels, and every kernel is for one of them"
if ! diff -u cmake/linux-presets.json <(tools/linux-target presets) >&2; then
    fail "cmake/linux-presets.json is not what cmake/linux-targets gives (above): run tools/linux-target presets >cmake/linux-presets.json"
fi
presets=$("${CMAKE:-cmake}" --list-presets=all)
for target in $targets; do
    grep -q "\"linux-$target-static\"" <<<"$presets" || fail "CMake lists no preset linux-$target-static, which cmake/linux-presets.json is to have"
done
echo "cmake/linux-presets.json is what cmake/linux-targets gives, and CMake lists its presets for $(wc -w <<<"$targets") targets"

# Each range of the tables, as tools/debian-release names its releases.
here=$(tools/debian-release number)
ranges=$(awk '!/^#/ && NF { print $4 }' cmake/linux-targets cmake/linux-kernels | LC_ALL=C sort -u)
for range in $ranges; do
    codenames=""
    ! in_range "$here" "$range" || codenames=$(tools/debian-release)
    while read -r number name; do
        if in_range "$number" "$range" && [[ " $codenames " != *" $name "* ]]; then codenames+=${codenames:+ }$name; fi
    done < <(tools/debian-release numbered)
    [[ $(tools/debian-release codenames "$range") == "$codenames" ]] ||
        fail "tools/debian-release codenames $range names '$(tools/debian-release codenames "$range")', where the range, a debian column of cmake/linux-targets or cmake/linux-kernels, holds '$codenames'"
done
echo "tools/debian-release names the releases of each range of the tables: $(tr '\n' ' ' <<<"$ranges")"
# The targets of this release, which its install lines and a release take,
# as the table's debian column gives them.
for which in here last-here; do
    named=$(read_table "--$which")
    expected=$(release_targets "$which")
    if [[ $named != "$expected" ]]; then
        diff <(echo "$named") <(echo "$expected") >&2 || true
        fail "tools/linux-target --$which names other targets (<) than the rows of cmake/linux-targets whose debian column" \
            "holds Debian $here$([[ $which == here ]] || echo " as its last") (>)"
    fi
done
echo "tools/linux-target --here and --last-here name the targets whose debian column holds Debian $here, and ends there"
# The table of checks, as .ci/step reads it, has a check of each target's
# download: one for every row of cmake/linux-targets, read here by awk.
rows=$(awk '!/^#/ && NF { print "linux-" $1 "-static" }' cmake/linux-targets | LC_ALL=C sort)
checks=$(bash .ci/step table | awk '$2 == ".ci/checks/linux-static" { print $1 }' | LC_ALL=C sort)
if [[ $rows != "$checks" ]]; then
    diff <(echo "$rows") <(echo "$checks") >&2 || true
    fail ".ci/step table gives other checks of the static downloads (>) than cmake/linux-targets has rows (<): .ci/check-table's linux-TARGET-static is one check for each"
fi
echo ".ci/step table gives a check of each of the $(wc -l <<<"$rows") rows of cmake/linux-targets"

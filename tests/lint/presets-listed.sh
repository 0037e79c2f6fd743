#!/usr/bin/env bash
# HACKING.md's table of developer presets names the dev presets of
# CMakePresets.json, and no other.
set -euo pipefail
test_name=lint_presets_listed
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
cd "$(dirname "$0")/../.."

# shellcheck disable=SC2016 # Markdown's backquotes, not the shell's
table='^| `cmake --workflow --preset \(dev[^`]*\)` |.*'
listed=$(sed -n "s/$table/\1/p" HACKING.md | LC_ALL=C sort)
presets=$("${CMAKE:-cmake}" --list-presets=workflow | sed -n 's/^  "\(dev[^"]*\)".*/\1/p' | LC_ALL=C sort)
[[ -n $presets ]] || fail "CMakePresets.json has no workflow preset dev*, which HACKING.md's table lists"
if [[ $listed != "$presets" ]]; then
    diff <(echo "$presets") <(echo "$listed") >&2 || true
    fail "HACKING.md:$(grep -n -m1 "$table" HACKING.md | cut -d: -f1): its table's developer presets (> above) are not the dev presets of CMakePresets.json (< above)"
fi
echo "HACKING.md lists the developer presets: ${presets//$'\n'/ }"

#!/usr/bin/env bash
# The versions that the documents' file names and the changelog give: the
# project's, that of CMakeLists.txt, under an Unreleased section.
set -euo pipefail
test_name=lint_versions
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
cd "$(dirname "$0")/../.."
version=$(tools/version)

# Every version in the documents' file names is the project's: the
# downloads', and the Debian packages', whose revision is 1.
names='remove-chars(-[0-9]+\.[0-9]+\.[0-9]+\b|_[0-9.]+-[0-9]+_)'
documents=('*.md' '*.in' doc ':!CHANGELOG.md')
named=$(git grep -hoE "$names" -- "${documents[@]}" | LC_ALL=C sort -u)
if [[ $named != "remove-chars-$version"$'\n'"remove-chars_$version-1_" ]]; then
    git grep -nE "$names" -- "${documents[@]}" | grep -vF -e "remove-chars-$version" -e "remove-chars_$version-1_" >&2 || true
    fail "the documents name versions other than the project's, $version, and its Debian packages' $version-1 (above, FILE:LINE; named: ${named//$'\n'/ })"
fi
# The manual page's footer names the program and its version.
grep -qx "\.Os remove-chars $version" doc/remove-chars.1 ||
    fail "doc/remove-chars.1:$(grep -n '^\.Os' doc/remove-chars.1 | cut -d: -f1): its .Os line is '$(grep '^\.Os' doc/remove-chars.1)', where the footer names the project's version: .Os remove-chars $version"
# The changelog: an Unreleased section on top, and the newest version under
# it the project's, once there is one.
first=$(grep -n -m1 '^## ' CHANGELOG.md || true)
[[ ${first#*:} == "## [Unreleased]" ]] || fail "CHANGELOG.md:${first%%:*}: its first section is '${first#*:}', not ## [Unreleased]"
newest=$(grep -n -m1 '^## \[[0-9]' CHANGELOG.md || true)
number=${newest#*## [} number=${number%%]*}
if [[ -n $newest && $number != "$version" ]]; then
    fail "CHANGELOG.md:${newest%%:*}: its newest version is '$number', where CMakeLists.txt gives $version"
fi
echo "the documents name $version, and the changelog ${number:+$number under }an Unreleased section"

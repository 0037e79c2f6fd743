#!/usr/bin/env bash
# Each reference to a heading of another document, such as BUILDING.md,
# "Installing", names a heading that it has. A reference may span lines;
# it is named by the file and line where it starts.
set -euo pipefail
test_name=lint_references
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
cd "$(dirname "$0")/../.."

references=0
while IFS=$'\t' read -r from file heading; do
    awk -v heading="$heading" '/^#+ / { sub(/^#+ /, ""); if ($0 == heading) found = 1 } END { exit !found }' "$file" ||
        fail "$from: refers to $file, \"$heading\", and $file has no such heading"
    references=$((references + 1))
done < <(perl -0777 -ne '
    while (/([A-Z]+\.md),\s+"([^"]+)"/g) {
        my ($f, $h, $line) = ($1, $2, 1 + (substr($_, 0, $-[0]) =~ tr/\n//));
        $h =~ s/\s+/ /g;
        print "$ARGV:$line\t$f\t$h\n";
    }' README.md BUILDING.md HACKING.md doc/*.md)
((references > 0)) || fail "the documents refer to no heading of another: the reading of README.md, BUILDING.md and HACKING.md found none to check"
echo "the documents' $references references to another's heading each name one that it has"

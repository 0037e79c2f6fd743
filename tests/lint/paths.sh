#!/usr/bin/env bash
# Each path of the sources that a document names, in backquotes or in an
# indented block, is a tracked file or folder: README, BUILDING, HACKING,
# doc/*.md and the changelog's Unreleased section. A path is a word that
# starts with one of the sources' top folders and a slash (src/, tests/,
# tools/...); a placeholder in capitals (TARGET, NAME) or a shell variable
# stands for any name, and a glob is matched as one. Each that is not there
# is named as FILE:LINE: PATH.
set -euo pipefail
test_name=lint_paths
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
cd "$(dirname "$0")/../.."

# named: each path that the documents name, as FILE:LINE: PATH, with its
# placeholders made globs, and a tab between.
named() {
    local folders
    folders=$(git ls-files | sed -n 's|/.*||p' | LC_ALL=C sort -u | paste -sd '|' | sed 's/\./\\./g')
    FOLDERS=$folders perl -ne '
        BEGIN { $released = 0 }
        $released = 1 if $ARGV eq "CHANGELOG.md" && /^## \[[0-9]/;
        if (eof) { $done = $released; $released = 0 } else { $done = 0 }
        next if $ARGV eq "CHANGELOG.md" && $released;
        my @words;
        push @words, split /\s+/, $1 while /`([^`]+)`/g;
        push @words, split /\s+/ if /^ {4}/;
        for my $word (@words) {
            $word =~ s/^[\$]?[("\x27<>=]+//;
            $word =~ s/[)"\x27;,:]+.*$//;
            next unless $word =~ m{^(?:$ENV{FOLDERS})/};
            (my $glob = $word) =~ s/\$\{?\w+\}?|\b[A-Z][A-Z0-9_]*[A-Z]\b(?![.\w])/*/g;
            print "$ARGV:$.: $word\t$glob\n";
        }
        close ARGV if eof;' README.md BUILDING.md HACKING.md doc/*.md CHANGELOG.md
}

count=0 missing=()
while IFS=$'\t' read -r where glob; do
    count=$((count + 1))
    # shellcheck disable=SC2086 # the glob is to be expanded
    compgen -G "${glob%/}" >/dev/null || missing+=("$where")
done < <(named)
((count > 0)) || fail "the documents name no path of the sources: the reading of README.md, BUILDING.md and HACKING.md found none to check"
if ((${#missing[@]} > 0)); then
    printf '%s\n' "${missing[@]}" >&2
    fail "the documents name ${#missing[@]} paths of the sources that are not there (above, FILE:LINE: PATH), of $count that they name"
fi
echo "the documents name $count paths of the sources, in backquotes and in indented blocks, and each is there"

#!/usr/bin/env bash
# The manual page's date, its .Dd line, is no earlier than the last commit
# that changed its text. The day of a commit is taken in UTC; a commit that
# changed the .Dd line or the version in the .Os line alone (a release's)
# does not count. A text changed but not committed is dated today.
set -euo pipefail
test_name=lint_manual_page_date
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"
cd "$(dirname "$0")/../.."

page=doc/remove-chars.1
# text_changed DIFF...: git diff's options DIFF change a line of the page's
# text, not its .Dd or .Os line alone.
text_changed() {
    git "$@" -U0 -- "$page" | grep -E '^[-+]' | grep -vE '^(\+\+\+|---) ' | grep -qvE '^[-+]\.(Dd|Os) '
}
dd=$(sed -n 's/^\.Dd //p' "$page")
at="$page:$(grep -n -m1 '^\.Dd ' "$page" | cut -d: -f1 || true)"
dated=$(date -u -d "$dd" +%F) || fail "$at: its .Dd line gives '$dd', which is no date"
changed="" by=""
if text_changed diff HEAD; then
    changed=$(date -u +%F) by="the working tree"
else
    while read -r commit day; do
        if text_changed show --format= "$commit"; then
            changed=$day by="commit ${commit:0:12}"
            break
        fi
    done < <(TZ=UTC git log --date=format-local:%F --format='%H %cd' -- "$page")
fi
[[ -n $changed ]] || fail "no commit changed the text of $page: git log finds none, nothing to date it by"
[[ ! $changed > $dated ]] ||
    fail "$at: the page is dated $dated by its line '.Dd $dd', and $by changed its text on $changed (UTC): its .Dd must give that day or later"
echo "$page is dated $dated, and its text last changed on $changed, in $by"

# shellcheck shell=bash
# What the checks of .ci/checks share; sourced by each, which then calls
# ci_main. A check runs in a clone of its own, its working folder, with a
# folder of its own, $stage, for what it makes besides: it looks only at
# what it made.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2034 # for the checks that source this
stage=${CI_STAGE:?is not set: run the checks with .ci/run}

missing_packages() {
    local package
    for package in "$@"; do
        dpkg -s "$package" >/dev/null 2>&1 || echo "$package"
    done
}

# doc_blocks FILE TITLE: the indented code blocks of the section of FILE
# with this heading, without their indent, each ended by a NUL.
doc_blocks() {
    awk -v title="$2" '
        /^#+ / { sub(/^#+ /, ""); in_section = ($0 == title); next }
        !in_section { next }
        /^    / { block = block blank substr($0, 5) "\n"; blank = ""; next }
        /^$/ { if (block != "") blank = blank "\n"; next }
        block != "" { printf "%s%c", block, 0; block = "" }
        { blank = "" }
        END { if (block != "") printf "%s%c", block, 0 }' "$1"
}

# building_commands TITLE: the install commands of the BUILDING.md section
# with this heading, one a line, with their continuation lines joined.
building_commands() {
    doc_blocks BUILDING.md "$1" | tr '\0' '\n' | sed -e ':a' -e '/\\$/{N; s/\\\n */ /; ba' -e '}' |
        grep -E '^(apt-get|dpkg) ' || true
}

# links_lead_somewhere FOLDER WHAT: each relative link of the documents in
# FOLDER (WHAT), Markdown's [text](target), leads to a file there with it.
links_lead_somewhere() {
    local file target dangling=""
    while IFS= read -r -d '' file; do
        while IFS= read -r target; do
            target=${target%%#*}
            if [[ -n $target && $target != *:* && ! -e $(dirname "$file")/$target ]]; then
                dangling+="$file: $target"$'\n'
            fi
        done < <(grep -oE '\]\([^)]+\)' "$file" | sed 's/^](\(.*\))$/\1/')
    done < <(find "$1" -type f \( -name '*.md' -o -name '*.txt' \) -print0)
    if [[ -n $dangling ]]; then
        echo "$2 has documents with links to files that are not in it:"
        echo "$dangling"
        exit 1
    fi
    echo "every link of the documents in $2 leads to a file in it"
}

# Runs the section's install commands as the reader would, unless what they
# install is here already.
install_from_building() {
    local commands
    commands=$(building_commands "$1")
    if [[ -z $commands ]]; then
        echo "BUILDING.md has no install line under '$1'"
        exit 1
    fi
    local -a packages
    read -r -a packages <<<"$(sed -n 's/.*--no-install-recommends //p' <<<"$commands" | tr '\n' ' ')"
    if [[ -n $(missing_packages "${packages[@]}") ]]; then
        echo "+ $commands"
        bash -euo pipefail -c "$commands"
    fi
}

# cmake_setting NAME FILE: the value that FILE, written by CMake, sets NAME to
# with a line set(NAME "value").
cmake_setting() {
    sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$2"
}

# package_name FOLDER [source]: the name that cpack gives the package of
# the build folder FOLDER (or its source package), without the file's
# extension, as CMake wrote it in the folder's CPackConfig.cmake.
package_name() {
    local name
    name=$(cmake_setting "CPACK_${2:+SOURCE_}PACKAGE_FILE_NAME" "$1/CPackConfig.cmake")
    [[ -n $name ]] || { echo "$1/CPackConfig.cmake names no package: is the folder configured?" >&2; exit 1; }
    echo "$name"
}

# another_commit: an empty commit in the current folder's clone, dated a day
# before HEAD's, so that it gives another release time, and none that lies
# in the future.
another_commit() {
    GIT_COMMITTER_DATE="@$(($(git log -1 --format=%ct) - 86400)) +0000" \
        git -c user.name=CI -c user.email=ci@invalid commit --quiet --allow-empty -m "Another commit"
}

# CI's own tools, which BUILDING.md does not ask a reader for.
install_for_ci() {
    if [[ -n $(missing_packages "$@") ]]; then
        apt-get update && apt-get install -y --no-install-recommends "$@"
    fi
}

# install_target TARGET: BUILDING.md's install lines for a static download,
# for TARGET, as a reader runs them, unless what they install is here: the
# packages that its apt-get line names, with target set.
install_target() {
    local commands
    commands=$(building_commands "Static Linux downloads")
    local -a packages
    read -r -a packages <<<"$(target=$1 bash -euo pipefail -c "echo $(sed -n 's/^apt-get install .*--no-install-recommends //p' <<<"$commands")")"
    ((${#packages[@]} > 0)) || { echo "BUILDING.md's static install lines name no packages"; exit 1; }
    if [[ -n $(missing_packages "${packages[@]}") ]]; then
        echo "+ target=$1; $commands"
        target=$1 bash -euo pipefail -c "$commands"
    fi
}

# install_targets: install_target for every target of this Debian release.
install_targets() {
    local target
    for target in $(tools/linux-target --here); do
        install_target "$target"
    done
}

# pack_without_tests PRESET FOLDER: configures, builds and packs PRESET's
# download in FOLDER, without its tests.
pack_without_tests() {
    (cd "$2" && cmake --preset "$1" -DBUILD_TESTING=OFF >/dev/null && cmake --build --preset "$1" >/dev/null &&
        cpack --preset "$1" >/dev/null)
}
# download_files FOLDER PRESET: the program, the package, its checksum
# file and its build record that PRESET's build folder in FOLDER holds.
download_files() {
    find "$1/build/$2" -maxdepth 1 -type f -name 'remove-chars*' -printf '%f\n' | LC_ALL=C sort
}
# same_download REFERENCE NAME FOLDER WHAT PRESET: the download of PRESET
# built in FOLDER (from WHAT) has the bytes of the one built in REFERENCE
# (NAME).
same_download() {
    local reference=$1 name=$2 folder=$3 what=$4 preset=$5 file first second
    if [[ $(download_files "$reference" "$preset") != "$(download_files "$folder" "$preset")" ]]; then
        echo "the $preset download from $what holds other files than $name's:"
        diff <(download_files "$reference" "$preset") <(download_files "$folder" "$preset") || true
        exit 1
    fi
    for file in $(download_files "$reference" "$preset"); do
        first=$reference/build/$preset/$file second=$folder/build/$preset/$file
        if ! cmp "$first" "$second"; then
            diffoscope "$first" "$second" || true
            echo "$file from $what differs from $name's"
            exit 1
        fi
        echo "$file from $what: $(stat -c %s "$second") bytes, sha256 $(sha256sum "$second" | cut -d' ' -f1), as $name's"
    done
}
# runs_current_tests AFTER LOG: README's test command in the current folder
# runs the current tests, AFTER what the caller did: with a wrong expected
# line planted, it fails (its output in LOG); the line is put back.
runs_current_tests() {
    sed -i 's/$/ planted/' tests/expected-line.txt
    git diff --quiet tests/expected-line.txt && { echo "could not plant a wrong expected line"; exit 1; }
    if cmake --workflow --preset default >"$2" 2>&1; then
        cat "$2"
        echo "$1, README's test command passed with a wrong expected line: it ran old tests or none"
        exit 1
    fi
    echo "$1, README's test command fails with a wrong expected line: $(grep -c 'Failed' "$2") failures"
    git checkout --quiet tests/expected-line.txt
}

# The static downloads' presets of this Debian release.
static_presets() {
    tools/linux-target --here | sed 's/.*/linux-&-static/'
}

# The program's line, as the tests have it, and the project's version.
expected_line=$(<tests/expected-line.txt)
[[ -n $expected_line ]] || { echo "tests/expected-line.txt holds no line"; exit 1; }
# project_version FOLDER: the version that FOLDER's CMakeLists.txt has, as
# HACKING.md's release steps read it: with their own command, OLD=...
project_version() {
    local command
    command=$(doc_blocks HACKING.md "Making a release" | tr '\0' '\n' | grep -m1 -E '^ *OLD=') ||
        { echo "HACKING.md's release steps have no OLD= line" >&2; exit 1; }
    (cd "$1" && eval "$command" && echo "$OLD")
}
version=$(project_version .)
[[ -n $version ]] || { echo "CMakeLists.txt's project() names no VERSION"; exit 1; }
export WINEDEBUG=-all

# The exit status of a check that cannot run on this machine and so proves
# nothing: .ci/run reports it skipped, neither passed nor failed.
# shellcheck disable=SC2034 # for the checks that source this
ci_skipped=77

# ci_main needs|check [ARGUMENT]: runs the check's needs, which installs
# what it needs (the checks' installs run one at a time, before any check),
# or the check itself.
ci_main() {
    case ${1:-} in
    needs | check) "$@" ;;
    *) echo "usage: ${0##*/} needs|check [ARGUMENT]; run the checks with .ci/run" >&2; exit 2 ;;
    esac
}

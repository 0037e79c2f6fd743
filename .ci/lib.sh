# shellcheck shell=bash
# What the checks of .ci/checks share; sourced by each, which then calls
# ci_main. A check runs in a clone of its own, its working folder, with a
# folder of its own, $work, for what it makes besides: it looks only at
# what it made.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2034 # for the checks that source this
work=${CI_WORK:?is not set: run the checks with .ci/run}
# shellcheck source=cache.sh
source "$(dirname "${BASH_SOURCE[0]}")/cache.sh"
mkdir -p "$ci_cache"

# fail WHAT...: the check fails, with WHAT as the last line that it prints:
# its log's own last line, after it, names the Debian release (.ci/step).
fail() {
    echo "$*" >&2
    touch "$work/failure-said"
    exit 1
}
# A command that fails where no check says why, as its last line:
# the command, and the file and line that ran it. (A check that said why
# already is not repeated by the subshells and pipelines around it.)
failed_unsaid() {
    [[ -e $work/failure-said ]] || echo "${4#"$PWD/"}, line $3, failed (status $1): $2" >&2
}
set -E
trap 'failed_unsaid $? "$BASH_COMMAND" "$LINENO" "${BASH_SOURCE[0]}"' ERR

# logged WHAT COMMAND...: runs COMMAND, its output in the log; when it
# fails, what CMake, CPack, CTest and the compilers said of errors is
# repeated at the end, above the line that names WHAT. quietly WHAT
# COMMAND... does the same, but shows COMMAND's output only when it fails.
logged() { run_logged tee "$@"; }
quietly() { run_logged quiet "$@"; }
run_logged() {
    local how=$1 what=$2 out since status=0
    shift 2
    since=$(mktemp "$work/since.XXXXXX")
    out=$(mktemp "$work/logged.XXXXXX")
    if [[ $how == tee ]]; then
        "$@" 2>&1 | tee "$out" || status=$?
    else
        "$@" >"$out" 2>&1 || status=$?
    fi
    ((status != 0)) || return 0
    [[ $how == tee ]] || cat "$out"
    echo "== what $what said of errors, from the above:"
    grep -E -A8 'CMake Error|CPack Error|\*\*\*Failed|Failed  |error:|Error:' "$out" | tail -n 40 || true
    failed_tests "$since"
    fail "$what failed (status $status)"
}
# failed_tests SINCE: the end of what each test that failed printed (its
# expectation, what it found, and the file and line of the expectation),
# from the logs of the ctest runs since the file SINCE was made, so that it
# stands at the end of a failed check's log and not among the lines of
# every test.
failed_tests() {
    local log
    while IFS= read -r -d '' log; do
        awk -v log_file="$log" '
            /^[0-9]+\/[0-9]+ Testing: / { name = substr($0, index($0, "Testing: ") + 9); n = 0; next }
            /^Output:$/ { reading = 1; first = 1; next }
            /^<end of output>$/ { reading = 0; next }
            reading { if (!(first && /^-+$/)) text[++n] = $0; first = 0; next }
            /^Test Failed\./ || /^Test time out/ || /^Exception: / {
                if (seen[name]++) next
                if (++failed > 3) { others = others " " name; next }
                # A GoogleTest case from its start to its first FAILED line;
                # another test, its last lines; 25 at most.
                from = 1; to = n
                for (i = 1; i <= n; i++) if (text[i] ~ /^\[ RUN      \]/) { from = i; break }
                for (i = from; i <= n; i++) if (text[i] ~ /^\[  FAILED  \]/) { to = i; break }
                if (to - from >= 25) from = to - 24
                printf "== the test %s failed (%s); what it printed:\n", name, log_file
                for (i = from; i <= to; i++) print "    " text[i]
            }
            END { if (failed > 3) printf "== and %d more tests failed there:%s\n", failed - 3, others }' "$log"
    done < <(find "$PWD" "$work" -path '*/Testing/Temporary/LastTest*.log' -newer "$1" -print0 | sort -zu)
}

# tests_passed FOLDER WHAT: what the last ctest run in the build folder
# FOLDER found, as a passing check's last two lines, after ctest's own:
# WHAT, how many tests passed, and the slowest, from its log, which must
# show some.
tests_passed() {
    local log=$1/Testing/Temporary/LastTest.log
    has_file "$log" "ctest writes for $2"
    grep -q '^Test Passed\.' "$log" || fail "$2 ran no test that passed ($log)"
    ! grep -q '^Test Failed\.' "$log" || fail "$2 passed, but its log holds a test that failed ($log)"
    echo "$2: its $(grep -c '^Test Passed\.' "$log") tests passed ($log)"
    awk '/^[0-9]+\/[0-9]+ Testing: / { name = substr($0, index($0, "Testing: ") + 9) }
        /^Test time = / && $4 + 0 >= slowest { slowest = $4 + 0; which = name }
        END { printf "the slowest of them: %s, %.2f s\n", which, slowest }' "$log"
}

# expect_line WHAT FOUND: FOUND, what WHAT printed, is the program's line
# as tests/expected-line.txt has it.
expect_line() {
    [[ $2 == "$expected_line" ]] ||
        fail "$1 printed '$2', where tests/expected-line.txt expects '$expected_line'"
}
# shows_line WHAT TEXT: TEXT, what WHAT showed, holds the program's line.
shows_line() {
    [[ $2 == *"$expected_line"* ]] && return 0
    printf '%s\n' "$2" | tail -n 20
    fail "$1 does not show the line that tests/expected-line.txt expects, '$expected_line'"
}
# has_file FILE WHAT: FILE is there, as WHAT says it is.
has_file() {
    [[ -f $1 ]] && return 0
    ls -la "$(dirname "$1")" || true
    fail "there is no $1, which $2"
}

missing_packages() {
    local package
    for package in "$@"; do
        # Installed in full: one that another run is unpacking is missing
        # still, and its install here waits for that one (run_install).
        [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null) == "ii " ]] || echo "$package"
    done
}

# doc_blocks FILE MARK: the indented code blocks of FILE that follow its
# line "<!-- ci: MARK -->", up to the next heading or such line, without
# their indent, each ended by a NUL. The mark, not the heading, says where
# they are, so that no heading or sentence of FILE is CI's to read.
doc_blocks() {
    grep -qxF "<!-- ci: $2 -->" "$1" || fail "$1 has no line '<!-- ci: $2 -->', which marks the commands that CI runs"
    awk -v mark="<!-- ci: $2 -->" '
        function flush() { if (block != "") printf "%s%c", block, 0; block = ""; blank = "" }
        $0 == mark { flush(); in_section = 1; next }
        /^#+ / || /^<!-- ci: / { flush(); in_section = 0; next }
        !in_section { next }
        /^    / { block = block blank substr($0, 5) "\n"; blank = ""; next }
        /^$/ { if (block != "") blank = blank "\n"; next }
        { flush() }
        END { flush() }' "$1"
}

# building_commands MARK: the install commands that follow BUILDING.md's
# mark MARK (doc_blocks), one a line, with their continuation lines joined.
building_commands() {
    doc_blocks BUILDING.md "$1" | tr '\0' '\n' | sed -e ':a' -e '/\\$/{N; s/\\\n */ /; ba' -e '}' |
        grep -E '^(apt-get|dpkg|arch=)' || true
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
        fail "$dangling"
    fi
    echo "every link of the documents in $2 leads to a file in it"
}

# run_install COMMANDS [VARIABLE=VALUE...]: runs install commands as
# written, with the environment given, holding the install lock (one
# install at a time on this machine, in any run). While .ci/step plans its one
# install for every check (CI_PLANNING), they run as written too, but
# apt-get only notes the packages that its install would install, in
# CI_PLAN: the one install installs them all, after one apt-get update.
# The plan holds the lock too: its dpkg --add-architecture runs, and apt
# refuses a run whose architectures change under it.
run_install() {
    local commands=$1
    shift
    if [[ -n ${CI_PLANNING:-} ]]; then
        # shellcheck disable=SC2016 # the function is the inner shell's
        flock "$ci_apt_lock" env "$@" CI_PLAN="$CI_PLAN" bash -euo pipefail -c '
            apt-get() {
                [[ $1 == install ]] || return 0
                local word
                for word in "${@:2}"; do
                    [[ $word == -* ]] || echo "$word" >>"$CI_PLAN"
                done
            }
            '"$commands"
    else
        flock "$ci_apt_lock" env "$@" bash -euo pipefail -c "$commands"
    fi
}

# apt_one_at_a_time COMMAND...: COMMAND, a shell that runs a document's
# lines as written, but with each apt, apt-get and dpkg in them taking this
# machine's install lock, as the checks' installs do: for that command
# alone, not while the rest builds. apt and apt-get keep the cache of
# what the package lists hold, as Debian does by default, in CI's cache:
# a system made for containers keeps none, and reading the lists of every
# architecture that the static builds added took 3 of each run's 4 to 7 s.
# apt makes it anew when the lists or the installed packages change.
apt_one_at_a_time() {
    (
        # shellcheck disable=SC2317,SC2329,SC2153 # the document's shell runs them, with CI_APT_LOCK and CI_APT_CACHE
        apt-get() { flock "$CI_APT_LOCK" apt-get -o Dir::Cache::pkgcache="$CI_APT_CACHE" "$@"; }
        # shellcheck disable=SC2317,SC2329
        apt() { flock "$CI_APT_LOCK" apt -o Dir::Cache::pkgcache="$CI_APT_CACHE" "$@"; }
        # shellcheck disable=SC2317,SC2329
        dpkg() { flock "$CI_APT_LOCK" dpkg "$@"; }
        export -f apt-get apt dpkg
        CI_APT_LOCK=$ci_apt_lock CI_APT_CACHE=$ci_cache/apt-pkgcache.bin "$@"
    )
}

# listing FOLDER: what FOLDER holds, itself too, each with its type and a
# link's target, one a line; nothing where FOLDER is gone. Two listings of
# a folder, before an install and after its removal, must be the same.
listing() {
    [[ ! -e $1 ]] || find "$1" -printf '%y %p %l\n' | sort
}
# fresh_usr_local FOLDER: FOLDER made as a fresh Debian's /usr/local, as
# base-files makes it: its folders, empty, and the link man to share/man.
fresh_usr_local() {
    local folder
    for folder in share/man bin games lib include sbin src etc; do
        mkdir -p "$1/$folder"
    done
    ln -s share/man "$1/man"
}

# Runs the section's install commands as the reader would, unless what they
# install is here already.
install_from_building() {
    local commands
    commands=$(building_commands "$1")
    if [[ -z $commands ]]; then
        fail "BUILDING.md has no install line after its line '<!-- ci: $1 -->'"
    fi
    local -a packages
    read -r -a packages <<<"$(sed -n 's/.*--no-install-recommends //p' <<<"$commands" | tr '\n' ' ')"
    if [[ -n $(missing_packages "${packages[@]}") ]]; then
        echo "+ $commands"
        run_install "$commands"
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
    [[ -n $name ]] || fail "$1/CPackConfig.cmake names no package: is the folder configured?"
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
        run_install "apt-get update && apt-get install -y --no-install-recommends $*"
    fi
}

# install_target TARGET: BUILDING.md's install lines for a static download,
# for TARGET, as a reader runs them, unless what they install is here: the
# packages that its apt-get line names, with target set.
install_target() {
    local commands
    commands=$(building_commands static)
    local -a packages
    read -r -a packages <<<"$(target=$1 bash -euo pipefail -c "echo $(sed -n 's/^apt-get install .*--no-install-recommends //p' <<<"$commands")")"
    ((${#packages[@]} > 0)) || fail "BUILDING.md's static install lines name no packages"
    if [[ -n $(missing_packages "${packages[@]}") ]]; then
        echo "+ target=$1; $commands"
        run_install "$commands" target="$1"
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
    local what="the $1 build without tests, in $2,"
    (cd "$2" && quietly "$what" cmake --preset "$1" -DBUILD_TESTING=OFF && quietly "$what" cmake --build --preset "$1" &&
        quietly "$what" cpack --preset "$1")
}
# build_download PRESET: PRESET's download in build/PRESET: its workflow,
# with its tests, warnings as errors.
build_download() {
    cmake --preset "$1" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
    logged "the $1 workflow (configure, build, tests, package)" cmake --workflow --preset "$1"
}
# run_download PRESET: the build folder of the run's one build of PRESET's
# download (.ci/step download, in CI_DOWNLOADS), which the checks that use
# it share; nothing where the run made none.
run_download() {
    local shared=${CI_DOWNLOADS:-}/$1.download/clone/build/$1
    if [[ -n ${CI_DOWNLOADS:-} && -d $shared ]]; then echo "$shared"; fi
}
# built_download PRESET [without-tests]: PRESET's download in build/PRESET:
# the run's one build of it, where the run made it; else built here, by its
# workflow, or without its tests.
built_download() {
    local shared
    shared=$(run_download "$1")
    if [[ -n $shared ]]; then
        mkdir -p build
        ln -s "$shared" "build/$1"
        echo "the $1 download: the run's build of it, in ${shared%/clone/*}"
    elif [[ ${2:-} == without-tests ]]; then
        pack_without_tests "$1" .
    else
        build_download "$1"
    fi
}
# same_from_archive PRESET: PRESET's download built again from git archive
# of HEAD, as a code-hosting site serves the sources, and without its tests
# (-DBUILD_TESTING=OFF), as release step 4 builds it, is the same bytes as
# its workflow's in the clone: BUILDING.md's rebuilding of a published
# download, the other way round. It builds with the umask 0077, where the
# workflow had the run's (0022): the modes that the packages give are their
# own.
same_from_archive() {
    local top=$work/archive-$1
    mkdir "$top"
    git archive --prefix=sources/ HEAD | tar -x -C "$top"
    (umask 0077 && pack_without_tests "$1" "$top/sources")
    same_download . "its workflow" "$top/sources" "git archive of HEAD, umask 0077, without tests" "$1"
}
# download_files FOLDER PRESET: the program, the package, its checksum
# file and its build record that PRESET's build folder in FOLDER holds.
download_files() {
    find -H "$1/build/$2" -maxdepth 1 -type f -name 'remove-chars*' -printf '%f\n' | LC_ALL=C sort
}
# same_download REFERENCE NAME FOLDER WHAT PRESET: the download of PRESET
# built in FOLDER (from WHAT) has the bytes of the one built in REFERENCE
# (NAME).
same_download() {
    local reference=$1 name=$2 folder=$3 what=$4 preset=$5 file first second
    if [[ $(download_files "$reference" "$preset") != "$(download_files "$folder" "$preset")" ]]; then
        diff <(download_files "$reference" "$preset") <(download_files "$folder" "$preset") || true
        fail "the $preset download from $what holds other files than $name's (above: < $name's, > from $what)"
    fi
    for file in $(download_files "$reference" "$preset"); do
        first=$reference/build/$preset/$file second=$folder/build/$preset/$file
        if ! cmp "$first" "$second"; then
            diffoscope "$first" "$second" || true
            fail "$file from $what differs from $name's"
        fi
        echo "$file from $what: $(stat -c %s "$second") bytes, sha256 $(sha256sum "$second" | cut -d' ' -f1), as $name's"
    done
}
# runs_current_tests AFTER LOG: README's test command in the current folder
# runs the current tests, AFTER what the caller did: with a wrong expected
# line planted, it fails (its output in LOG); the line is put back.
runs_current_tests() {
    sed -i 's/$/ planted/' tests/expected-line.txt
    git diff --quiet tests/expected-line.txt && fail "could not plant a wrong expected line"
    if cmake --workflow --preset default >"$2" 2>&1; then
        cat "$2"
        fail "$1, README's test command passed with a wrong expected line: it ran old tests or none"
    fi
    echo "$1, README's test command fails with a wrong expected line, as planted: $(grep -c 'Failed' "$2") failures"
    git checkout --quiet tests/expected-line.txt
}

# checks_as_readme_says MARK FOLDER FILE...: README.md's first command after
# its mark MARK, a sha256sum -c line, run as written in a folder that holds
# FILE... of FOLDER and their checksum file alone (the first FILE's, with
# .sha256 after its name); it must say OK of each FILE, and of nothing
# else.
checks_as_readme_says() {
    local mark=$1 folder=$2 file out expected=""
    shift 2
    local -a commands
    mapfile -d '' -t commands < <(doc_blocks README.md "$mark")
    ((${#commands[@]} > 0)) || fail "README.md has no command after its line '<!-- ci: $mark -->'"
    mkdir -p "$work/$mark"
    for file in "$@" "$1.sha256"; do
        cp "$folder/$file" "$work/$mark/"
    done
    for file in "$@"; do
        expected+="$file: OK"$'\n'
    done
    out=$(cd "$work/$mark" && bash -euo pipefail -c "${commands[0]}" 2>&1) || {
        echo "$out"
        fail "README.md's command after '<!-- ci: $mark -->', run as written beside $*, failed: ${commands[0]%$'\n'}"
    }
    [[ $out == "${expected%$'\n'}" ]] ||
        fail "README.md's command '${commands[0]%$'\n'}' printed '$out', where the files that it checks, $*, are each to be OK"
    echo "README.md's '${commands[0]%$'\n'}' says: ${out//$'\n'/, }"
}

# The static downloads' presets of this Debian release.
static_presets() {
    tools/linux-target --here | sed 's/.*/linux-&-static/'
}

# The program's line, as the tests have it, and the project's version.
expected_line=$(<tests/expected-line.txt)
[[ -n $expected_line ]] || fail "tests/expected-line.txt holds no line"
# in_range, numbered_after and release_targets: the targets of
# cmake/linux-targets for this release, as the lint tests read the table.
# shellcheck source=../tests/lint/targets.sh
source tests/lint/targets.sh
# project_version FOLDER: the version that FOLDER's CMakeLists.txt has.
project_version() {
    (cd "$1" && tools/version)
}
# shellcheck disable=SC2034 # for the checks that source this
version=$(project_version .)
export WINEDEBUG=-all

# installs_of_row: what the check's row of .ci/check-table has its
# install step install (its installs column, CI_INSTALLS): BUILDING.md's
# install lines by their marks, a target's or every target's static one,
# CI's own tools (ci:A+B) in one install, and the script's own installs
# function.
installs_of_row() {
    local item
    local -a tools=() more
    for item in ${CI_INSTALLS//,/ }; do
        case $item in
        - | own) ;;
        ci:*)
            item=${item#ci:}
            read -r -a more <<<"${item//+/ }"
            tools+=("${more[@]}")
            ;;
        target:*) install_target "${item#target:}" ;;
        targets) install_targets ;;
        *) install_from_building "$item" ;;
        esac
    done
    ((${#tools[@]} == 0)) || install_for_ci "${tools[@]}"
    [[ ,$CI_INSTALLS, != *,own,* ]] || installs "$@"
}

# ci_main install|check|download [ARGUMENT]: runs the check's install
# step, which installs what its row names (one install at a time on this
# machine), the check itself, or the build of the download that it and
# others use (its download function).
ci_main() {
    case ${1:-} in
    install) [[ -n ${CI_INSTALLS:-} ]] || fail "CI_INSTALLS is not set: .ci/step passes a check its row's installs"; installs_of_row "${@:2}" ;;
    check | download) "$@" ;;
    *) echo "usage: ${0##*/} install|check|download [ARGUMENT]; run the checks with .ci/run" >&2; exit 2 ;;
    esac
}

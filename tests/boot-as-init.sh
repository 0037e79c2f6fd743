#!/usr/bin/env bash
# A static Linux program as the whole user space of a system: /init in an
# initramfs that holds nothing else, on a distribution's own kernel, booted
# under qemu-system with the console on a serial port:
#   boot-as-init.sh PROGRAM KERNEL CONSOLE KERNEL-ARGS QEMU-SYSTEM [QEMU-OPTION...]
# CONSOLE is the kernel's name of that port (ttyS0, ttyAMA0, hvc0...), and
# KERNEL-ARGS more words for the kernel's command line, or - for none. The
# program must show its line on the console and wait; Enter typed there
# must end it with status 0, which the kernel reports as init's exit code
# when it stops. The kernel's own initramfs gives /dev/console.
set -euo pipefail
program=$1 kernel=$2 console=$3 kernel_args=${4#-}
shift 4
expected_line=${REMOVE_CHARS_EXPECTED_LINE:?is not set}
test_name="$(basename "$kernel") with $(basename "$program") as init"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# A failure shows what the console showed, and what qemu said, before why.
show_first() {
    [[ ! -s ${work:-}/console.log ]] || { echo "the console shows:"; tr -d '\r' <"$work/console.log"; }
    [[ ! -s ${work:-}/qemu.log ]] || { echo "qemu said:"; cat "$work/qemu.log"; }
}
# The console's lines, the program's among them. The kernel is quiet once
# init runs (loglevel=1: emergencies alone), so that none of its messages
# runs into the program's line. Before init, an early console may stop in
# the middle of a message of the kernel's, which then stands before the
# program's line on its line: a piece of a message that the console shows
# whole on an earlier line, cut where that line goes on (pseries's
# "#1 SMP Debian 6." of its version). Nothing else may stand there.
# console_after LINE: what the console shows after the program's line
# LINE, or status 1 where no console line is LINE so.
console_after() {
    tr -d '\r' <"$work/console.log" | awk -v line="$1" '
        function cut_piece(text,   i, at) {
            for (i = 1; i < NR; i++) {
                at = index(before[i], text)
                if (at > 0 && at + length(text) <= length(before[i])) return 1
            }
            return 0
        }
        !found && substr($0, length($0) - length(line) + 1) == line {
            piece = substr($0, 1, length($0) - length(line))
            if (piece == "" || cut_piece(piece)) { found = 1; next }
        }
        found { print; next }
        { before[NR] = $0 }
        END { exit !found }'
}
# arrived LINE: a line of the console ends in LINE.
arrived() { tr -d '\r' <"$work/console.log" | awk -v line="$1" 'substr($0, length($0) - length(line) + 1) == line { found = 1 } END { exit !found }'; }
ended() { ! kill -0 "$qemu" 2>/dev/null; }

work=$(mktemp -d "${TMPDIR:-/tmp}/remove-chars-boot.XXXXXX")
qemu=""
cleanup() {
    [[ -z $qemu ]] || { kill "$qemu" 2>/dev/null || true; wait "$qemu" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/root"
cp "$program" "$work/root/init"
(cd "$work/root" && echo init | cpio --quiet -o -H newc -R 0:0) >"$work/init.cpio"
mkfifo "$work/keys"
: >"$work/console.log"
"$@" -m 512 -display none -monitor none -serial stdio -no-reboot \
    -kernel "$kernel" -initrd "$work/init.cpio" -append "console=$console rdinit=/init panic=-1 quiet loglevel=1${kernel_args:+ $kernel_args}" \
    <"$work/keys" >"$work/console.log" 2>"$work/qemu.log" &
qemu=$!
# The keyboard of the console: held open for as long as the system runs.
exec 3>"$work/keys"

# Software emulation of a whole machine: a boot can take a minute. A qemu
# that has ended (a device or file it lacks) ends the wait at once; its
# message is in the console's log.
arrived_or_ended() { arrived "$expected_line" || ended; }
within 240 arrived_or_ended || fail "the line that tests/expected-line.txt expects, '$expected_line', did not come on the console in 240 s"
if ! arrived "$expected_line"; then
    wait "$qemu" && status=0 || status=$?
    qemu=""
    fail "qemu ended (status $status) before the line that tests/expected-line.txt expects, '$expected_line', came on the console"
fi
console_after "$expected_line" >/dev/null ||
    fail "the console line that ends in the line that tests/expected-line.txt expects, '$expected_line', has text before it that is no piece of an earlier message of the kernel's: '$(tr -d '\r' <"$work/console.log" | grep -F -m 1 -- "$expected_line")'"
sleep 1
! ended || fail "the program did not wait for a key"
grep -q "Attempted to kill init" "$work/console.log" && fail "init ended before a key was sent"
printf '\r' >&3
within 60 ended || fail "Enter on the console did not end the program"
wait "$qemu" || true
qemu=""
# The kernel's own report; qemu may repeat it.
exit_line=$(tr -d '\r' <"$work/console.log" | grep -o -m 1 'Attempted to kill init! exitcode=0x[0-9a-f]*' || true)
[[ $exit_line == "Attempted to kill init! exitcode=0x00000000" ]] || fail "init did not exit with status 0"
# The program wrote its line once, and nothing else: after it come only the
# echo of Enter (an empty line) and the kernel's messages, each after its
# time ("[    1.234567] ").
other=$(console_after "$expected_line" | grep -v -m 1 -E '^$|^\[ *[0-9]+\.[0-9]+\] ' || true)
[[ -z $other ]] || fail "the console shows after the line that tests/expected-line.txt expects, '$other': neither a message of the kernel nor the echo of Enter"
echo "$test_name: the line on $console, the wait ended by Enter, status 0"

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
# common.sh's fail, with what the console showed.
fail() {
    echo "$test_name: $*" >&2
    [[ ! -s ${work:-}/console.log ]] || { echo "the console shows:" >&2; tr -d '\r' <"$work/console.log" >&2; }
    exit 1
}
# shows LINE: a line of the console ends in LINE. A kernel may still be
# writing a message of its own, without its line end, when init starts.
shows() { tr -d '\r' <"$work/console.log" | awk -v line="$1" 'substr($0, length($0) - length(line) + 1) == line { found = 1 } END { exit !found }'; }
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
    -kernel "$kernel" -initrd "$work/init.cpio" -append "console=$console rdinit=/init panic=-1 quiet${kernel_args:+ $kernel_args}" \
    <"$work/keys" >"$work/console.log" 2>&1 &
qemu=$!
# The keyboard of the console: held open for as long as the system runs.
exec 3>"$work/keys"

# Software emulation of a whole machine: a boot can take a minute. A qemu
# that has ended (a device or file it lacks) ends the wait at once; its
# message is in the console's log.
shown_or_ended() { shows "$expected_line" || ended; }
within 240 shown_or_ended || fail "the line that tests/expected-line.txt expects, '$expected_line', did not come on the console in 240 s"
if ! shows "$expected_line"; then
    wait "$qemu" && status=0 || status=$?
    qemu=""
    fail "qemu ended (status $status) before the line that tests/expected-line.txt expects, '$expected_line', came on the console"
fi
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
echo "$test_name: the line on $console, the wait ended by Enter, status 0"

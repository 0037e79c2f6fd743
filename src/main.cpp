// The C header, not <cstdio>: with mingw-w64, libstdc++'s <cstdio> forces
// mingw's own C99 printf into the program, where the system's printf in
// msvcrt.dll does the job (the Windows build turns mingw's off).
#include <stdio.h> // NOLINT(modernize-deprecated-headers)

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
// C's header too: the static Linux downloads are built by musl's gcc
// wrapper, with musl's C headers and no C++ library.
#include <errno.h> // NOLINT(modernize-deprecated-headers)
#include <poll.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers)
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

#include "remove_chars.h"

namespace {

#ifdef _WIN32
// Waits for one character of standard input; end of input or a read error
// ends the wait too. A console with line input hands over a whole line at
// once, typed up to Enter, and what the program left of it would go to the
// next reader, the command prompt, which would run it: so there the whole
// line is taken, and only that line. The C library reads 4 KiB at a time,
// and a console line can be longer.
void wait_for_user()
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode) == 0) {
        (void)getchar();
        return;
    }
    if ((mode & ENABLE_LINE_INPUT) == 0) {
        // Keys one at a time, Enter as a carriage return alone: text mode
        // would wait for the next key to see whether a line feed follows.
        (void)_setmode(_fileno(stdin), _O_BINARY);
        (void)getchar();
        return;
    }
    // A line ends in Enter, a line feed after text mode, or in Ctrl+Z.
    int c = getchar();
    while (c != '\n' && c != EOF) {
        c = getchar();
    }
}
#else
// Waits until standard input can be read: for a parent that left its open
// file non-blocking, which the program shares and so leaves as it is, and
// for a terminal whose reads return at once with nothing.
void wait_for_input()
{
    pollfd in{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    (void)poll(&in, 1, -1);
}

// Whether `c` ends a line as a person typed it. Enter is a carriage return,
// which the terminal turns into a line feed, but which stays as it came
// while a shell's line editor had the terminal, with the translation off:
// lines typed ahead or pasted with the command. By lines, the line ends of
// stty eol and eol2 end a line too, and Ctrl+D after text, which stays a
// byte of its own when it came while the editor had the terminal.
bool ends_line(char c, const termios &mode)
{
    if (c == '\n' || c == '\r') {
        return true;
    }
    if ((mode.c_lflag & ICANON) == 0) {
        return false;
    }
    const auto is = [c](cc_t end) { return end != _POSIX_VDISABLE && static_cast<cc_t>(c) == end; };
#ifdef VEOL2
    const bool eol2 = is(mode.c_cc[VEOL2]);
#else
    const bool eol2 = false;
#endif
    return is(mode.c_cc[VEOL]) || eol2 || is(mode.c_cc[VEOF]);
}

// One byte of standard input, into `c`: where standard input is
// non-blocking, once it has arrived.
ssize_t read_byte(char &c)
{
    ssize_t got = read(STDIN_FILENO, &c, 1);
    while (got < 0 && errno == EAGAIN) {
        wait_for_input();
        got = read(STDIN_FILENO, &c, 1);
    }
    return got;
}

// A terminal: the first byte to arrive, then those that the terminal held
// with it, one at a time, up to the first line end. By lines, the first
// read returns once a line has come; lines typed while the terminal was by
// lines come one a read, but those that came while it was by keys (typed
// ahead at a shell's prompt) come in one piece, and so does a paste, so
// the line end is looked for in the bytes. A line ended by Ctrl+D after
// text has no line end: the bytes held bound it, since the terminal drops
// the Ctrl+D, and a read of one byte may run on past it into the next line,
// if one is held. By keys, that is one key with the bytes that came with
// it (an arrow key's several). A read of one byte returns once it has
// arrived, whatever VMIN asks for; with VMIN 0 it would return at once
// with nothing, so the wait comes first.
void take_line(const termios &mode)
{
    if ((mode.c_lflag & ICANON) == 0 && mode.c_cc[VMIN] == 0) {
        wait_for_input();
    }
    char c = 0;
    if (read_byte(c) != 1) {
        return;
    }
    int held = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &held) != 0) {
        held = 0;
    }
    for (; held > 0 && !ends_line(c, mode); --held) {
        if (read_byte(c) != 1) {
            return;
        }
    }
}

// On a terminal that is not its controlling terminal (started in a session
// of its own, as `su -c` starts a command), neither Ctrl+C nor the hang-up's
// SIGHUP reaches the program, and once the program that started it has
// gone it would wait on, taking keys typed there for the shell. So there,
// on Linux, its parent's end ends it with SIGHUP, as a hang-up would.
void end_with_parent()
{
#ifdef __linux__
    if (tcgetsid(STDIN_FILENO) != -1) {
        return;
    }
    const pid_t parent = getppid();
    (void)prctl(PR_SET_PDEATHSIG, SIGHUP);
    // Gone already, before the request.
    if (getppid() != parent) {
        (void)raise(SIGHUP);
    }
#endif
}

// Waits for one character of standard input; end of input or a read error
// ends the wait too. A terminal gives a whole line at once, typed up to
// its end, and what the program left of it would go to the next reader,
// the shell, which would run it. So there the whole line is taken and
// dropped, and only that line: lines typed ahead after it stay for the
// shell.
void wait_for_user()
{
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) != 0) {
        int c = getchar();
        while (c == EOF && ferror(stdin) != 0 && errno == EAGAIN) {
            clearerr(stdin);
            wait_for_input();
            c = getchar();
        }
        return;
    }
    end_with_parent();
    take_line(mode);
}
#endif

} // namespace

// The command line and the environment are accepted and ignored.
int main(int /*argc*/, char * /*argv*/[], char * /*envp*/[])
{
    const char p[] = "prva";
    const char d[] = "druag";
    char n[10];
    // The result is never longer than `p`, so `n` needs at least its size.
    static_assert(sizeof n >= sizeof p, "n cannot hold the result for p");

    remove_chars(p, d, n);

    // Flush before waiting so the line is out whatever stdout is; a line
    // that could not be written in full is an error, not a success. Some C
    // libraries (msvcrt.dll) report a failed write only in the stream's
    // error indicator, so it is checked too.
    const bool written = printf("Nova niska je : %s\n", n) >= 0 && fflush(stdout) == 0 && ferror(stdout) == 0;
    if (!written) {
        (void)fputs("remove-chars: greska pri ispisu na standardni izlaz\n", stderr);
        return 1;
    }

    wait_for_user();
    return 0;
}

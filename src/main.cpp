// The C header, not <cstdio>: with mingw-w64, libstdc++'s <cstdio> forces
// mingw's own C99 printf into the program, where the system's printf in
// msvcrt.dll does the job (the Windows build turns mingw's off).
#include <stdio.h> // NOLINT(modernize-deprecated-headers)

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "remove_chars.h"

namespace {

// Waits for one character of standard input; end of input or a read error
// ends the wait too. A terminal or console hands over a whole line at once,
// typed up to Enter, and what the program left of it would go to the next
// reader, the shell, which would run it as a command. So there the whole
// line is taken and dropped, and only that line: lines typed ahead after it
// stay for the shell.
void wait_for_key()
{
#ifdef _WIN32
    // A console line always ends in Enter (a line feed, after the C
    // library's text mode), so reading on to it never waits again. The
    // library reads 4 KiB at a time, and a console line can be longer.
    int c = getchar();
    if (_isatty(_fileno(stdin)) != 0) {
        while (c != '\n' && c != EOF) {
            c = getchar();
        }
    }
#else
    if (isatty(STDIN_FILENO) == 0) {
        (void)getchar();
        return;
    }
    // The C library reads a terminal 1 KiB at a time, and a Linux terminal
    // line holds up to 4,095 characters and its line end. One read takes in
    // at most one line: a line ended by Ctrl+D rather than Enter has no line
    // end, and comes short of a full buffer, so the loop never waits again.
    char line[4096];
    ssize_t got = read(STDIN_FILENO, line, sizeof line);
    while (got == static_cast<ssize_t>(sizeof line) && line[sizeof line - 1] != '\n') {
        got = read(STDIN_FILENO, line, sizeof line);
    }
#endif
}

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

    wait_for_key();
    return 0;
}

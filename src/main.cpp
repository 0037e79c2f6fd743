// The C header, not <cstdio>: with mingw-w64, libstdc++'s <cstdio> forces
// mingw's own C99 printf into the program, where the system's printf in
// msvcrt.dll does the job (the Windows build turns mingw's off).
#include <stdio.h> // NOLINT(modernize-deprecated-headers)

#include "remove_chars.h"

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

    // Wait for one character; end of input or a read error ends the wait too.
    (void)getchar();
    return 0;
}

#include <cstdio>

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
    // that could not be written in full is an error, not a success.
    if (std::printf("Nova niska je : %s\n", n) < 0 || std::fflush(stdout) != 0) {
        (void)std::fputs("remove-chars: greska pri ispisu na standardni izlaz\n", stderr);
        return 1;
    }

    // Wait for one character; end of input or a read error ends the wait too.
    (void)std::getchar();
    return 0;
}

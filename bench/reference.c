/* The floor for the program's run: the same I/O and nothing else. On a
   terminal the whole line typed up to Enter is taken, as the program takes
   it; elsewhere one character. */
#include <stdio.h>
#include <unistd.h>

int main(void)
{
    printf("Nova niska je : %s\n", "pv");
    fflush(stdout);
    if (isatty(STDIN_FILENO)) {
        char line[4096];
        ssize_t got = read(STDIN_FILENO, line, sizeof line);
        while (got == (ssize_t)sizeof line && line[sizeof line - 1] != '\n') {
            got = read(STDIN_FILENO, line, sizeof line);
        }
    } else {
        getchar();
    }
    return 0;
}

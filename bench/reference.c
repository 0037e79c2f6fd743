/* The floor for the program's run: the same I/O and nothing else. On a
   terminal by lines the whole line typed up to its end is taken, on one by
   keys one key and the bytes that came with it, as the program takes them;
   elsewhere one character. Where standard input is non-blocking, or a
   terminal read would return at once with nothing, it waits with poll
   first. The line is tests/expected-line.txt's: bench/run gives its label,
   tests/expected-label.txt's, as LABEL and what follows as RESULT, printed
   as the program prints it. */
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

static void wait_for_input(void)
{
    struct pollfd in = {STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, -1);
}

static ssize_t read_some(char *line, size_t size)
{
    ssize_t got = read(STDIN_FILENO, line, size);
    while (got < 0 && errno == EAGAIN) {
        wait_for_input();
        got = read(STDIN_FILENO, line, size);
    }
    return got;
}

int main(void)
{
    struct termios mode;
    printf(LABEL "%s\n", RESULT);
    fflush(stdout);
    if (tcgetattr(STDIN_FILENO, &mode) != 0) {
        int c = getchar();
        while (c == EOF && ferror(stdin) && errno == EAGAIN) {
            clearerr(stdin);
            wait_for_input();
            c = getchar();
        }
        return 0;
    }
    int by_lines = (mode.c_lflag & ICANON) != 0;
    if (!by_lines && mode.c_cc[VMIN] == 0) {
        wait_for_input();
    }
    char line[4096];
    if (!by_lines) {
        int more = 0;
        if (read_some(line, 1) == 1 && ioctl(STDIN_FILENO, FIONREAD, &more) == 0 && more > 0) {
            read_some(line, (size_t)more < sizeof line ? (size_t)more : sizeof line);
        }
        return 0;
    }
    /* One byte at a time up to the line's end, the bytes held bounding it. */
    int held = 0;
    if (read_some(line, 1) != 1 || ioctl(STDIN_FILENO, FIONREAD, &held) != 0) {
        return 0;
    }
    for (; held > 0 && line[0] != '\n' && line[0] != (char)mode.c_cc[VEOL] && line[0] != (char)mode.c_cc[VEOL2];
         --held) {
        if (read_some(line, 1) != 1) {
            return 0;
        }
    }
    return 0;
}

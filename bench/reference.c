/* The floor for the program's run: the same I/O and nothing else. On a
   terminal the first byte, then those held with it up to a line end (CR,
   LF, and by lines VEOL, VEOL2 and VEOF), as the program takes them; on
   Linux, on a terminal that is not the controlling one, SIGHUP once the
   parent has gone; elsewhere one character. Where standard input is
   non-blocking, or a terminal read would return at once with nothing, it
   waits with poll first. The line is tests/expected-line.txt's: bench/run
   gives its label, tests/expected-label.txt's, as LABEL and what follows
   as RESULT, printed as the program prints it. */
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

static void wait_for_input(void)
{
    struct pollfd in = {STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, -1);
}

static ssize_t read_byte(char *c)
{
    ssize_t got = read(STDIN_FILENO, c, 1);
    while (got < 0 && errno == EAGAIN) {
        wait_for_input();
        got = read(STDIN_FILENO, c, 1);
    }
    return got;
}

static int ends_line(char c, const struct termios *mode)
{
    if (c == '\n' || c == '\r') {
        return 1;
    }
    return (mode->c_lflag & ICANON) != 0 &&
           ((mode->c_cc[VEOL] != _POSIX_VDISABLE && c == (char)mode->c_cc[VEOL]) ||
            (mode->c_cc[VEOL2] != _POSIX_VDISABLE && c == (char)mode->c_cc[VEOL2]) ||
            (mode->c_cc[VEOF] != _POSIX_VDISABLE && c == (char)mode->c_cc[VEOF]));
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
#ifdef __linux__
    if (tcgetsid(STDIN_FILENO) == -1) {
        pid_t parent = getppid();
        prctl(PR_SET_PDEATHSIG, SIGHUP);
        if (getppid() != parent) {
            raise(SIGHUP);
        }
    }
#endif
    if ((mode.c_lflag & ICANON) == 0 && mode.c_cc[VMIN] == 0) {
        wait_for_input();
    }
    char c = 0;
    int held = 0;
    if (read_byte(&c) != 1 || ioctl(STDIN_FILENO, FIONREAD, &held) != 0) {
        return 0;
    }
    for (; held > 0 && !ends_line(c, &mode); --held) {
        if (read_byte(&c) != 1) {
            return 0;
        }
    }
    return 0;
}

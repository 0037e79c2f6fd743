/* Every input up to a bound, for Eva: source and reject of any bytes and
   of any length up to BOUND, and out with room for the longest result.
   What a volatile object holds is unknown to Eva: any value. */
#include "remove_chars.h"

#define BOUND 65536

static char source[BOUND + 1];
static char reject[BOUND + 1];
static char out[BOUND + 1];
static volatile char any_byte;
static volatile unsigned any_number;

/* Any bytes, NULs among them, and a NUL at the end at the latest. */
static void fill(char *s)
{
    for (unsigned i = 0; i < BOUND; i++) {
        s[i] = any_byte;
    }
    s[any_number % (BOUND + 1)] = '\0';
    s[BOUND] = '\0';
}

int main(void)
{
    fill(source);
    fill(reject);
    remove_chars(source, reject, out);
    return 0;
}

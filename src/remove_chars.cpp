#include "remove_chars.h"

void remove_chars(const char *source, const char *reject, char *out)
{
    const char *const reject_start = reject;
    for (; *source != '\0'; ++source) {
        const char *scan = reject_start;
        while (*scan != '\0' && *scan != *source) {
            ++scan;
        }
        // The scan reached the end of `reject`: the character is kept.
        if (*scan == '\0') {
            *out = *source;
            ++out;
        }
    }
    *out = '\0';
}

#ifndef REMOVE_CHARS_H
#define REMOVE_CHARS_H

// Writes to `out` the characters of `source` that occur nowhere in `reject`,
// in their order, and ends `out` with a NUL. All three are NUL-terminated
// byte strings; characters match when their 8-bit values are equal. `out`
// must have room for the length of `source` plus the terminator: the
// result is never longer than `source`, and the size is not checked here.
void remove_chars(const char *source, const char *reject, char *out);

#endif

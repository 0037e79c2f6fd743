#ifndef REMOVE_CHARS_H
#define REMOVE_CHARS_H

// Writes to `out` the characters of `source` that occur nowhere in `reject`,
// in their order, and ends `out` with a NUL. All three are NUL-terminated
// byte strings; characters match when their 8-bit values are equal. `out`
// must have room for the length of `source` plus the terminator: the
// result is never longer than `source`, and the size is not checked here.
//
// The contract below says the same exactly, in ACSL, and tools/prove has
// Frama-C prove that the routine keeps it for every input.

/*@ axiomatic Length {
      // The length of the string at s: where its first NUL is; negative
      // where it has none.
      logic integer length{L}(char *s) reads s[0 ..];
      axiom length_at_nul{L}: \forall char *s; 0 <= length(s) ==> s[length(s)] == '\0';
      axiom length_before_nul{L}: \forall char *s, integer k; 0 <= k < length(s) ==> s[k] != '\0';
      axiom length_up_to_nul{L}: \forall char *s, integer n; 0 <= n && s[n] == '\0' ==> 0 <= length(s) <= n;
    }

    // A NUL-terminated string that can be read, its NUL too.
    predicate string{L}(char *s) = 0 <= length(s) && \valid_read(s + (0 .. length(s)));

    // c is one of the characters of the string r (its NUL is not).
    predicate occurs{L}(char c, char *r) = \exists integer k; 0 <= k < length(r) && r[k] == c;

    axiomatic Kept {
      // How many of the first n characters of s occur nowhere in r.
      logic integer kept{L}(char *s, char *r, integer n) reads s[0 .. n - 1], r[0 ..];
      axiom kept_none{L}: \forall char *s, *r; kept(s, r, 0) == 0;
      axiom kept_dropped{L}: \forall char *s, *r, integer n;
        0 <= n && occurs(s[n], r) ==> kept(s, r, n + 1) == kept(s, r, n);
      axiom kept_kept{L}: \forall char *s, *r, integer n;
        0 <= n && !occurs(s[n], r) ==> kept(s, r, n + 1) == kept(s, r, n) + 1;
    }
*/

/*@ requires strings: string(source) && string(reject);
    requires room: \valid(out + (0 .. length(source)));
    requires apart: \separated(out + (0 .. length(source)), source + (0 .. length(source)),
                               reject + (0 .. length(reject)));
    assigns out[0 .. length(source)];
    // Each character of source that occurs nowhere in reject is in out, at
    // the place that the count of such characters before it gives, ...
    ensures kept_in_order: \forall integer i; 0 <= i < \old(length(source)) && !\old(occurs(source[i], reject)) ==>
      out[\old(kept(source, reject, i))] == \old(source[i]);
    // ... out is a string of as many characters as source keeps, which are
    // at most as many as source has, ...
    ensures ends: string(out) && length(out) == \old(kept(source, reject, length(source))) <= \old(length(source));
    // ... and past its NUL, out is as it was.
    ensures rest_as_it_was: \forall integer k;
      \old(kept(source, reject, length(source))) < k <= \old(length(source)) ==> out[k] == \old(out[k]);
*/
void remove_chars(const char *source, const char *reject, char *out);

#endif

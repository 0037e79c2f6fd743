#include "remove_chars.h"

void remove_chars(const char *source, const char *reject, char *out)
{
    const char *const reject_start = reject;
    // What the loop keeps true, for the proof: i characters of the source
    // are done; out has moved on by as many as they keep, and holds those,
    // in their place and none of them a NUL, and is as it was after them;
    // the strings are as they were.
    /*@ loop invariant done: \exists integer i; 0 <= i <= \at(length(source), Pre) && source == \at(source, Pre) + i;
        loop invariant out_moved: \let i = source - \at(source, Pre);
          out == \at(out, Pre) + \at(kept(source, reject, i), Pre);
        loop invariant no_longer: \let i = source - \at(source, Pre); 0 <= \at(kept(source, reject, i), Pre) <= i;
        loop invariant kept_in_order: \forall integer k;
          0 <= k < source - \at(source, Pre) && !\at(occurs(source[k], reject), Pre) ==>
            \at(out, Pre)[\at(kept(source, reject, k), Pre)] == \at(source[k], Pre);
        loop invariant kept_before: \let i = source - \at(source, Pre); \forall integer k;
          0 <= k < i && !\at(occurs(source[k], reject), Pre) ==>
            \at(kept(source, reject, k), Pre) < \at(kept(source, reject, i), Pre);
        loop invariant no_nul: \let i = source - \at(source, Pre); \forall integer j;
          0 <= j < \at(kept(source, reject, i), Pre) ==> \at(out, Pre)[j] != '\0';
        loop invariant rest_as_it_was: \let i = source - \at(source, Pre); \forall integer j;
          \at(kept(source, reject, i), Pre) <= j <= \at(length(source), Pre) ==> \at(out, Pre)[j] == \at(out[j], Pre);
        loop invariant source_as_it_was: \forall integer k;
          0 <= k <= \at(length(source), Pre) ==> \at(source, Pre)[k] == \at(source[k], Pre);
        loop invariant reject_as_it_was: \forall integer k;
          0 <= k <= \at(length(reject), Pre) ==> reject[k] == \at(reject[k], Pre);
        loop assigns source, out, \at(out, Pre)[0 .. \at(length(source), Pre) - 1];
        loop variant \at(length(source), Pre) - (source - \at(source, Pre));
    */
    for (; *source != '\0'; ++source) {
        const char *scan = reject_start;
        /*@ loop invariant scanned: \exists integer k; 0 <= k <= \at(length(reject), Pre) && scan == reject + k;
            loop invariant not_yet: \forall integer k; 0 <= k < scan - reject ==> reject[k] != *source;
            loop assigns scan;
            loop variant \at(length(reject), Pre) - (scan - reject);
        */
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

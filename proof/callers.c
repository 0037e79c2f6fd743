/* What a caller relies on, for strings of any length and at every
   position: WP proves each assert from the contract of src/remove_chars.h
   alone (this file has no routine, only its contract). The asserts say in
   their own words what the contract's ensures say, so that a clause
   weakened there (bounded to a prefix or to short strings, or true of some
   inputs only) leaves one of them unproven. */
#include "remove_chars.h"

/*@ requires strings: string(source) && string(reject);
    requires room: \valid(out + (0 .. length(source)));
    requires apart: \separated(out + (0 .. length(source)), source + (0 .. length(source)),
                               reject + (0 .. length(reject)));
    assigns out[0 .. length(source)];
*/
void any_call(const char *source, const char *reject, char *out)
{
    remove_chars(source, reject, out);
    /*@ assert each_kept_character_in_its_place: \forall integer i; 0 <= i < \at(length(source), Pre) ==>
          !\at(occurs(source[i], reject), Pre) ==> out[\at(kept(source, reject, i), Pre)] == \at(source[i], Pre); */
    /*@ assert as_many_as_kept: string(out) && length(out) == \at(kept(source, reject, length(source)), Pre); */
    /*@ assert no_longer_than_source: length(out) <= \at(length(source), Pre); */
    /*@ assert rest_untouched: \forall integer k; \at(kept(source, reject, length(source)), Pre) < k <= \at(length(source), Pre) ==>
          out[k] == \at(out[k], Pre); */
}

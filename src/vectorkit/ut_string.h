#pragma once
// String utilities of the vector chart kit: zero-terminated 8-bit strings. No function checks its
// pointers or the room in a destination: the caller guarantees it, as each function says.

#include "runtime/types.h"

// Copies src and its terminator. Returns dst.
char* ut_strcpy(char* dst, const char* src);
// Copies at most n characters of src and a terminating zero (at most n + 1 bytes, no padding);
// nothing when n <= 0. Returns dst.
char* ut_strncpy(char* dst, const char* src, S32 n);
// Appends src and its terminator at dst's terminator: unbounded, the caller sizes dst for both.
char* ut_strcat(char* dst, const char* src);
// Appends at most n characters of src and a terminator (dst needs its text, n and one more byte);
// nothing when n <= 0. Returns dst.
char* ut_strncat(char* dst, const char* src, S32 n);
S32 ut_strlen(const char* s);
// Byte by byte, bytes taken as signed: the difference of the first unequal pair, 0 when both end
// together.
S32 ut_strcmp(const char* a, const char* b);
// As ut_strcmp with "A" to "Z" (only those) folded to lower case.
S32 ut_stricmp(const char* a, const char* b);
// As ut_stricmp over at most n pairs; 0 when n <= 0.
S32 ut_strnicmp(const char* a, const char* b, S32 n);
// The digits of value and a terminator: base 10 signed ("-" and the magnitude), bases 2 and 16
// unsigned (lower-case hexadecimal), no leading zeros. Returns buffer; null, buffer untouched, for
// any other base. Needs 12 bytes for base 10, 9 for 16, 33 for 2.
char* ut_itoa(S32 value, char* buffer, S32 base);
// Copies format up to its directive "%" fill width-digit "." decimals-digit, then the value with
// that many decimals (halves rounded away from zero), right-aligned to the width with the fill in
// front of the sign; the rest of the format is dropped. Returns the length of the buffer's text, or
// 0 (the buffer holds the copied prefix and possibly a sign) for a format without a directive, a
// malformed directive, or a value that is not finite.
S32 ut_sprintf(char* buffer, const char* format, double value);

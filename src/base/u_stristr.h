#pragma once
// Case-insensitive search of a term in a name, as the waypoint manager's name search matches, and
// the case-insensitive comparisons its lists sort by.

#include "runtime/types.h"

// The first occurrence of an 8-bit term in an 8-bit text: the term's first character as the C
// library's upper or lower case, the others equal but for bit 0x20; null when none. An empty term
// is found at the start.
char* stristr(const char* pText, const char* pTerm);
// The same on dual-width text (the language decides): the text itself for an empty term or one
// longer than 12 bytes; in 8-bit languages stristr.
char* U_WSTRING_pw_stristr(const char* pText, const char* pTerm);
// As U_WSTRING_pw_stristr with the width given. Wide characters below 256 compare folded to lower
// case, the others as they are.
char* U_WSTRING_pw_stristrEX(const char* pText, const char* pTerm, BOOLEAN bWide);
// Byte-wise comparisons with A to Z taken as a to z: 1, -1 at the first difference, 0 when equal.
// The counted form compares at most u32Length characters, but always the first.
S32 T_NAV_EDIT_s32StrcmpIgnoreCase(const char* s1, const char* s2);
S32 T_NAV_EDIT_s32StrncmpIgnoreCase(const char* s1, const char* s2, U32 u32Length);

#pragma once
// Case-insensitive search of a term in a name, as the waypoint manager's name search matches.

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

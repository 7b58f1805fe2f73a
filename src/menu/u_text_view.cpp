/*
 * Builds each text table from one English pair: the plain string fills entries 0 to 21 and the
 * two-byte form 22 to 26. In the two-byte form a zero byte precedes each character, so byte-string
 * functions such as strlen see length 0. The written final \0 and the literal's own terminator
 * together make the two-byte end. A digit 0 to 7 straight after \0 would join the octal escape.
 */
#include "menu/u_text_view.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const Views[NUMBER_OF_LANGUAGES] = TEXT27("Views", "\0V\0i\0e\0w\0s\0");
const char* const Hidden[NUMBER_OF_LANGUAGES] = TEXT27("Hidden", "\0H\0i\0d\0d\0e\0n\0");
const char* const Visible[NUMBER_OF_LANGUAGES] = TEXT27("Visible", "\0V\0i\0s\0i\0b\0l\0e\0");
const char* const Active_Pane[NUMBER_OF_LANGUAGES] =
    TEXT27("Active Pane", "\0A\0c\0t\0i\0v\0e\0 \0P\0a\0n\0e\0");
const char* const Split_Position[NUMBER_OF_LANGUAGES] =
    TEXT27("Split Position", "\0S\0p\0l\0i\0t\0 \0P\0o\0s\0i\0t\0i\0o\0n\0");
const char* const Left[NUMBER_OF_LANGUAGES] = TEXT27("Left", "\0L\0e\0f\0t\0");
const char* const Right[NUMBER_OF_LANGUAGES] = TEXT27("Right", "\0R\0i\0g\0h\0t\0");
const char* const Upper[NUMBER_OF_LANGUAGES] = TEXT27("Upper", "\0U\0p\0p\0e\0r\0");
const char* const Lower[NUMBER_OF_LANGUAGES] = TEXT27("Lower", "\0L\0o\0w\0e\0r\0");

#pragma once
// The system's two 8-bit text codings and the glyph-code table between them and Unicode.
//
// Coding 0 (code set 1, most languages) is Windows-1254: Windows-1252 with the Turkish letters
// in place of the Icelandic ones; Ž and ž keep their Windows-1252 places 0x8E and 0x9E.
// Coding 1 (code set 2: Croatian, Russian, Bulgarian) is Windows-1251 with the Croatian letters
// in place of Serbian and Macedonian ones (Đ 0x80, đ 0x90, Š 0x8A, š 0x9A, Č 0x8C, č 0x9C,
// Ć 0x8D, ć 0x9D, Ž 0x8E, ž 0x9E) and the ordinal sign º, which the texts use as the degree sign,
// at 0xBA. Both keep ASCII as it is.

#include "runtime/types.h"

typedef U16 UCHAR16;

enum FONT_SET : U32 {
    FONT_SET_1 = 0,
    FONT_SET_2 = 1,
    FONT_SET_3 = 2,
    FONT_SET_4 = 3,
};

// Code set of each language number.
extern const FONT_SET g_eFontSet[27];

struct UNICODE_MAP {
    UCHAR16 uniValue;
    U8 charMap[2];  // the code in code set 1 and in code set 2; 0 = no glyph
};

// Every printable character of the two codings, sorted by uniValue.
extern const UNICODE_MAP* const Unicode_Table_Hex;
extern const U32 Unicode_Table_Hex_Count;

// The Unicode value of an 8-bit code in coding 0 or 1; 0 when the code carries no character.
UCHAR16 U_UNICODE_u16CodeToUnicode(U8 u8Code, U32 u32Coding);

// Device codes to 16-bit characters; nMaxLen counts characters including the terminator.
void U_UNICODE_vFromZvl(UCHAR16* uStr, const char* zvlStr, S32 nMaxLen, U32 u32Language);
// 16-bit characters to device codes; nMaxLen counts bytes including the terminator. "U-ERR"
// when nothing could be converted.
void U_UNICODE_vToZvl(char* zvlStr, const UCHAR16* uStr, S32 nMaxLen, U32 u32Language);

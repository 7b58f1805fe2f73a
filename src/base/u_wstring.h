#pragma once
// Dual-width texts: 8-bit texts ending in one zero byte (narrow) while a Latin, Cyrillic or
// Greek language is selected, 2-byte big-endian characters ending in two zero bytes (wide) while
// one of the languages 22 to 26 is. Wide lengths and limits count bytes. Functions with
// bForceUnicode work on wide texts when it is set, whatever the language; the others follow
// the language alone. A limit of 0 means none.

#include "runtime/types.h"

// Language numbers the text code branches on.
enum LANGUAGE_ID : U32 {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_CROATIAN = 15,
    LANGUAGE_RUSSIAN = 16,
    LANGUAGE_BULGARIAN = 17,
    LANGUAGE_TURKISH = 21,
    LANGUAGE_JAPANESE = 22,
    LANGUAGE_KOREAN = 23,
    LANGUAGE_CHINESE_SIMPLIFIED = 24,
    LANGUAGE_CHINESE_TRADITIONAL = 25,
    LANGUAGE_ENGLISH_UNICODE = 26,
};

// Reads the language from "SLNG"; the menu task calls it at its start and on every change.
void U_WSTRING_vUpdateCurrentLanguage(void);
BOOLEAN U_WSTRING_bIsUnicodeLanguage(void);

U32 U_WSTRING_u32w_strlen(const char* pUniStr, BOOLEAN bForceUnicode);
// Always leaves the destination terminated within the limit.
void U_WSTRING_vw_strncpy(char* pDest, const char* pSource, U32 u32MaxLen, BOOLEAN bForceUnicode);
// The limit applies to the appended bytes; the terminator follows them.
void U_WSTRING_vw_strncat(char* pDest, const char* pSource, U32 u32MaxLen, BOOLEAN bForceUnicode);
S32 U_WSTRING_s32w_strncmp(const char* pSource1, const char* pSource2, U32 u32MaxLen);
// sChar is a 16-bit character in wide mode.
char* U_WSTRING_pw_strchr(const char* pSource, S32 sChar);
char* U_WSTRING_pw_strstr(const char* pS1, const char* pS2);
// Narrow to wide. The source is read up to its first zero byte and no further; when those
// bytes form whole characters and the first looks wide (katakana, full-width forms, marker
// characters), they are copied as they are. A wide text whose first character is below 0x100
// starts with a zero byte, so it reads as an empty narrow one.
void U_WSTRING_vAscii2Unicode(char* pUnicode, const char* pASCII, U32 u32MaxLen, BOOLEAN bForceUnicode);
// Wide to narrow; a source that does not look wide is copied as it is.
void U_WSTRING_vUnicode2Ascii(char* pASCII, const char* pUnicode, U32 u32MaxLen, BOOLEAN bForceUnicode);
// Appends as U_WSTRING_vAscii2Unicode converts.
void U_WSTRING_vAscii2UnicodeCat(char* pUnicode, const char* pASCII, U32 u32MaxLen);
// Replaces the "#" placeholders of a wide template by the wide argument texts, in order.
void U_WSTRING_vReplaceCrossHatchWithWString(const char* pUnicodeIn, char* pUnicodeOut,
                                             const char* const* pArgStrings, int nArgCount,
                                             BOOLEAN bFixedWidth, BOOLEAN bBraceBracketed);
// The same with narrow arguments: at most ten, each cut to 15 characters.
void U_WSTRING_vReplaceCrossHatchWithNString(const char* pUnicodeIn, char* pUnicodeOut,
                                             const char* const* pArgStrings, int nArgCount,
                                             BOOLEAN bFixedWidth, BOOLEAN bBraceBracketed);
// Widens a narrow text in place; the buffer must hold twice the text and two bytes. A text
// that already looks wide stays as it is (a narrow text only when its bytes form whole
// characters).
void U_WSTRING_vReplaceNarrowWithWide(char* pString);
// The same for a text field of u32FieldSize bytes that need not be terminated: a narrow text
// keeps the characters that fit as wide ones (u32FieldSize / 2), terminated when there is room.
void U_WSTRING_vReplaceNarrowWithWideInField(char* pField, U32 u32FieldSize);
BOOLEAN U_WSTRING_bIsStringNull(const char* pString);
BOOLEAN U_WSTRING_bIsCharEqual(U16 u16Unicode, U16 u16Char);

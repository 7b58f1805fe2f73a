/*
 * Measures, copies, compares, searches and converts texts of one-byte or two-byte characters.
 * U_WSTRING_vUpdateCurrentLanguage stores the current width in one atomic flag, FALSE until its
 * first call, and wideMode combines that flag with a caller's force argument to pick the path.
 * Wide texts are read and written bytewise through rd and wr, so neither alignment nor the
 * processor's byte order matters. The narrow-to-wide functions first test whether a text is wide
 * already, so that it isn't widened twice. Both template functions run through the same
 * replacement loop.
 */
#include "base/u_wstring.h"

#include <string.h>

#include <atomic>

#include "runtime/model.h"

namespace {

// Written by the menu task, read by every task.
std::atomic<BOOLEAN> bUnicodeLang{FALSE};

constexpr U32 kArgSlots = 10;
constexpr U32 kArgSlotBytes = 32;

// Relaxed order is enough because the flag publishes no other data.
bool wideMode(BOOLEAN bForceUnicode) {
    return bForceUnicode || bUnicodeLang.load(std::memory_order_relaxed);
}

// The casts to U8 keep a byte from 0x80 up from being sign-extended into the high half.
U16 rd(const char* p) {
    return (U16)(((U16)(U8)p[0] << 8) | (U8)p[1]);
}

void wr(char* p, U16 c) {
    p[0] = (char)(c >> 8);
    p[1] = (char)(c & 0xFF);
}

// Counts bytes without the terminator and moves by whole characters, so the zero high byte of
// 0x0041 doesn't end the text.
U32 wideLen(const char* p) {
    U32 n = 0;
    while (rd(p + n) != 0) n += 2;
    return n;
}

// Judges by the first character alone. Narrow "AB" reads as 0x4142 and fails, while wide "A" reads
// as 0x0041 and passes.
bool looksWide(const char* p) {
    const U16 v = rd(p);
    return v <= 0x007F || (v >= 0x30A0 && v <= 0x30FF) || (v >= 0xFDD0 && v <= 0xFDFF) || v >= 0xFF00;
}

// A text given as narrow ends at its first zero byte, and nothing after it is read. It is taken
// as wide when its first character looks wide and its bytes form whole characters: "0\xB0C"
// looks wide by its first two bytes alone, and "" has no second byte. *pBytes gets its length.
bool narrowTextIsWide(const char* p, U32* pBytes) {
    *pBytes = (U32)strlen(p);
    return *pBytes >= 2 && (*pBytes & 1) == 0 && looksWide(p);
}

// Copies the n bytes of a wide text, terminated within the limit.
void copyWideBytes(char* pDest, const char* pSource, U32 n, U32 u32MaxLen) {
    // One byte can't hold a wide terminator, and u32MaxLen - 2 below would wrap around.
    if (u32MaxLen == 1) {
        pDest[0] = 0;
        return;
    }
    // Rounds down to whole characters and leaves two bytes for the terminator: with limit 7, six
    // bytes of text are cut to (7 - 2) & ~1 = 4, and 6 bytes are written.
    if (u32MaxLen && n + 2 > u32MaxLen) n = (u32MaxLen - 2) & ~1u;
    memmove(pDest, pSource, n);
    pDest[n] = pDest[n + 1] = 0;
}

// Wide copy that leaves the destination terminated within the limit.
void copyWide(char* pDest, const char* pSource, U32 u32MaxLen) {
    copyWideBytes(pDest, pSource, wideLen(pSource), u32MaxLen);
}

// Narrow copy, terminated within the limit.
void copyNarrow(char* pDest, const char* pSource, U32 u32MaxLen) {
    if (!u32MaxLen) {
        strcpy(pDest, pSource);
        return;
    }
    // strncpy writes no zero when the source fills the limit, so the last byte is set separately;
    // a shorter source has the rest of the limit filled with zeros.
    strncpy(pDest, pSource, u32MaxLen);
    pDest[u32MaxLen - 1] = 0;
}

// Each byte b becomes the character (0, b); terminated within the limit.
void widen(char* pDest, const char* pSource, U32 u32MaxLen) {
    if (u32MaxLen == 1) {
        pDest[0] = 0;
        return;
    }
    U32 n = (U32)strlen(pSource);
    // The limit counts bytes, of which the last pair is for the terminator: 32 bytes hold 32 / 2 -
    // 1 = 15 characters.
    if (u32MaxLen && n > u32MaxLen / 2 - 1) n = u32MaxLen / 2 - 1;
    for (U32 i = 0; i < n; i++) wr(pDest + 2 * i, (U8)pSource[i]);
    pDest[2 * n] = pDest[2 * n + 1] = 0;
}

}  // namespace

void U_WSTRING_vUpdateCurrentLanguage(void) {
    const int lang = nCurrentLanguage();
    bUnicodeLang = (lang >= (int)LANGUAGE_JAPANESE && lang <= (int)LANGUAGE_ENGLISH_UNICODE) ? TRUE : FALSE;
}

BOOLEAN U_WSTRING_bIsUnicodeLanguage(void) {
    return bUnicodeLang.load(std::memory_order_relaxed);
}

// The wide result is in bytes, so two wide characters give 4. Null counts as empty.
U32 U_WSTRING_u32w_strlen(const char* pUniStr, BOOLEAN bForceUnicode) {
    if (!pUniStr) return 0;
    return wideMode(bForceUnicode) ? wideLen(pUniStr) : (U32)strlen(pUniStr);
}

void U_WSTRING_vw_strncpy(char* pDest, const char* pSource, U32 u32MaxLen, BOOLEAN bForceUnicode) {
    if (wideMode(bForceUnicode))
        copyWide(pDest, pSource, u32MaxLen);
    else
        copyNarrow(pDest, pSource, u32MaxLen);
}

// The limit bounds the appended piece, not the whole of pDest, so the caller must know the room
// left after the existing text.
void U_WSTRING_vw_strncat(char* pDest, const char* pSource, U32 u32MaxLen, BOOLEAN bForceUnicode) {
    if (wideMode(bForceUnicode))
        copyWide(pDest + wideLen(pDest), pSource, u32MaxLen);
    else if (u32MaxLen)
        strncat(pDest, pSource, u32MaxLen);
    else
        strcat(pDest, pSource);
}

S32 U_WSTRING_s32w_strncmp(const char* pSource1, const char* pSource2, U32 u32MaxLen) {
    if (!wideMode(FALSE))
        return u32MaxLen ? strncmp(pSource1, pSource2, u32MaxLen) : strcmp(pSource1, pSource2);
    U32 n = wideLen(pSource1);
    const U32 n2 = wideLen(pSource2);
    // Taking the longer length lets the shorter text's terminator take part: it reads as 0,
    // differs from the other text's character and ends the loop before anything past it is read.
    if (n2 > n) n = n2;
    if (u32MaxLen && n > u32MaxLen) n = u32MaxLen;
    if (n < 2) return 0;
    for (U32 i = 0; i < n; i += 2) {
        const U16 c1 = rd(pSource1 + i), c2 = rd(pSource2 + i);
        if (c1 != c2) return (S32)c1 - (S32)c2;
    }
    return 0;
}

char* U_WSTRING_pw_strchr(const char* pSource, S32 sChar) {
    if (!wideMode(FALSE)) return const_cast<char*>(strchr(pSource, sChar));
    const U16 want = (U16)(sChar & 0xFFFF);
    for (const char* p = pSource;; p += 2) {
        const U16 c = rd(p);
        // Tested before the end check, so a search for 0 finds the terminator, as strchr does.
        if (c == want) return const_cast<char*>(p);
        if (c == 0) return nullptr;
    }
}

char* U_WSTRING_pw_strstr(const char* pS1, const char* pS2) {
    if (!wideMode(FALSE)) return const_cast<char*>(strstr(pS1, pS2));
    const U32 len2 = wideLen(pS2);
    if (len2 == 0) return const_cast<char*>(pS1);
    const U32 len1 = wideLen(pS1);
    // Without this the unsigned len1 - len2 below would wrap to a huge bound.
    if (len1 < len2) return nullptr;
    // Steps of two bytes keep a match from starting in the middle of a character.
    for (U32 off = 0; off <= len1 - len2; off += 2) {
        if (memcmp(pS1 + off, pS2, len2) == 0) return const_cast<char*>(pS1 + off);
    }
    return nullptr;
}

void U_WSTRING_vAscii2Unicode(char* pUnicode, const char* pASCII, U32 u32MaxLen, BOOLEAN bForceUnicode) {
    U32 n;
    if (!wideMode(bForceUnicode))
        copyNarrow(pUnicode, pASCII, u32MaxLen);
    else if (narrowTextIsWide(pASCII, &n))
        copyWideBytes(pUnicode, pASCII, n, u32MaxLen);
    else
        widen(pUnicode, pASCII, u32MaxLen);
}

void U_WSTRING_vUnicode2Ascii(char* pASCII, const char* pUnicode, U32 u32MaxLen, BOOLEAN bForceUnicode) {
    if (!wideMode(bForceUnicode) || !looksWide(pUnicode)) {
        copyNarrow(pASCII, pUnicode, u32MaxLen);
        return;
    }
    if (u32MaxLen == 1) {
        pASCII[0] = 0;
        return;
    }
    // The limit is applied to source bytes. As each two-byte character yields at most one output
    // byte, the result and its zero fit: limit 16 converts up to 8 characters.
    U32 len = wideLen(pUnicode);
    if (u32MaxLen >= 2 && len > u32MaxLen - 1) len = u32MaxLen - 1;
    U32 out = 0;
    for (U32 i = 0; i < len; i += 2) {
        const U16 c = rd(pUnicode + i);
        // Marker characters have no narrow form and vanish from the output.
        if (c >= 0xFDD0 && c <= 0xFDFF) continue;
        if (c <= 0xFE)
            pASCII[out++] = (char)c;
        else if (c == 0x3000)
            pASCII[out++] = ' ';
        else if (c >= 0xFF01 && c <= 0xFF5E)
            pASCII[out++] = (char)(c - 0xFEE0);
        else
            pASCII[out++] = '_';
    }
    pASCII[out] = 0;
}

void U_WSTRING_vAscii2UnicodeCat(char* pUnicode, const char* pASCII, U32 u32MaxLen) {
    if (!wideMode(FALSE)) {
        if (u32MaxLen)
            strncat(pUnicode, pASCII, u32MaxLen);
        else
            strcat(pUnicode, pASCII);
        return;
    }
    char* end = pUnicode + wideLen(pUnicode);
    U32 n;
    if (narrowTextIsWide(pASCII, &n))
        copyWideBytes(end, pASCII, n, u32MaxLen);
    else
        widen(end, pASCII, u32MaxLen);
}

// Reads the template as wide in any language and takes one argument per placeholder. There is no
// output limit, so pUnicodeOut must have room for the expanded text and two zero bytes.
void U_WSTRING_vReplaceCrossHatchWithWString(const char* pUnicodeIn, char* pUnicodeOut,
                                             const char* const* pArgStrings, int nArgCount,
                                             BOOLEAN bFixedWidth, BOOLEAN bBraceBracketed) {
    const char* t = pUnicodeIn;
    char* o = pUnicodeOut;
    int i = 0;
    for (;;) {
        const U16 c = rd(t);
        if (c == 0) break;
        // Once the arguments are used up the rest is copied unchanged, later placeholders
        // included: "#/#" with the one argument "5" gives "5/#".
        if (i >= nArgCount) {
            const U32 rest = wideLen(t);
            memmove(o, t, rest);
            o += rest;
            break;
        }
        const bool placeholder =
            c == 0x0023 || c == 0xFF03 || (bBraceBracketed && (c == 0x007B || c == 0xFF5B));
        t += 2;
        if (!placeholder) {
            wr(o, c);
            o += 2;
            continue;
        }
        // A null argument inserts nothing but still uses up its placeholder.
        for (const char* a = pArgStrings ? pArgStrings[i] : nullptr; a && rd(a) != 0; a += 2) {
            o[0] = a[0];
            o[1] = a[1];
            o += 2;
            // Each inserted character also skips one template character after the placeholder:
            // "#", three spaces and "m" with "12" gives "12 m".
            if (bFixedWidth && rd(t) != 0) t += 2;
        }
        if (bBraceBracketed) {
            // Drops the template text up to and including the closing brace, so "{0}m" with "7"
            // gives "7m". Without a closing brace the rest of the template is dropped.
            while (rd(t) != 0) {
                const U16 d = rd(t);
                t += 2;
                if (d == 0x007D || d == 0xFF5D) break;
            }
        }
        i++;
    }
    o[0] = o[1] = 0;
}

void U_WSTRING_vReplaceCrossHatchWithNString(const char* pUnicodeIn, char* pUnicodeOut,
                                             const char* const* pArgStrings, int nArgCount,
                                             BOOLEAN bFixedWidth, BOOLEAN bBraceBracketed) {
    // The slots live on the stack, so concurrent calls don't disturb each other.
    char slots[kArgSlots][kArgSlotBytes];
    const char* wide[kArgSlots];
    if (nArgCount > (int)kArgSlots) nArgCount = kArgSlots;
    for (int i = 0; i < nArgCount; i++) {
        widen(slots[i], pArgStrings && pArgStrings[i] ? pArgStrings[i] : "", kArgSlotBytes);
        wide[i] = slots[i];
    }
    U_WSTRING_vReplaceCrossHatchWithWString(pUnicodeIn, pUnicodeOut, wide, nArgCount, bFixedWidth,
                                            bBraceBracketed);
}

void U_WSTRING_vReplaceNarrowWithWide(char* pString) {
    if (!pString || !wideMode(FALSE)) return;
    // The buffer holds two bytes at least, so a text starting with a zero byte may be looked at
    // as a wide one; any other is taken as its narrow bytes allow.
    U32 n = 0;
    if (pString[0] == 0 ? looksWide(pString) : narrowTextIsWide(pString, &n)) return;
    // Widened in place from the end, so no work buffer is shared between tasks.
    pString[2 * n] = pString[2 * n + 1] = 0;
    // Going backwards, each write lands at or beyond the byte being read; going forwards, the
    // first character would overwrite the second before it was read.
    for (U32 i = n; i-- > 0;) {
        const char b = pString[i];
        pString[2 * i] = 0;
        pString[2 * i + 1] = b;
    }
}

void U_WSTRING_vReplaceNarrowWithWideInField(char* pField, U32 u32FieldSize) {
    if (!pField || u32FieldSize < 2 || !wideMode(FALSE)) return;
    const U32 n = (U32)strnlen(pField, u32FieldSize);
    // A field starting with a zero byte is empty or wide already.
    if (n == 0 || (n >= 2 && (n & 1) == 0 && looksWide(pField))) return;
    // In an 8-byte field, 3 characters take 6 bytes and get a terminator, while 5 are cut to 4 and
    // fill the field without one.
    U32 k = n < u32FieldSize / 2 ? n : u32FieldSize / 2;
    if (2 * k + 2 <= u32FieldSize) pField[2 * k] = pField[2 * k + 1] = 0;
    while (k-- > 0) {
        const char b = pField[k];
        pField[2 * k] = 0;
        pField[2 * k + 1] = b;
    }
}

BOOLEAN U_WSTRING_bIsStringNull(const char* pString) {
    if (!pString) return TRUE;
    if (!wideMode(FALSE)) return pString[0] == 0;
    // Both bytes must be zero, as wide "A" also starts with a zero byte.
    return rd(pString) == 0;
}

BOOLEAN U_WSTRING_bIsCharEqual(U16 u16Unicode, U16 u16Char) {
    // Only u16Unicode may be the full-width form: 0xFF21 equals 0x41, but not the other way round.
    // The sum is 32 bits wide so that a large u16Char can't wrap into a match.
    return u16Unicode == u16Char || (U32)u16Unicode == (U32)u16Char + 0xFEE0;
}

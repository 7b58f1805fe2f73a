/*
 * Finds terms in 8-bit or big-endian 16-bit texts and orders 8-bit names, ignoring case. The wide
 * flag sends a search either to stristr or to a loop over 16-bit characters. The two comparison
 * functions use their own ASCII folding and share nothing with the searches.
 */
#include "base/u_stristr.h"

#include <ctype.h>
#include <string.h>

#include "base/u_wstring.h"

namespace {

constexpr U32 kLongestTerm = 12;

U16 wideAt(const char* p, U32 i) {
    return (U16)(((U8)p[2 * i] << 8) | (U8)p[2 * i + 1]);
}

U32 wideLength(const char* p) {
    U32 n = 0;
    while (wideAt(p, n)) n++;
    return n;
}

// tolower is defined only for unsigned char values and EOF, so larger characters must bypass it.
U16 fold(U16 c) {
    return c < 256 ? (U16)tolower(c) : c;
}

}  // namespace

char* stristr(const char* pText, const char* pTerm) {
    if (!pText || !pTerm) return nullptr;
    if (!*pTerm) return const_cast<char*>(pText);
    const int first = (U8)pTerm[0];
    const int up = toupper(first), lo = tolower(first);
    for (const char* p = pText; *p; p++) {
        const int c = (U8)*p;
        if (c != up && c != lo) continue;
        U32 i = 1;
        for (; pTerm[i]; i++) {
            const U8 a = (U8)p[i], b = (U8)pTerm[i];
            // Masking out bit 0x20 makes 'A' (0x41) equal 'a' (0x61), but also '[' equal '{'.
            if (a == 0 || ((a ^ b) & ~0x20) != 0) break;
        }
        if (!pTerm[i]) return const_cast<char*>(p);
    }
    return nullptr;
}

char* U_WSTRING_pw_stristrEX(const char* pText, const char* pTerm, BOOLEAN bWide) {
    if (!pText || !pTerm) return nullptr;
    const U32 bytes = bWide ? 2 * wideLength(pTerm) : (U32)strlen(pTerm);
    // Twelve bytes are 12 narrow or 6 wide characters; a longer term counts as found at the start.
    if (bytes == 0 || bytes > kLongestTerm) return const_cast<char*>(pText);
    if (!bWide) return stristr(pText, pTerm);
    const U32 n = bytes / 2;
    for (U32 start = 0; wideAt(pText, start); start++) {
        U32 i = 0;
        while (i < n && wideAt(pText, start + i) && fold(wideAt(pText, start + i)) == fold(wideAt(pTerm, i))) i++;
        if (i == n) return const_cast<char*>(pText + 2 * start);
    }
    return nullptr;
}

char* U_WSTRING_pw_stristr(const char* pText, const char* pTerm) {
    return U_WSTRING_pw_stristrEX(pText, pTerm, U_WSTRING_bIsUnicodeLanguage());
}

namespace {

U8 u8Lower(char c) {
    const U8 b = (U8)c;
    return b >= 'A' && b <= 'Z' ? (U8)(b + ('a' - 'A')) : b;
}

}  // namespace

S32 T_NAV_EDIT_s32StrncmpIgnoreCase(const char* s1, const char* s2, U32 u32Length) {
    U32 i = 0;
    do {
        const U8 a = u8Lower(s1[i]), b = u8Lower(s2[i]);
        // The bytes are unsigned, so codes from 0x80 up sort after ASCII.
        if (a != b) return a > b ? 1 : -1;
        if (a == 0) return 0;
    } while (++i < u32Length);
    return 0;
}

S32 T_NAV_EDIT_s32StrcmpIgnoreCase(const char* s1, const char* s2) {
    for (U32 i = 0;; i++) {
        const U8 a = u8Lower(s1[i]), b = u8Lower(s2[i]);
        if (a != b) return a > b ? 1 : -1;
        if (a == 0) return 0;
    }
}

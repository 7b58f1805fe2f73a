// What the edit screens share beyond the frame: names in their editing form, text drawn a
// character at a time under a cursor, and the "Created" line of the information boxes.
#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_string.h"
#include "menu/u_info.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"

namespace {

U16 get(const char* s, U32 pos) {
    return (U16)(((U8)s[pos] << 8) | (U8)s[pos + 1]);
}

bool cjk(U32 nLang) {
    return nLang == LANGUAGE_KOREAN || nLang == LANGUAGE_CHINESE_SIMPLIFIED ||
           nLang == LANGUAGE_CHINESE_TRADITIONAL;
}

// One character in the form G_STRING draws: 2-byte in a Unicode language, 8-bit otherwise.
void oneChar(U16 c, char (&out)[4]) {
    memset(out, 0, sizeof out);
    if (U_WSTRING_bIsUnicodeLanguage()) {
        out[0] = (char)(c >> 8);
        out[1] = (char)(c & 0xFF);
    } else {
        out[0] = (char)(c <= 0xFF ? c : '?');
    }
}

}  // namespace

void T_NAV_EDIT_vWideName(char* pcEdit, U32 u32EditSize, const char* pcStored, U32 u32StoredSize) {
    memset(pcEdit, 0, u32EditSize);
    if (!pcStored) return;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        // The store keeps names wide in these languages; a full field has no end.
        const U32 n = u32StoredSize < u32EditSize ? u32StoredSize : u32EditSize;
        memcpy(pcEdit, pcStored, n);
        U_WSTRING_vReplaceNarrowWithWideInField(pcEdit, n);
        if (n + 1 < u32EditSize) pcEdit[n] = pcEdit[n + 1] = 0;
        return;
    }
    // 8-bit names: one 2-byte character per byte, as many as fit before an end.
    U32 out = 0;
    for (U32 i = 0; i < u32StoredSize && pcStored[i] && out + 3 < u32EditSize; i++, out += 2) {
        pcEdit[out] = 0;
        pcEdit[out + 1] = pcStored[i];
    }
}

void T_NAV_EDIT_vStoreName(char* pcStored, U32 u32StoredSize, const char* pcEdit, U32 u32EditSize,
                           const char* pcOriginal) {
    // An unchanged name is written back as it was: its form and whatever did not fit the editor.
    char again[NAV_EDIT_NAME_ROOM];
    const U32 room = u32EditSize < sizeof again ? u32EditSize : (U32)sizeof again;
    T_NAV_EDIT_vWideName(again, room, pcOriginal, u32StoredSize);
    if (room == u32EditSize && memcmp(again, pcEdit, room) == 0) {
        memcpy(pcStored, pcOriginal, u32StoredSize);
        return;
    }
    memset(pcStored, 0, u32StoredSize);
    if (U_WSTRING_bIsUnicodeLanguage()) {
        memcpy(pcStored, pcEdit, u32EditSize < u32StoredSize ? u32EditSize : u32StoredSize);
        return;
    }
    U32 n = 0;
    for (U32 i = 0; i + 1 < u32EditSize && n < u32StoredSize; i += 2) {
        const U16 c = get(pcEdit, i);
        if (c == 0) break;
        pcStored[n++] = (char)(c <= 0xFF ? c : '?');
    }
}

void T_NAV_EDIT_vDisplayName(const char* pcEdit, U32 u32EditSize, char* pcOut, U32 u32OutSize) {
    memset(pcOut, 0, u32OutSize);
    if (U_WSTRING_bIsUnicodeLanguage()) {
        memcpy(pcOut, pcEdit, u32EditSize < u32OutSize - 2 ? u32EditSize : u32OutSize - 2);
        return;
    }
    U32 n = 0;
    for (U32 i = 0; i + 1 < u32EditSize && n + 1 < u32OutSize; i += 2) {
        const U16 c = get(pcEdit, i);
        if (c == 0) break;
        pcOut[n++] = (char)(c <= 0xFF ? c : '?');
    }
}

void T_NAV_EDIT_vPutEditText(BITMAP* pBitmap, S32 x, S32 y, const FONT_DEF* pFont, const char* pcText,
                             U32 u32Size, BOOLEAN bWide, S32 nCursor, BOOLEAN bPresets, U32 nLang) {
    const U32 step = bWide ? 2 : 1;
    POINT at = {x, y};
    const COLOR ink = T_NAV_EDIT_colEntry(131);
    const bool international = bWide && bPresets && MODEL_bInternationalModel4();
    for (U32 pos = 0; pos + step <= u32Size; pos += step) {
        const U16 c = bWide ? get(pcText, pos) : (U8)pcText[pos];
        if (c == 0) break;
        U32 w;
        bool preset = false;
        if (international && pos == 0 && cjk(nLang)) {
            preset = true;
            w = T_NAV_EDIT_u32GetWidthChineseWypt(pFont, c);
        } else if (international && pos == 0 && (c >> 8) > 252) {
            if (nCursor == 0) nCursor = 2;
            continue;
        } else {
            char one[4];
            oneChar(c, one);
            w = G_STRING_u32GetWidth(pFont, one);
        }
        const bool cursor = (S32)pos == nCursor;
        POINT pen = at;
        if (cursor) {
            const POINT frame = {at.x, at.y - 3};
            G_BOX_vDraw(pBitmap, T_NAV_EDIT_colEntry(130), &frame, w + 5, 29);
            pen.x += 3;
        }
        if (preset) {
            T_NAV_EDIT_vPutChineseWypt(pBitmap, ink, &pen, pFont, c);
        } else {
            char one[4];
            oneChar(c, one);
            G_STRING_vPut(pBitmap, ink, &pen, pFont, one);
        }
        at.x += (S32)w + (cursor ? 6 : 0);
    }
}

namespace {

// Appends within the line's size, never unbounded (a limit of 0 means none to the string helpers).
void append(char* pcLine, U32 u32Size, const char* pcText, bool bAscii) {
    const U32 used = U_WSTRING_u32w_strlen(pcLine, FALSE);
    if (used + 4 >= u32Size) return;
    const U32 room = u32Size - used - 3;
    if (bAscii)
        U_WSTRING_vAscii2UnicodeCat(pcLine, pcText, room);
    else
        U_WSTRING_vw_strncat(pcLine, pcText, room, FALSE);
}

}  // namespace

void T_NAV_EDIT_vCreatedLine(U32 u32Time, U32 nLang, const FONT_DEF* pFont, U32 u32Limit, char* pcLine,
                             U32 u32LineSize, char* pcDate, BOOLEAN bWideColon) {
    const bool wide = bWideColon && U_WSTRING_bIsUnicodeLanguage();
    char tm[T_INFO_TIME_SIZE] = {};
    for (int pass = 0; pass < 2; pass++) {
        memset(pcLine, 0, u32LineSize);
        memset(pcDate, 0, T_INFO_TIME_SIZE);
        T_INFO_vFormatTime(u32Time, pass == 0, TRUE, tm, pcDate, nullptr);
        append(pcLine, u32LineSize, T_NAV_EDIT_pcText(Created_Label, nLang), false);
        append(pcLine, u32LineSize, wide ? ":" : ": ", true);
        append(pcLine, u32LineSize, tm, false);
        append(pcLine, u32LineSize, " ", true);
        if (G_STRING_u32GetWidth(pFont, pcLine) + G_STRING_u32GetWidth(pFont, pcDate) <= u32Limit) break;
    }
}

void T_NAV_EDIT_vLabelLine(const char* const* pLabel, U32 nLang, const char* pcValue, const char* pcUnits,
                           char* pcLine, U32 u32LineSize) {
    memset(pcLine, 0, u32LineSize);
    append(pcLine, u32LineSize, T_NAV_EDIT_pcText(pLabel, nLang), false);
    append(pcLine, u32LineSize, U_WSTRING_bIsUnicodeLanguage() ? ":" : ": ", true);
    append(pcLine, u32LineSize, pcValue, false);
    if (pcUnits) append(pcLine, u32LineSize, pcUnits, false);
}

const char* T_NAV_EDIT_pcUnits(UNIT_TYPE eUnits, U32 nLang) {
    // Units come from settings keys: one without a name must not reach the fatal look-up.
    if ((U32)eUnits >= NUMBER_OF_UNIT_TYPES || eUnits == U_MINUTES) return nullptr;
    // The units without a name share one empty text, a single zero byte even in the wide
    // languages, where a wide reader would run past it.
    const char* text = H_DATABASE_pcUnitsString(eUnits, nLang);
    return text == H_DATABASE_pcUnitsString(U_NONE, nLang) ? nullptr : text;
}

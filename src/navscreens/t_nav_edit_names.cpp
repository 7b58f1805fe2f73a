// Name fields of the navigation edit screens: the alphabets the characters step through, the
// waypoint and track name operations, and the preset waypoint names of the CJK languages.
#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_string.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_system.h"

namespace {

// Edits a waypoint or track name one character at a time, and looks up, measures and draws the
// preset names that a single 2-byte code stands for. Up and Down step the character at the cursor
// through a language's alphabet, or through the preset codes in the first place of a Korean or
// Chinese waypoint name. Left and Right move the cursor by two bytes, add or drop a blank at the
// end, and change the edit state when the cursor leaves the field. Editing works in place on
// s_WptEdit and s_TrkEdit, whose names must already be 2-byte, high byte first, and zero-ended.
const CHINESE_WPT_TYPE s_ChineseWaypoint[NAV_CHINESE_WPT_COUNT + 1] = {
    {Wypt_Airport, 0xFDD0},
    {Wypt_Anchor, 0xFDD1},
    {Wypt_Base_Marine_Culture, 0xFDD2},
    {Wypt_Beverage, 0xFDD3},
    {Wypt_Boat_Ramp, 0xFDD4},
    {Wypt_Buoy, 0xFDD5},
    {Wypt_Camp, 0xFDD6},
    {Wypt_Circle, 0xFDD7},
    {Wypt_Danger, 0xFDD8},
    {Wypt_Diamond, 0xFDD9},
    {Wypt_Drilling_Platform, 0xFDDA},
    {Wypt_Duck, 0xFDDB},
    {Wypt_Fish, 0xFDDC},
    {Wypt_Flag, 0xFDDD},
    {Wypt_Gas, 0xFDDE},
    {Wypt_Home, 0xFDDF},
    {Wypt_Hydrologic_Station, 0xFDE0},
    {Wypt_Medical, 0xFDE1},
    {Wypt_Moor, 0xFDE2},
    {Wypt_Pattern, 0xFDE3},
    {Wypt_Phone, 0xFDE4},
    {Wypt_Pier, 0xFDE5},
    {Wypt_Restaurant, 0xFDE6},
    {Wypt_Rocks, 0xFDE7},
    {Wypt_Shower, 0xFDE8},
    {Wypt_Slip, 0xFDE9},
    {Wypt_Timber, 0xFDEA},
    {Wypt_Water, 0xFDEB},
    {Wypt_Weeds, 0xFDEC},
    {Wypt_Wreck, 0xFDED},
    {nullptr, NAV_CHINESE_WPT_NONE},
};

// The search stops at the row with the null name, so that row must stay last. NAV_CHINESE_WPT_NONE
// stands in it and therefore gives null, as does an ordinary character.
const CHINESE_WPT_TYPE* pFind(U16 code) {
    for (const CHINESE_WPT_TYPE* e = s_ChineseWaypoint; e->sName; e++)
        if (e->u16Id == code) return e;
    return nullptr;
}

// Bounds the index into the per-language tables: a number past the last language falls back to
// entry 0.
U32 language(U32 nLang) {
    return nLang < NUMBER_OF_LANGUAGES ? nLang : 0;
}

// The 2-byte alphabet a language steps through: its own from Japanese on; the 2-byte English set
// while English is shown, and a widened copy of the 8-bit alphabet in the other 8-bit languages.
U32 wideAlphabet(U32 nLang, U16* out, U32 room) {
    nLang = language(nLang);
    U32 n = 0;
    if (nLang >= LANGUAGE_JAPANESE || nCurrentLanguage() == LANGUAGE_ENGLISH) {
        const char* a = Alphabet[nLang >= LANGUAGE_JAPANESE ? nLang : (U32)LANGUAGE_CHINESE_SIMPLIFIED];
        // The list ends only where both bytes are zero, since one zero byte can be half of a
        // character: 00 41 is 0x0041.
        for (; n < room && (a[2 * n] || a[2 * n + 1]); n++)
            out[n] = (U16)(((U8)a[2 * n] << 8) | (U8)a[2 * n + 1]);
        return n;
    }
    // The cast to U8 prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9 where char is
    // signed.
    for (const char* a = Alphabet[nLang]; n < room && a[n]; n++) out[n] = (U8)a[n];
    return n;
}

// Treats the alphabet as a ring: with A, B, C, forward from C gives A and backward from A gives C.
// A character outside it, the zero end included, enters at the first place going forward and at
// the last going backward. An empty alphabet returns the character unchanged, which also keeps
// alphabet[n - 1] inside the array.
template <typename C>
C step(const C* alphabet, U32 n, C cThis, bool bForward) {
    if (n == 0) return cThis;
    for (U32 i = 0; i < n; i++) {
        if (alphabet[i] != cThis || cThis == 0) continue;
        if (bForward) return i + 1 < n ? alphabet[i + 1] : alphabet[0];
        return i > 0 ? alphabet[i - 1] : alphabet[n - 1];
    }
    return bForward ? alphabet[0] : alphabet[n - 1];
}

U16 wideStep(U32 nLang, U16 c, bool bForward) {
    U16 alphabet[128];
    const U32 n = wideAlphabet(nLang, alphabet, 128);
    return step<U16>(alphabet, n, c, bForward);
}

char narrowStep(U32 nLang, char c, bool bForward) {
    const char* a = Alphabet[language(nLang)];
    // Single bytes cannot step through a 2-byte alphabet, and strlen would stop at its first zero
    // byte, so the character comes back unchanged.
    if (language(nLang) >= LANGUAGE_JAPANESE) return c;
    return step<char>(a, (U32)strlen(a), c, bForward);
}

// ---- 2-byte name buffers ------------------------------------------------------------------------

U16 get(const char* s, S32 pos) {
    return (U16)(((U8)s[pos] << 8) | (U8)s[pos + 1]);
}

void put(char* s, S32 pos, U16 c) {
    s[pos] = (char)(c >> 8);
    s[pos + 1] = (char)(c & 0xFF);
}

bool blank(U16 c) {
    return c == 0x0020 || c == 0x3000;
}

// Puts a character at pos; when it replaces the end, a new end follows it (room permitting).
void setChar(char* s, U32 size, S32 pos, U16 c) {
    // Must be read before the write replaces it. In AB with its end at offset 4, putting C at 4
    // moves the end to 6, while replacing B at 2 leaves the end alone.
    const bool wasEnd = get(s, pos) == 0;
    put(s, pos, c);
    if (wasEnd && (U32)pos + 3 < size) put(s, pos + 2, 0);
}

// Moves the end to just after the last character that is not blank; a name of blanks only
// becomes empty.
void trim(char* s, U32 size) {
    S32 end = 0;
    while ((U32)end + 1 < size && get(s, end) != 0) end += 2;
    while (end > 0 && blank(get(s, end - 2))) end -= 2;
    // A name that fills the buffer and has no blank to cut leaves no place for an end, so nothing
    // is written.
    if ((U32)end + 1 < size) put(s, end, 0);
}

bool cjk(U32 nLang) {
    return nLang == LANGUAGE_KOREAN || nLang == LANGUAGE_CHINESE_SIMPLIFIED ||
           nLang == LANGUAGE_CHINESE_TRADITIONAL;
}

// The presets and the "none" code form one ring: up from the last preset gives none, and up from
// none gives the first; down runs the other way. An ordinary character found in this place is
// replaced by the first or last preset.
U16 presetStep(U16 c, bool bUp) {
    if (bUp) {
        if (c >= NAV_CHINESE_WPT_FIRST && c < NAV_CHINESE_WPT_LAST) return (U16)(c + 1);
        if (c == NAV_CHINESE_WPT_LAST) return NAV_CHINESE_WPT_NONE;
        return NAV_CHINESE_WPT_FIRST;
    }
    if (c > NAV_CHINESE_WPT_FIRST && c <= NAV_CHINESE_WPT_LAST) return (U16)(c - 1);
    if (c == NAV_CHINESE_WPT_FIRST) return NAV_CHINESE_WPT_NONE;
    return NAV_CHINESE_WPT_LAST;
}

constexpr U32 kWptNameSize = NAV_WAYPOINT_NAME_SIZE;
// A byte offset, not a count: places 0, 2, 4, 6 and 8 make five characters.
constexpr S32 kWptLast = 8;
constexpr U32 kTrkNameSize = NAV_TRACK_NAME_SIZE;
// Offsets 0 to 16 make nine characters.
constexpr S32 kTrkLast = 16;
constexpr U8 kStatusManOverboard = 3;

BOOLEAN bWptStep(bool bUp) {
    char* s = s_WptEdit.Waypoint.sName;
    const S32 pos = s_WptEdit.nPosition;
    if (pos < 0 || pos > kWptLast) return TRUE;
    const U16 c = get(s, pos);
    // From offset 2 on, and at every offset in the other languages, Japanese included, the
    // alphabet is used.
    const U16 next =
        cjk(s_WptEdit.nLang) && pos == 0 ? presetStep(c, bUp) : wideStep(s_WptEdit.nLang, c, bUp);
    setChar(s, kWptNameSize, pos, next);
    s_WptEdit.bDirty = TRUE;
    return TRUE;
}

BOOLEAN bTrkStep(bool bUp) {
    char* s = s_TrkEdit.sName;
    const S32 pos = s_TrkEdit.nPosition;
    if (pos < 0 || pos > kTrkLast) return TRUE;
    setChar(s, kTrkNameSize, pos, wideStep(s_TrkEdit.nLang, get(s, pos), bUp));
    s_TrkEdit.bDirty = TRUE;
    return TRUE;
}

// A blank where the cursor stands on the end.
void showPlace(char* s, U32 size, S32 pos) {
    // Without the blank, a letter set one place further on would lie behind the end and not belong
    // to the name.
    if (get(s, pos) == 0) setChar(s, size, pos, 0x0020);
}

// A trailing blank under the cursor is dropped.
void dropTrailingBlank(char* s, U32 size, S32 pos) {
    // A blank with text after it is part of the name and stays. The size test keeps the read of
    // the following character inside the buffer.
    if ((U32)pos + 3 < size && blank(get(s, pos)) && get(s, pos + 2) == 0) put(s, pos, 0);
}

}  // namespace

const CHINESE_WPT_TYPE* T_NAV_EDIT_sGetChineseWyptType(U32 u32Index) {
    // An index equal to the count is accepted and gives the closing row with the null name, so a
    // caller can walk the table up to it. A larger index gives null.
    return u32Index <= NAV_CHINESE_WPT_COUNT ? &s_ChineseWaypoint[u32Index] : nullptr;
}

void T_NAV_EDIT_vPutChineseWypt(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                                U16 u16WayPointId) {
    if (!pAnchor) return;
    const CHINESE_WPT_TYPE* e = pFind(u16WayPointId);
    if (!e) {
        // These 2 pixels match the width T_NAV_EDIT_u32GetWidthChineseWypt reports for an unknown
        // code. Change both together, or measured and drawn text drift apart.
        pAnchor->x += 2;
        return;
    }
    G_STRING_vPut(pDest, colorFont, pAnchor, pFont, e->sName[language((U32)nCurrentLanguage())]);
}

U32 T_NAV_EDIT_u32GetWidthChineseWypt(const FONT_DEF* pFont, U16 u16WayPointId) {
    const CHINESE_WPT_TYPE* e = pFind(u16WayPointId);
    return e ? G_STRING_u32GetWidth(pFont, e->sName[language((U32)nCurrentLanguage())]) : 2;
}

U16 T_NAV_u16NextWCharInAlphabet(U32 nLang, U16 cThis) {
    return wideStep(nLang, cThis, true);
}

U16 T_NAV_u16PrevWCharInAlphabet(U32 nLang, U16 cThis) {
    return wideStep(nLang, cThis, false);
}

char T_NAV_cNextCharInAlphabet(U32 nLang, char cThis) {
    return narrowStep(nLang, cThis, true);
}

char T_NAV_cPrevCharInAlphabet(U32 nLang, char cThis) {
    return narrowStep(nLang, cThis, false);
}

BOOLEAN T_NAV_bEWNameUp(void) {
    return bWptStep(true);
}

BOOLEAN T_NAV_bEWNameDown(void) {
    return bWptStep(false);
}

BOOLEAN T_NAV_bEWNameRight(void) {
    char* s = s_WptEdit.Waypoint.sName;
    if (s_WptEdit.nPosition < kWptLast) {
        s_WptEdit.nPosition = s_WptEdit.nPosition < 0 ? 0 : s_WptEdit.nPosition + 2;
        showPlace(s, kWptNameSize, s_WptEdit.nPosition);
        return TRUE;
    }
    // The cursor was on the last place, so the name is complete. Blanks that showPlace added on
    // the way are removed before the field is left.
    trim(s, kWptNameSize);
    s_WptEdit.nPosition = 0;
    s_WptEdit.eState = s_WptEdit.Waypoint.u8Status == kStatusManOverboard ? WPT_EDIT_SAVE : WPT_EDIT_LAT;
    return TRUE;
}

BOOLEAN T_NAV_bEWNameLeft(void) {
    char* s = s_WptEdit.Waypoint.sName;
    // Runs before the move, while nPosition still points at the blank: with AB and a blank at 4,
    // the end returns to 4 and the cursor goes to 2.
    if (s_WptEdit.nPosition >= 0 && s_WptEdit.nPosition <= kWptLast)
        dropTrailingBlank(s, kWptNameSize, s_WptEdit.nPosition);
    s_WptEdit.nPosition -= 2;
    // The first character of an 8-bit language's name is a preset code the user cannot edit.
    if (s_WptEdit.nPosition == 0 && !U_WSTRING_bIsUnicodeLanguage()) s_WptEdit.nPosition = -2;
    if (s_WptEdit.nPosition < 0) {
        s_WptEdit.eState = WPT_EDIT_NAME;
        s_WptEdit.nPosition = 0;
    }
    return TRUE;
}

void T_NAV_vEWNameExit(void) {
    trim(s_WptEdit.Waypoint.sName, kWptNameSize);
    s_WptEdit.eState = WPT_EDIT_NAME;
    s_WptEdit.nPosition = 0;
}

BOOLEAN T_NAV_bETNameUp(void) {
    return bTrkStep(true);
}

BOOLEAN T_NAV_bETNameDown(void) {
    return bTrkStep(false);
}

BOOLEAN T_NAV_bETNameRight(void) {
    s_TrkEdit.nPosition += 2;
    // Right from offset 16 gives 18, past the last place, so the value is left for the Visibility
    // field.
    if (s_TrkEdit.nPosition > kTrkLast || s_TrkEdit.nPosition < 0) {
        s_TrkEdit.nPosition = 0;
        s_TrkEdit.eState = TRK_EDIT_VISIBILITY;
    }
    showPlace(s_TrkEdit.sName, kTrkNameSize, s_TrkEdit.nPosition);
    return TRUE;
}

BOOLEAN T_NAV_bETNameLeft(void) {
    if (s_TrkEdit.nPosition >= 0 && s_TrkEdit.nPosition <= kTrkLast)
        dropTrailingBlank(s_TrkEdit.sName, kTrkNameSize, s_TrkEdit.nPosition);
    s_TrkEdit.nPosition -= 2;
    // Offset 0 can be reached in every language here, as a track name has no preset place; only a
    // further Left closes the value.
    if (s_TrkEdit.nPosition < 0) {
        s_TrkEdit.nPosition = 0;
        s_TrkEdit.eState = TRK_EDIT_NAME;
    }
    return TRUE;
}

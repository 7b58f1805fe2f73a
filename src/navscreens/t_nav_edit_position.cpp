// The latitude and longitude fields of the edit waypoint screen: the formatted text edited in
// place digit by digit, each digit kept in the range its place allows.
#include <string.h>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_edit_priv.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navedit.h"

namespace {

// Edits the latitude and longitude texts of s_WptEdit directly, so the number itself is parsed
// only when a changed longitude is checked. Up and Down change the character under nPosition and
// set the dirty flags; Left and Right jump between digits and move to another edit state at the
// ends of the text. Offsets count bytes and advance by step(), so the display language must not
// switch between 8-bit and 2-byte texts while a position is held. Leaving the longitude value at
// either end first requires T_NAV_EDIT_bLongitudeValid to succeed.
constexpr U32 kTextSize = sizeof s_WptEdit.sLat;
constexpr U16 kDegree = 0xBA;
constexpr U16 kMinute = '\'';

// The texts are 2-byte in the Unicode languages, 8-bit otherwise.
S32 step() {
    return U_WSTRING_bIsUnicodeLanguage() ? 2 : 1;
}

U16 at(const char* s, S32 pos) {
    // Outside the buffer the result is 0, which callers take for the end of the text. A whole
    // character must fit: in a 32-byte text, offset 30 is the last one readable in 2-byte form.
    if (pos < 0 || (U32)(pos + step()) > kTextSize) return 0;
    if (step() == 1) return (U8)s[pos];
    return (U16)(((U8)s[pos] << 8) | (U8)s[pos + 1]);
}

void put(char* s, S32 pos, U16 c) {
    if (pos < 0 || (U32)(pos + step()) > kTextSize) return;
    if (step() == 1) {
        s[pos] = (char)c;
        return;
    }
    s[pos] = (char)(c >> 8);
    s[pos + 1] = (char)(c & 0xFF);
}

bool digit(U16 c) {
    if (c >= '0' && c <= '9') return true;
    // Full-width digits, 0xFF10 to 0xFF19, can occur only in the 2-byte texts.
    return step() == 2 && c >= 0xFF10 && c <= 0xFF19;
}

// Call it only for a character digit() accepted. Both '7' and the full-width 0xFF17 give 7.
U32 value(U16 c) {
    return c >= 0xFF10 ? (U32)(c - 0xFF10) : (U32)(c - '0');
}

bool space(U16 c) {
    return c == 0x20 || (step() == 2 && c == 0x3000);
}

// The first character of a hemisphere text in the screen's language.
U16 letter(const char* const* pText) {
    const char* t = T_NAV_EDIT_pcText(pText, s_WptEdit.nLang);
    if (step() == 1) return (U8)t[0];
    return (U16)(((U8)t[0] << 8) | (U8)t[1]);
}

char* text(bool bLat) {
    return bLat ? s_WptEdit.sLat : s_WptEdit.sLon;
}

// The longitude flag also decides whether T_NAV_EDIT_bLongitudeValid parses the text at all.
void dirty(bool bLat) {
    (bLat ? s_WptEdit.bLatDirty : s_WptEdit.bLonDirty) = TRUE;
    s_WptEdit.bDirty = TRUE;
}

BOOLEAN stepDigit(bool bLat, bool bUp) {
    char* s = text(bLat);
    const S32 pos = s_WptEdit.nPosition;
    const U16 c = at(s, pos);
    // With two hemispheres to choose from, Up and Down do the same thing here: each swaps the
    // letter.
    if (bLat && (c == letter(Direction_N) || c == letter(Direction_S))) {
        put(s, pos, c == letter(Direction_N) ? letter(Direction_S) : letter(Direction_N));
    } else if (!bLat && (c == letter(Direction_E) || c == letter(Direction_W))) {
        put(s, pos, c == letter(Direction_E) ? letter(Direction_W) : letter(Direction_E));
    } else if (digit(c)) {
        // The character before the digit sets its limit. After a degree or minute sign it is 5,
        // since minutes and seconds end at 59: Up turns 5 into 0 and Down turns 0 into 5. A digit
        // that follows another digit runs to 9.
        const U16 p = pos >= step() ? at(s, pos - step()) : 0;
        const U32 top = space(p) ? (bLat ? 7 : 1) : (p == kDegree || p == kMinute) ? 5 : 9;
        const U32 v = value(c);
        if (bUp)
            put(s, pos, v >= top ? (U16)'0' : (U16)(c + 1));
        else
            put(s, pos, v == 0 ? (U16)('0' + top) : (U16)(c - 1));
    }
    dirty(bLat);
    return TRUE;
}

// The next digit after the cursor, or -1 at the end of the text.
S32 nextDigit(const char* s, S32 pos) {
    // Signs, spaces and points between digits are skipped, so the cursor lands only on digits when
    // moving right.
    for (S32 i = pos + step(); (U32)(i + step()) <= kTextSize; i += step()) {
        const U16 c = at(s, i);
        if (c == 0) break;
        if (digit(c)) return i;
    }
    return -1;
}

S32 previousDigit(const char* s, S32 pos) {
    // Offset 0 is the fallback even when it holds no digit, which lets the cursor return to a
    // leading hemisphere letter. In the 8-bit text "N 47", Left goes from 3 to 2 and then to 0.
    for (S32 i = pos - step(); i > 0; i -= step())
        if (digit(at(s, i))) return i;
    return 0;
}

}  // namespace

BOOLEAN T_NAV_EDIT_bLongitudeValid(void) {
    if (!s_WptEdit.bLonDirty) return TRUE;
    double d = 0;
    // The digit limits alone do not keep the value in range: 9 may follow a leading 1, so 190 can
    // be entered and is stopped here. Exactly -180 and 180 pass.
    if (U_NAV_bParsePosition(D_POSITION_LON, s_WptEdit.sLon, &d, s_WptEdit.ePosFormat, s_WptEdit.nLang) &&
        d >= -180.0 && d <= 180.0)
        return TRUE;
    T_NAV_vSetNavUIError(Invalid_Longitude);
    return FALSE;
}

BOOLEAN T_NAV_bEWLatUp(void) {
    return stepDigit(true, true);
}

BOOLEAN T_NAV_bEWLatDown(void) {
    return stepDigit(true, false);
}

BOOLEAN T_NAV_bEWLonUp(void) {
    return stepDigit(false, true);
}

BOOLEAN T_NAV_bEWLonDown(void) {
    return stepDigit(false, false);
}

BOOLEAN T_NAV_bEWLatRight(void) {
    const S32 next = nextDigit(s_WptEdit.sLat, s_WptEdit.nPosition);
    if (next >= 0) {
        s_WptEdit.nPosition = next;
        return TRUE;
    }
    // No digit is left, so Right moves on to the longitude field. The offset is reset because both
    // fields share nPosition.
    s_WptEdit.eState = WPT_EDIT_LON;
    s_WptEdit.nPosition = 0;
    return TRUE;
}

BOOLEAN T_NAV_bEWLonRight(void) {
    const S32 next = nextDigit(s_WptEdit.sLon, s_WptEdit.nPosition);
    if (next >= 0) {
        s_WptEdit.nPosition = next;
        return TRUE;
    }
    // On failure the state and cursor stay as they are, so the user can correct the digits.
    if (!T_NAV_EDIT_bLongitudeValid()) return FALSE;
    s_WptEdit.eState = WPT_EDIT_ICON;
    s_WptEdit.nPosition = 0;
    return TRUE;
}

BOOLEAN T_NAV_bEWLatLeft(void) {
    // Left leaves the value only from offset 0; from any later place it first goes back through
    // the digits.
    if (s_WptEdit.nPosition <= 0) {
        s_WptEdit.eState = WPT_EDIT_LAT;
        s_WptEdit.nPosition = 0;
        return TRUE;
    }
    s_WptEdit.nPosition = previousDigit(s_WptEdit.sLat, s_WptEdit.nPosition);
    return TRUE;
}

BOOLEAN T_NAV_bEWLonLeft(void) {
    if (s_WptEdit.nPosition <= 0) {
        // The same check as on the way out to the right, so a changed longitude outside the range
        // cannot be left by this key either.
        if (!T_NAV_EDIT_bLongitudeValid()) return FALSE;
        s_WptEdit.eState = WPT_EDIT_LON;
        s_WptEdit.nPosition = 0;
        return TRUE;
    }
    s_WptEdit.nPosition = previousDigit(s_WptEdit.sLon, s_WptEdit.nPosition);
    return TRUE;
}

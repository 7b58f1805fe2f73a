// The AIS screens of the navigation edit family: the CPA/TCPA limit editor and the target list,
// and moving the chart cursor onto a target.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_datum.h"
#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/u_dialog.h"
#include "menu/u_info.h"
#include "menu/u_menu.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_icons.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "sensors/t_nmea_ais.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_nav.h"

namespace {

// Runs two screens: an editor for two alarm limits and a scrolling list of AIS targets. The editor
// loads the limits from the database into s_AisEdit and turns them into text. The cursor keys
// change that text one digit at a time, and a changed field is parsed back to a number only when
// it is saved. The list remembers its selection in s_AisList by index and by MMSI, and drawing
// finds the target again by MMSI because the pool can move it. List setup, deletion and drawing
// take RES_NAV_EDIT first and RES_AIS_DATA inside it, an order that new code must keep to avoid a
// deadlock.
enum AIS_EDIT_STATE : U32 {
    AIS_EDIT_NONE = 0,
    AIS_EDIT_CPA = 1,
    AIS_EDIT_CPA_VALUE = 2,
    AIS_EDIT_TCPA = 3,
    AIS_EDIT_TCPA_VALUE = 4,
    AIS_EDIT_SAVE = 5,
};

struct AIS_EDIT {
    AIS_EDIT_STATE eState;
    // Byte offset into the text being edited, not a character index: the fourth character is at 3
    // in an 8-bit language and at 6 in a two-byte one.
    S32 nPosition;
    U32 nLang;
    // Sized for the two-byte form: "00.50NM" is seven characters, so 14 bytes plus a 2-byte end.
    // sTCPA likewise holds the five characters of "05:30" in 12 bytes.
    char sCPA[16];
    char sTCPA[12];
    // The numbers behind the texts. They keep their loaded values while digits are edited and
    // change only in saveCPA and saveTCPA.
    float fCPA;
    // In seconds; the text shows it as minutes and seconds.
    U32 nTCPA;
    // Set by the first digit change in a field and cleared only by the setup. They decide what a
    // save writes and whether leaving the editor asks for confirmation.
    BOOLEAN bCPADirty, bTCPADirty;
} s_AisEdit;

struct AIS_LIST {
    S32 nSelIndex;
    // Identifies the selection when indexes shift. Zero means no target is remembered, and drawing
    // then leaves the index as it is.
    ULONG nMMSI;
    U32 nLang;
    // Pool index of the first of the eight visible rows.
    S32 nStartIndex;
} s_AisList;

// ---- Limit texts -------------------------------------------------------------------------------

// The CPA in its text form, "%5.2fNM" with leading blanks as zeros; a limit the form cannot hold
// is shown at its nearest end.
void formatCPA() {
    float v = s_AisEdit.fCPA;
    if (!(v >= 0)) v = 0;  // also not finite
    // A value of 100 or more would need six places before the unit, which moves the digits and
    // overruns the seven characters sCPA has room for.
    if (v > 99.99f) v = 99.99f;
    char t[16];
    snprintf(t, sizeof t, "%5.2fNM", (double)v);
    for (int i = 0; i < 5 && t[i]; i++)
        if (t[i] == ' ') t[i] = '0';
    U_WSTRING_vAscii2Unicode(s_AisEdit.sCPA, t, sizeof s_AisEdit.sCPA, FALSE);
}

// Builds the fixed five-character form that saveTCPA reads back by position: 330 seconds gives "
// 5:30" and then "05:30". Above 99:59 the text stops at 99:59, while nTCPA itself is left
// unchanged.
void formatTCPA() {
    U32 m = s_AisEdit.nTCPA / 60, s = s_AisEdit.nTCPA % 60;
    if (m > 99) m = 99, s = 59;
    char t[12];
    snprintf(t, sizeof t, "%2u:%2u", (unsigned)m, (unsigned)s);
    for (char* p = t; *p; p++)
        if (*p == ' ') *p = '0';
    U_WSTRING_vAscii2Unicode(s_AisEdit.sTCPA, t, sizeof s_AisEdit.sTCPA, FALSE);
}

// Any state other than AIS_EDIT_CPA_VALUE selects the TCPA text, so callers must make sure that a
// value is being edited. valueSize follows the same rule and must stay in step with it.
char* valueText(U32 state) {
    return state == AIS_EDIT_CPA_VALUE ? s_AisEdit.sCPA : s_AisEdit.sTCPA;
}

U32 valueSize(U32 state) {
    return state == AIS_EDIT_CPA_VALUE ? sizeof s_AisEdit.sCPA : sizeof s_AisEdit.sTCPA;
}

// Step width for all offsets into the value texts. It follows the active language, as does the
// form in which the texts are stored.
S32 charBytes() {
    return U_WSTRING_bIsUnicodeLanguage() ? 2 : 1;
}

// Returns 0 both at the end of the text and for an offset outside the buffer, so loops can stop on
// 0 alone. Two-byte characters are stored high byte first. With a size of 12, offset 10 is the
// last one readable in the two-byte form.
U16 charAt(const char* s, S32 pos, U32 size) {
    if (pos < 0 || (U32)(pos + charBytes()) > size) return 0;
    if (charBytes() == 1) return (U8)s[pos];
    return (U16)(((U8)s[pos] << 8) | (U8)s[pos + 1]);
}

// Does no range check. Its callers first read a digit at the same offset through charAt, which
// proves that the offset lies inside the buffer.
void setCharAt(char* s, S32 pos, U16 c) {
    if (charBytes() == 1) {
        s[pos] = (char)c;
    } else {
        s[pos] = (char)(c >> 8);
        s[pos + 1] = (char)(c & 0xFF);
    }
}

bool isDigitChar(U16 c, char d) {
    return charBytes() == 1 ? c == (U8)d : U_WSTRING_bIsCharEqual(c, (U16)(U8)d) != FALSE;
}

// Accepts the full-width digits U+FF10 to U+FF19 besides the ASCII ones, because a two-byte text
// may hold either form.
bool isDigit(U16 c) {
    if (c >= '0' && c <= '9') return true;
    return charBytes() == 2 && c >= 0xFF10 && c <= 0xFF19;
}

void narrowText(U32 state, char* out, U32 size) {
    U_WSTRING_vUnicode2Ascii(out, valueText(state), size, FALSE);
}

// Reads the number in front of the unit: "01.50NM" gives 1.5, as sscanf stops at the N. If nothing
// can be parsed, the previous limit is kept and written again.
void saveCPA() {
    if (!s_AisEdit.bCPADirty) return;
    // The last byte is withheld from the conversion and stays zero, so that sscanf finds an end.
    char t[16] = {};
    narrowText(AIS_EDIT_CPA_VALUE, t, sizeof t - 1);
    float v;
    if (sscanf(t, "%f", &v) == 1 && isfinite(v)) s_AisEdit.fCPA = v;
    H_DATABASE_bUpdateValueFloat(FCC("SCPA"), s_AisEdit.fCPA, P_NORMAL);
}

void saveTCPA() {
    if (!s_AisEdit.bTCPADirty) return;
    char t[12] = {};
    narrowText(AIS_EDIT_TCPA_VALUE, t, sizeof t - 1);
    // Anything that is not a digit counts as 0, so a damaged text still gives a defined number.
    auto digit = [&](int i) { return t[i] >= '0' && t[i] <= '9' ? (U32)(t[i] - '0') : 0u; };
    // Index 2 is the colon and is skipped. "05:30" gives 5 * 60 + 30 = 330. The seconds digits are
    // not limited to 59: "00:75" is stored as 75 and appears as "01:15" the next time the editor
    // opens.
    s_AisEdit.nTCPA = (digit(0) * 10 + digit(1)) * 60 + digit(3) * 10 + digit(4);
    H_DATABASE_bUpdateValueU32(FCC("STCP"), s_AisEdit.nTCPA, P_NORMAL);
}

}  // namespace

void T_NAV_EDIT_vAisLimitsSaveTCPAUsingCheckKey(void) {
    saveTCPA();
}

// Raises only the digit under the cursor, without a carry: 9 wraps to 0 and its neighbours stay as
// they are. States without an open value are ignored, since valueText would otherwise hand out the
// TCPA text for them.
void T_NAV_vAisLimitsUp(U32 state) {
    if (state != AIS_EDIT_CPA_VALUE && state != AIS_EDIT_TCPA_VALUE) return;
    char* s = valueText(state);
    const U16 c = charAt(s, s_AisEdit.nPosition, valueSize(state));
    if (!isDigit(c)) return;
    setCharAt(s, s_AisEdit.nPosition, isDigitChar(c, '9') ? (U16)'0' : (U16)(c + 1));
    (state == AIS_EDIT_CPA_VALUE ? s_AisEdit.bCPADirty : s_AisEdit.bTCPADirty) = TRUE;
}

// The counterpart of the up key: 0 wraps to 9 and nothing is borrowed from the digit to the left.
void T_NAV_vAisLimitsDown(U32 state) {
    if (state != AIS_EDIT_CPA_VALUE && state != AIS_EDIT_TCPA_VALUE) return;
    char* s = valueText(state);
    const U16 c = charAt(s, s_AisEdit.nPosition, valueSize(state));
    if (!isDigit(c)) return;
    setCharAt(s, s_AisEdit.nPosition, isDigitChar(c, '0') ? (U16)'9' : (U16)(c - 1));
    (state == AIS_EDIT_CPA_VALUE ? s_AisEdit.bCPADirty : s_AisEdit.bTCPADirty) = TRUE;
}

// Moves to the next digit, stepping over the point or colon. In an 8-bit "00.50NM" the cursor goes
// from 1 to 3. From 4 it finds only the unit, so it leaves the field for the next row. Leaving
// this way writes nothing to the database; the edited text and its dirty flag wait for a later
// save.
void T_NAV_vAisLimitsRight(U32 state) {
    const char* s = valueText(state);
    const U32 size = valueSize(state);
    for (S32 p = s_AisEdit.nPosition + charBytes(); charAt(s, p, size) != 0; p += charBytes()) {
        if (isDigit(charAt(s, p, size))) {
            s_AisEdit.nPosition = p;
            return;
        }
    }
    s_AisEdit.nPosition = 0;
    s_AisEdit.eState = state == AIS_EDIT_CPA_VALUE ? AIS_EDIT_TCPA : AIS_EDIT_SAVE;
}

// On the first character the key leaves the value and selects the row it belongs to; elsewhere it
// searches backwards for a digit.
void T_NAV_vAisLimitsLeft(U32 state) {
    if (s_AisEdit.nPosition <= 0) {
        s_AisEdit.nPosition = 0;
        s_AisEdit.eState = state == AIS_EDIT_CPA_VALUE ? AIS_EDIT_CPA : AIS_EDIT_TCPA;
        return;
    }
    const char* s = valueText(state);
    for (S32 p = s_AisEdit.nPosition - charBytes(); p >= 0; p -= charBytes()) {
        if (isDigit(charAt(s, p, valueSize(state)))) {
            s_AisEdit.nPosition = p;
            return;
        }
    }
    s_AisEdit.nPosition = 0;
}

// Prepares the whole state under the lock before opening the screen, so that drawing finds
// finished texts.
void T_NAV_EDIT_vAisLimitsSetUp(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_AisEdit.eState = AIS_EDIT_CPA;
    s_AisEdit.nPosition = 0;
    s_AisEdit.bCPADirty = s_AisEdit.bTCPADirty = FALSE;
    // The labels are drawn in the language that was active at opening, even if the setting changes
    // while the editor is shown.
    s_AisEdit.nLang = (U32)nCurrentLanguage();
    float cpa;
    U32 tcpa;
    // If a key cannot be read, the number from the previous use of the editor stays, or zero the
    // first time.
    if (H_DATABASE_bFetchFloat(FCC("SCPA"), &cpa)) s_AisEdit.fCPA = cpa;
    if (H_DATABASE_bFetchU32(FCC("STCP"), &tcpa)) s_AisEdit.nTCPA = tcpa;
    formatCPA();
    formatTCPA();
    T_NAV_EDIT_vOpen(NAV_EDIT_AIS_CPA_LIMIT, CPA_Limits, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Runs when the user confirms the save. Only fields with a dirty flag are written, so an untouched
// limit is not rewritten from its rounded text.
void T_NAV_vAisLimitsSave(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    saveCPA();
    saveTCPA();
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    T_NAV_EDIT_vGood();
}

// Runs when the user declines. It writes nothing, but a limit already stored with the info key
// stays stored.
void T_NAV_vAisLimitsCancel(void) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGood();
}

namespace {

void confirmSave() {
    T_NAV_CONF_vSetup(T_NAV_EDIT_pcText(Save_Changes, (U32)nCurrentLanguage()), T_NAV_vAisLimitsSave,
                      T_NAV_vAisLimitsCancel);
}

// With unsaved edits the screen is not closed here: the save or cancel callback finishes the
// editor once the user has answered.
void closeLimits() {
    if (s_AisEdit.bCPADirty || s_AisEdit.bTCPADirty)
        confirmSave();
    else
        T_NAV_EDIT_vClose();
    T_NAV_EDIT_vGood();
}

void valueKey(const MSG_KEY_CHANGE* pMsg) {
    // Taken once, because the right and left handlers may change eState while they run.
    const U32 state = s_AisEdit.eState;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
            T_NAV_vAisLimitsUp(state);
            break;
        case CURSOR_SOUTH:
            T_NAV_vAisLimitsDown(state);
            break;
        case CURSOR_EAST:
            T_NAV_vAisLimitsRight(state);
            break;
        case CURSOR_WEST:
            T_NAV_vAisLimitsLeft(state);
            break;
        default:
            return;
    }
    T_NAV_EDIT_vGoodOnce(pMsg);
}

}  // namespace

// Returns FALSE only for keys other than info, exit and cursor, leaving those to the caller. Info
// and exit are consumed in every state, even when they change nothing.
BOOLEAN T_NAV_EDIT_bAisLimitsKeys(const MSG_KEY_CHANGE* pMsg) {
    const AIS_EDIT_STATE e = s_AisEdit.eState;
    const bool value = e == AIS_EDIT_CPA_VALUE || e == AIS_EDIT_TCPA_VALUE;
    if (pMsg->key == KEYBIT_INFO) {
        // Inside a value the info key stores that field at once and goes on to the next row,
        // without asking for confirmation.
        if (e == AIS_EDIT_CPA_VALUE) {
            saveCPA();
            s_AisEdit.eState = AIS_EDIT_TCPA;
            s_AisEdit.nPosition = 0;
            T_NAV_EDIT_vGood();
        } else if (e == AIS_EDIT_TCPA_VALUE) {
            T_NAV_EDIT_vAisLimitsSaveTCPAUsingCheckKey();
            s_AisEdit.eState = AIS_EDIT_SAVE;
            s_AisEdit.nPosition = 0;
            T_NAV_EDIT_vGood();
        }
        return TRUE;
    }
    if (pMsg->key == KEYBIT_EXIT) {
        // The first exit only steps out of the value. The edited text and its dirty flag remain,
        // so a second exit, now on the row, reaches closeLimits and its question.
        if (value) {
            s_AisEdit.eState = e == AIS_EDIT_CPA_VALUE ? AIS_EDIT_CPA : AIS_EDIT_TCPA;
            s_AisEdit.nPosition = 0;
            T_NAV_EDIT_vGood();
        } else if (e == AIS_EDIT_NONE) {
            T_NAV_EDIT_vClose();
        } else {
            closeLimits();
        }
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    if (value) {
        valueKey(pMsg);
        return TRUE;
    }
    const CURSOR_POSITION c = pMsg->cursor;
    // The offset is reset with each change of row, since one left over from one text could point
    // at a separator in the other.
    auto to = [](AIS_EDIT_STATE s) {
        s_AisEdit.eState = s;
        s_AisEdit.nPosition = 0;
        T_NAV_EDIT_vGood();
    };
    // Movement between the rows: east opens a value or starts the save, north and west go up,
    // south goes down. On the first row, north and west are acknowledged without moving.
    switch (e) {
        case AIS_EDIT_CPA:
            if (c == CURSOR_EAST)
                to(AIS_EDIT_CPA_VALUE);
            else if (c == CURSOR_SOUTH)
                to(AIS_EDIT_TCPA);
            else
                T_NAV_EDIT_vGood();
            break;
        case AIS_EDIT_TCPA:
            if (c == CURSOR_EAST)
                to(AIS_EDIT_TCPA_VALUE);
            else if (c == CURSOR_SOUTH)
                to(AIS_EDIT_SAVE);
            else if (c == CURSOR_NORTH || c == CURSOR_WEST)
                to(AIS_EDIT_CPA);
            break;
        case AIS_EDIT_SAVE:
            if (c == CURSOR_NORTH || c == CURSOR_WEST)
                to(AIS_EDIT_TCPA);
            else if (c == CURSOR_SOUTH)
                T_NAV_EDIT_vBad();
            else if (c == CURSOR_EAST) {
                confirmSave();
                T_NAV_EDIT_vGood();
            }
            break;
        default:
            break;
    }
    return TRUE;
}

void T_NAV_vAisLimitsRender(BITMAP* pBitmap) {
    const U32 lang = s_AisEdit.nLang;
    // Left edge of the area the screen may use; everything below is centred between it and x =
    // 800.
    const S32 X = (S32)T_INFO_u32XOrigin();
    // Centres the 410 pixel box in the space right of X, 390 being 800 - 410. X = 0 gives 195 and
    // X = 100 gives 245.
    const S32 x = X + (390 - X) / 2;
    const FONT_DEF* font = T_NAV_EDIT_pFont(17);
    const FONT_DEF* bold = T_NAV_EDIT_pBoldFont(17);
    // The y axis grows upwards: the title bar starts at 239, exactly where the lower box ends (75
    // + 164).
    POINT at = {x, 239};
    G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(239), &at, 410, 40);
    G_BOX_vDraw(pBitmap, T_NAV_EDIT_colEntry(32), &at, 410, 40);
    T_NAV_EDIT_vLine(pBitmap, 236, x + 1, 277, x + 408, 277);
    T_NAV_EDIT_vLine(pBitmap, 239, x + 1, 240, x + 408, 240);
    const char* title = T_NAV_EDIT_pcText(CPA_Limits, lang);
    T_NAV_EDIT_vText(pBitmap, x + (410 - (S32)G_STRING_u32GetWidth(bold, title)) / 2, 251, bold, 35, title);
    at = {x, 75};
    G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(238), &at, 410, 164);
    G_BOX_vDraw(pBitmap, T_NAV_EDIT_colEntry(32), &at, 410, 164);
    T_NAV_EDIT_vText(pBitmap, x + 11, 219, font, 35, T_NAV_EDIT_pcText(CPA_Label, lang));
    T_NAV_EDIT_vLine(pBitmap, 236, x + 11, 185, x + 399, 185);
    T_NAV_EDIT_vText(pBitmap, x + 11, 163, font, 35, T_NAV_EDIT_pcText(TCPA_Label, lang));
    T_NAV_EDIT_vLine(pBitmap, 236, x + 11, 131, x + 399, 131);
    T_NAV_EDIT_vText(pBitmap, x + 11, 109, font, 35, T_NAV_EDIT_pcText(Edit_Save, lang));
    const AIS_EDIT_STATE e = s_AisEdit.eState;
    // Lower edge of the selected row. Rows are 54 pixels high and stack down from 239: 185, 131,
    // 77. The value -1 means no row is framed, as while a value is being edited.
    const S32 lower = e == AIS_EDIT_CPA ? 185 : e == AIS_EDIT_TCPA ? 131 : e == AIS_EDIT_SAVE ? 77 : -1;
    if (lower >= 0) {
        T_NAV_EDIT_vDrawSelectFrame(pBitmap, x + 1, lower, 408, 54);
        const S32 iw = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Action_Arrow);
        at = {x + 408 - iw - 4, lower + (54 - (S32)G_ICON_u32GetHeight(&Zvl_Zorvu_Action_Arrow)) / 2};
        G_ICON_vPut(pBitmap, &Zvl_Zorvu_Action_Arrow, &at);
    }
    if (e != AIS_EDIT_CPA_VALUE && e != AIS_EDIT_TCPA_VALUE) return;

    // The edit window over the value: one cell per character, the cursor's on the highlight.
    const char* const* caption = e == AIS_EDIT_CPA_VALUE ? CPA_Label : TCPA_Label;
    const S32 base = (pBitmap->pixels_high - 174) / 2;
    static const char kNoStatement[4] = {};  // empty as narrow and as wide text
    U_DIALOG_vDrawDialogWithConfirm(pBitmap, T_NAV_EDIT_pcText(caption, lang), kNoStatement,
                                    T_NAV_EDIT_pBoldFont(19), nullptr, nullptr, JUSTIFICATION_CENTER,
                                    JUSTIFICATION_SCREEN_CENTER, FALSE, FALSE, FALSE, 350);
    const char* s = valueText(e);
    const U32 size = valueSize(e);
    const S32 cell = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Text_Editor_Highlight);
    // Counts the characters up to the end of the text, seven for the CPA and five for the TCPA, so
    // the line of cells can be centred before it is drawn.
    S32 n = 0;
    while (charAt(s, n * charBytes(), size) != 0) n++;
    const S32 left = X + (800 - X - n * cell) / 2 + 16;
    for (S32 i = 0; i < n; i++) {
        char one[4] = {};
        const U16 ch = charAt(s, i * charBytes(), size);
        if (charBytes() == 1) {
            one[0] = (char)ch;
        } else {
            one[0] = (char)(ch >> 8);
            one[1] = (char)(ch & 0xFF);
        }
        const S32 cx = left + i * cell;
        // The cell index is turned into a byte offset before the comparison, because nPosition
        // counts bytes.
        const bool cursor = i * charBytes() == s_AisEdit.nPosition;
        if (cursor) {
            at = {cx, base + 47};
            G_ICON_vPut(pBitmap, &Zvl_Zorvu_Text_Editor_Highlight, &at);
        }
        // Each character is centred in a cell of fixed width, so the line does not shift when a
        // narrow digit replaces a wide one.
        const S32 w = (S32)G_STRING_u32GetWidth(font, one);
        T_NAV_EDIT_vText(pBitmap, cx + (cell - w) / 2, base + 80 - 28, font, cursor ? 32 : 35, one);
    }
    const S32 kw = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Text_Editor_CheckKey);
    // The key symbol is centred by itself and the two texts are attached to its sides, so
    // translations of different length do not move it.
    const S32 kx = X + (800 - X - kw) / 2;
    at = {kx, base + 8};
    G_ICON_vPut(pBitmap, &Zvl_Zorvu_Text_Editor_CheckKey, &at);
    const char* press = T_NAV_EDIT_pcText(Press_Label, lang);
    T_NAV_EDIT_vText(pBitmap, kx - 3 - (S32)G_STRING_u32GetWidth(font, press), base + 16, font, 35, press);
    T_NAV_EDIT_vText(pBitmap, kx + kw + 3, base + 16, font, 35, T_NAV_EDIT_pcText(To_Save_Label, lang));
}

// ---- Target list ---------------------------------------------------------------------------------

namespace {

// Maps the AIS ship type number to a symbol. The fifties are split up: 50 and 52 are tugs, 53
// joins the cargo symbol, 54 to 59 the dredger symbol, and 51 falls through to unknown.
const ICON* shipIcon(UCHAR u8Type) {
    // Types from 128 up become negative, match no range and get the unknown symbol: 200 turns into
    // -56.
    const int t = (int)(signed char)u8Type;
    auto in = [t](int a, int b) { return t >= a && t <= b; };
    if (in(20, 29) || t == 33 || t == 34 || t == 38 || t == 39 || in(54, 59)) return &dredge_boat_0;
    if (in(40, 49) || t == 53 || in(70, 89)) return &cargo_boat_0;
    if (t == 30 || t == 37 || in(60, 69)) return &passenger_boat_0;
    if (t == 50 || t == 52) return &tug_boat_0;
    if (t == 35) return &law_boat_0;
    if (t == 31 || t == 32) return &tow_boat_0;
    if (t == 36) return &sail_boat_0;
    return &unknown_boat_0;
}

// Gives null for a negative index or when the pool has no such target. Every caller holds
// RES_AIS_DATA during the call and for as long as it uses the result.
ais_DeviceInfo* target(S32 index) {
    ais_DeviceInfo* p = nullptr;
    if (index < 0 || !T_NMEA_bScanAisPoints((U32)index, &p)) return nullptr;
    return p;
}

// A setting that cannot be read counts as switched off.
bool aisOn() {
    BOOLEAN on = FALSE;
    return H_DATABASE_bFetchBoolean(FCC("SAIS"), &on) && on;
}

void textAt(BITMAP* b, S32 x, S32 y, const char* narrow) {
    char wide[2 * 40 + 4];
    U_WSTRING_vAscii2Unicode(wide, narrow, sizeof wide, FALSE);
    T_NAV_EDIT_vText(b, x, y, T_NAV_EDIT_pFont(14), 35, wide);
}

// The TCPA (minutes in the pool) as minutes and seconds; empty without an approach ahead.
void tcpaText(double minutes, char* out, size_t size) {
    out[0] = 0;
    if (!isfinite(minutes) || minutes <= 0) return;
    double s = minutes * 60.0;
    // The limit is applied before the conversion, as a double too large for U32 has no defined
    // result. Fractions of a second are then dropped: 2.51 minutes is 150.6 seconds and shows as
    // 2:30.
    if (s > 999.0 * 60 + 59) s = 999.0 * 60 + 59;
    const U32 secs = (U32)s;
    snprintf(out, size, "%u:%02u", (unsigned)(secs / 60), (unsigned)(secs % 60));
}

void row(BITMAP* b, S32 x0, S32 y, const ais_DeviceInfo& d) {
    NAV_AIS_ROW r;
    T_NAV_vAisFormatRow(&d, &r);
    POINT at = {x0 - 3, y - 14};
    G_ICON_vPut(b, r.pIcon, &at);
    // A split name is set on two lines around the row's centre, the first part above; a short name
    // stays level with the other columns.
    if (r.sName2[0]) {
        textAt(b, x0 + 52, y + 9, r.sName1);
        textAt(b, x0 + 52, y - 10, r.sName2);
    } else {
        textAt(b, x0 + 52, y, r.sName1);
    }
    textAt(b, x0 + 169, y, r.sMMSI);
    char tm[T_INFO_TIME_SIZE] = {}, date[T_INFO_TIME_SIZE] = {};
    T_INFO_vFormatTime(d.ReceiveLastTime, TRUE, TRUE, tm, date, nullptr);
    // The time comes from T_INFO_vFormatTime ready to draw, so it goes past textAt, which would
    // convert it a second time.
    T_NAV_EDIT_vText(b, x0 + 285, y, T_NAV_EDIT_pFont(14), 35, tm);
    textAt(b, x0 + 426, y, r.sCOG);
    textAt(b, x0 + 485, y, r.sSpeed);
    textAt(b, x0 + 558, y, r.sTCPA);
}

}  // namespace

void T_NAV_vAisFormatRow(const ais_DeviceInfo* pTarget, NAV_AIS_ROW* pRow) {
    // Clearing the row first means that a field skipped below is an empty text and leaves its
    // column blank.
    memset(pRow, 0, sizeof *pRow);
    const aisTargetINFO& t = pTarget->aisInfo;
    pRow->u8ShipType = t.ShipType;
    pRow->pIcon = shipIcon(t.ShipType);
    if (t.validityFlag[AIS_VALID_NAME]) {
        // A name may fill all 20 characters without an end; the 21st byte stays zero and supplies
        // it.
        char name[21] = {};
        memcpy(name, t.Name, 20);
        // Eleven characters or more are split after the tenth with a hyphen: "ABCDEFGHIJKL"
        // becomes "ABCDEFGHIJ-" and "KL".
        if (strlen(name) >= 11) {
            memcpy(pRow->sName1, name, 10);
            pRow->sName1[10] = '-';
            memcpy(pRow->sName2, name + 10, 10);  // the name holds 20 characters at most
        } else {
            snprintf(pRow->sName1, sizeof pRow->sName1, "%s", name);
        }
    }
    snprintf(pRow->sMMSI, sizeof pRow->sMMSI, "%lu", (unsigned long)t.MMSI);
    // Values a row cannot show (not finite, absurdly large) are left empty like invalid ones.
    if (t.validityFlag[AIS_VALID_COG] && isfinite(t.Cog) && fabs(t.Cog) < 1e6)
        snprintf(pRow->sCOG, sizeof pRow->sCOG, "%.0f", t.Cog);
    if (t.validityFlag[AIS_VALID_SOG] && isfinite(t.Sog) && fabs(t.Sog) < 1e6)
        snprintf(pRow->sSpeed, sizeof pRow->sSpeed, "%3.1f", t.Sog);
    tcpaText(t.TCPA, pRow->sTCPA, sizeof pRow->sTCPA);
}

// Opens the list only if AIS is on and the pool has at least one target, and returns FALSE
// otherwise so the caller can tell that no screen appeared.
BOOLEAN T_NAV_vAisTargetListSetup(void) {
    if (!aisOn()) return FALSE;
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_AisList.nSelIndex = s_AisList.nStartIndex = 0;
    s_AisList.nMMSI = 0;
    L_MUTEX_LockWait(RES_AIS_DATA);
    const ais_DeviceInfo* first = target(0);
    if (first) {
        s_AisList.nMMSI = first->aisInfo.MMSI;
        s_AisList.nLang = (U32)nCurrentLanguage();
        T_NAV_EDIT_vOpen(NAV_AIS_LIST, AIS_List, T_NAV_vAisRenderTargetList);
    }
    L_MUTEX_Unlock(RES_AIS_DATA);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return first ? TRUE : FALSE;
}

// Picks a new selection when the selected target leaves the pool; it expects the pool to have
// removed the target already. If index 4 of 5 goes, 4 targets remain and index 3 is taken. If
// index 2 goes, whichever target now sits at 2 is taken. Only the MMSI is set here; drawing brings
// the index into line.
void T_NAV_vDeleteTargetListIndex(U32 nMMSI, U32 nIndex) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    if (s_eNavEditState == NAV_AIS_LIST && s_AisList.nMMSI == nMMSI) {
        L_MUTEX_LockWait(RES_AIS_DATA);
        // A huge index is capped so that it does not turn negative as S32 and pass for the start
        // of the list.
        S32 index = nIndex > 0x7FFFFFFF ? 0x7FFFFFFF : (S32)nIndex;
        if (index == 0 || (U32)index >= T_NMEA_u32GetAisNumOfTargets()) {
            // Cleared first, so that an emptied pool, where the look-up below finds nothing,
            // leaves no stale MMSI behind.
            s_AisList.nMMSI = 0;
            index--;
        }
        // Index 0 removed: the next target moved into its place; never read the pool at -1.
        if (index < 0) index = 0;
        if (const ais_DeviceInfo* t = target(index)) s_AisList.nMMSI = t->aisInfo.MMSI;
        L_MUTEX_Unlock(RES_AIS_DATA);
    }
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Needs the own position and heading as well as a valid target position. The list's east key calls
// this while it already holds RES_AIS_DATA, so it relies on one thread being able to take that
// mutex twice.
void T_NAV_vCursorToAisPoint(ais_DeviceInfo* pAisInfo) {
    L_MUTEX_LockWait(RES_AIS_DATA);
    S32 lat = 0, lon = 0;
    float heading = 0, hdc;
    const bool own = H_DATABASE_bFetchS32(FCC("ILAT"), &lat) && H_DATABASE_bFetchS32(FCC("ILON"), &lon) &&
                     H_DATABASE_bFetchFloat(FCC("IHDG"), &heading);
    if (!own || !pAisInfo) {
        L_MUTEX_Unlock(RES_AIS_DATA);
        T_NAV_EDIT_vBad();
        return;
    }
    // IHDC replaces IHDG when it can be read; IHDG alone is still required above.
    if (H_DATABASE_bFetchFloat(FCC("IHDC"), &hdc)) heading = hdc;
    BOOLEAN active = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("ICAC"), &active) || !active) T_NAV_vMakeCursorActive();
    const aisTargetINFO& t = pAisInfo->aisInfo;
    POSITION pos = {t.Latitude, t.Longitude};
    POINT cursor;
    const bool valid = t.validityFlag[AIS_VALID_LATITUDE] && t.validityFlag[AIS_VALID_LONGITUDE] &&
                       isfinite(pos.lat) && isfinite(pos.lon) && NV_bSucceeded(nv_DegrToMeter(&pos, &cursor));
    if (!valid) {
        L_MUTEX_Unlock(RES_AIS_DATA);
        T_NAV_EDIT_vBad();
        return;
    }
    // The metre position comes from the coordinates before the datum shift, so nv_DegrToMeter must
    // run ahead of WGS84_2_Datum, which overwrites pos in place. Only the degree values written
    // further down are shifted.
    H_DATABASE_bUpdateEverythingS32(FCC("ICLT"), cursor.y, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ICLN"), cursor.x, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICHD"), heading, P_NORMAL, D_HEADING, nullptr, DB_NO_TIMEOUT);
    U32 datum = 0;
    // Without a datum setting the degrees are written unshifted.
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum))
        WGS84_2_Datum(pos.lat, pos.lon, &pos.lat, &pos.lon, (DATUM_PLANE)datum);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICTD"), (float)pos.lat, P_NORMAL, D_POSITION_LAT, nullptr,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICND"), (float)pos.lon, P_NORMAL, D_POSITION_LON, nullptr,
                                      DB_NO_TIMEOUT);
    L_MUTEX_Unlock(RES_AIS_DATA);
    // Works on local copies only, so the pool lock is no longer needed. POINT takes longitude as x
    // and latitude as y.
    T_NAV_vUpdateCursorDistAndBearing(POINT{lon, lat}, cursor);
    T_NAV_EDIT_vGood();
}

// Consumes every key: those without a function here only give the bad-key signal.
BOOLEAN T_NAV_EDIT_bAisListKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_EXIT) {
        T_NAV_EDIT_vClose();
        T_NAV_EDIT_vGood();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR ||
        (pMsg->cursor != CURSOR_NORTH && pMsg->cursor != CURSOR_SOUTH && pMsg->cursor != CURSOR_EAST)) {
        T_NAV_EDIT_vBad();
        return TRUE;
    }
    L_MUTEX_LockWait(RES_AIS_DATA);
    S32& sel = s_AisList.nSelIndex;
    const S32 count = (S32)T_NMEA_u32GetAisNumOfTargets();
    if (pMsg->cursor == CURSOR_NORTH) {
        if (sel - 1 < 0) {
            sel = 0;
            T_NAV_EDIT_vBad();
        } else {
            sel--;
            if (sel < s_AisList.nStartIndex) s_AisList.nStartIndex = sel;
            // The MMSI must follow the index, or the next drawing would search for the old target
            // and move the selection back to it.
            if (const ais_DeviceInfo* t = target(sel)) s_AisList.nMMSI = t->aisInfo.MMSI;
            T_NAV_EDIT_vGood();
        }
    } else if (pMsg->cursor == CURSOR_SOUTH) {
        if (sel + 1 < count) {
            sel++;
            // Scrolls by one row once the selection passes the eighth visible one: with start 0,
            // going from 7 to 8 makes the start 1.
            if (sel > s_AisList.nStartIndex + 7) s_AisList.nStartIndex++;
            if (const ais_DeviceInfo* t = target(sel)) s_AisList.nMMSI = t->aisInfo.MMSI;
            T_NAV_EDIT_vGood();
        } else {
            T_NAV_EDIT_vBad();
        }
    } else {
        T_NAV_EDIT_vClose();
        U_MENU_vClearMenus();
        // The target may have left the pool since the last drawing; then the list and menus close
        // and the cursor stays where it is.
        if (ais_DeviceInfo* t = target(sel)) T_NAV_vCursorToAisPoint(t);
        T_NAV_EDIT_vGood();
    }
    L_MUTEX_Unlock(RES_AIS_DATA);
    return TRUE;
}

void T_NAV_vAisRenderTargetList(BITMAP* pBitmap, struct WINDOW_SPECIFICATION*) {
    if (!pBitmap) return;
    L_MUTEX_LockWait(RES_NAV_EDIT);
    // Checked under the lock, because the screen may have been closed or replaced before this call
    // got its turn.
    if (s_eNavEditState != NAV_AIS_LIST) {
        L_MUTEX_Unlock(RES_NAV_EDIT);
        return;
    }
    L_MUTEX_LockWait(RES_AIS_DATA);
    // The selected target keeps its row when the pool moves it.
    if (s_AisList.nMMSI != 0) {
        const S32 count = (S32)T_NMEA_u32GetAisNumOfTargets();
        for (S32 i = 0; i < count; i++) {
            const ais_DeviceInfo* t = target(i);
            if (!t || t->aisInfo.MMSI != s_AisList.nMMSI) continue;
            if (i != s_AisList.nSelIndex) {
                // The window moves as far as the target did: selection 5 with start 2, moved to
                // index 7, gives start 4, so the target is still in the fourth row.
                s_AisList.nStartIndex += i - s_AisList.nSelIndex;
                if (s_AisList.nStartIndex < 0) s_AisList.nStartIndex = 0;
                s_AisList.nSelIndex = i;
            }
            break;
        }
    }
    const S32 count = (S32)T_NMEA_u32GetAisNumOfTargets();
    const U32 lang = s_AisList.nLang;
    const S32 H = pBitmap->pixels_high;
    const S32 X = (S32)T_INFO_u32XOrigin();
    // Centres the 640 pixel table between X and 800, 160 being 800 - 640.
    const S32 x0 = X + (160 - X) / 2;
    const bool many = count > 8;
    // Either way the table's top is at H - 40, under the title bar. More than eight targets add 24
    // pixels at the bottom for the scroll tab.
    const S32 bottom = many ? H - 480 : H - 456;
    const U32 height = many ? 440 : 416;
    POINT at = {x0, bottom};
    G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(237), &at, 640, height);
    G_BOX_vDraw(pBitmap, T_NAV_EDIT_colEntry(32), &at, 640, height);
    at = {x0, H - 40};
    G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(238), &at, 640, 40);
    G_BOX_vDraw(pBitmap, T_NAV_EDIT_colEntry(32), &at, 640, 40);
    T_NAV_EDIT_vLine(pBitmap, 236, x0 + 1, H - 2, x0 + 638, H - 2);
    T_NAV_EDIT_vLine(pBitmap, 239, x0 + 1, H - 39, x0 + 638, H - 39);
    const FONT_DEF* bold = T_NAV_EDIT_pBoldFont(17);
    const char* title = T_NAV_EDIT_pcText(AIS_List, lang);
    T_NAV_EDIT_vText(pBitmap, x0 + (640 - (S32)G_STRING_u32GetWidth(bold, title)) / 2, H - 28, bold, 35,
                     title);
    T_NAV_EDIT_vLine(pBitmap, 236, x0 + 1, H - 41, x0 + 638, H - 41);
    T_NAV_EDIT_vLine(pBitmap, 32, x0 + 1, H - 79, x0 + 638, H - 79);

    const FONT_DEF* small = T_NAV_EDIT_pFont(14);
    T_INFO_vDrawText(pBitmap, x0 + 52, H - 65, Column_Name, small, lang);
    T_INFO_vDrawText(pBitmap, x0 + 169, H - 65, Column_MMSI, small, lang);
    T_INFO_vDrawText(pBitmap, x0 + 285, H - 65, Column_Last_Message, small, lang);
    T_INFO_vDrawText(pBitmap, x0 + 426, H - 65, Column_COG, small, lang);
    T_INFO_vDrawText(pBitmap, x0 + 485, H - 65, Column_Speed, small, lang);
    T_INFO_vDrawText(pBitmap, x0 + 558, H - 65, Column_TCPA, small, lang);
    // Eight rows of 47 pixels below the heading end at H - 455, which is also where the scroll tab
    // is placed.
    const S32 tableBottom = H - 79 - 8 * 47;
    static const S32 kColumns[6] = {48, 164, 280, 420, 480, 552};
    for (S32 c : kColumns) T_NAV_EDIT_vLine(pBitmap, 236, x0 + c, H - 42, x0 + c, tableBottom);
    for (S32 r = 1; r < 8; r++)
        T_NAV_EDIT_vLine(pBitmap, 236, x0 + 11, H - 79 - 47 * r, x0 + 629, H - 79 - 47 * r);

    if (many) {
        // The arrows follow the selection, not the window: up is offered while any target lies
        // before the selected one, even if all of those are visible.
        const bool up = s_AisList.nSelIndex != 0, down = s_AisList.nSelIndex != count - 1;
        const POINT line = {x0 + 11, H - 455};
        T_NAV_vDrawScrollTab(pBitmap, &line, 618, up, down);
    }
    for (S32 k = 0; k < 8; k++) {
        const S32 index = s_AisList.nStartIndex + k;
        const ais_DeviceInfo* t = target(index);
        // The pool is read without gaps from the start index, so the first missing target ends the
        // list and the remaining rows stay empty.
        if (!t) break;
        // Text height for row k, 28 pixels below the row's top edge: row 0 spans H - 79 to H - 126
        // and its text is at H - 107.
        const S32 y = H - 107 - 47 * k;
        row(pBitmap, x0, y, *t);
        if (index == s_AisList.nSelIndex) {
            const S32 iw = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Action_Arrow);
            at = {x0 + 635 - iw, y - 14};
            G_ICON_vPut(pBitmap, &Zvl_Zorvu_Action_Arrow, &at);
            T_NAV_EDIT_vDrawSelectFrame(pBitmap, x0 + 1, H - 79 - 47 * (k + 1), 638, 47);
        }
    }
    L_MUTEX_Unlock(RES_AIS_DATA);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Test access: the list's selection.
void T_NAV_vAisListSelection(S32* pnSelIndex, U32* pnMMSI, S32* pnStartIndex) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    // Each output is optional; a null pointer skips it.
    if (pnSelIndex) *pnSelIndex = s_AisList.nSelIndex;
    if (pnMMSI) *pnMMSI = s_AisList.nMMSI;
    if (pnStartIndex) *pnStartIndex = s_AisList.nStartIndex;
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Test access: the limit editor's field, cursor and texts (narrow).
void T_NAV_vAisLimitsState(U32* peState, S32* pnPosition, char* pcCPA, char* pcTCPA) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    if (peState) *peState = s_AisEdit.eState;
    if (pnPosition) *pnPosition = s_AisEdit.nPosition;
    // The limits are one byte less than the editor's own buffers, 15 and 11, so the caller's
    // arrays must be at least that large.
    if (pcCPA) narrowText(AIS_EDIT_CPA_VALUE, pcCPA, 15);
    if (pcTCPA) narrowText(AIS_EDIT_TCPA_VALUE, pcTCPA, 11);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

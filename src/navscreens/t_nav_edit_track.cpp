// The current track appearance and saved track defaults screens: Visibility, Style, Color and
// Save rows over settings read at opening and written on Save.
#include <stdlib.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_icons.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_icons.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_nav.h"

namespace {

// Stored under SNDV when the default is visible; hidden is stored as 0. On reading back, setup
// takes any non-zero value as visible, so the exact pattern matters to the stored value but not to
// this screen.
constexpr U32 kVisibleAll = 0xFFFFFFFFu;
// One past the last fixed colour: settings 0 to 15 name a colour and 16 asks for a random one. It
// belongs to u32ColorSetting, while u32ActualColor holds the colour that gets drawn.
constexpr U32 kRandom = 16;

// Tells the two screens apart, since they share the rows, keys and drawing below. setup compares
// its own argument instead, because it hands the state to T_NAV_EDIT_vOpen only after the settings
// are read.
bool current() {
    return s_eNavEditState == NAV_EDIT_CURRENT_TRACK_APPEARANCE;
}

// Style 0 and values above 3 have no Color row. The answer follows u32Style at once, so a step
// from 1 to 0 takes the row out of both the cursor path and the drawing.
bool colorRow() {
    return s_TrkEdit.u32Style >= 1 && s_TrkEdit.u32Style <= 3;
}

// The current track hidden shows only Visibility and Save.
bool styleRow() {
    // The defaults screen keeps its Style row when the default is hidden, because the style there
    // is a setting for other tracks and stays editable.
    return !current() || s_TrkEdit.bVisible;
}

// Writes the target only after a successful read. When the read fails, the field keeps the value
// that s_TrkEdit already held.
void fetchU32(FOURCHARID key, U32* value) {
    U32 v;
    if (H_DATABASE_bFetchU32(key, &v)) *value = v;
}

// Fills the shared s_TrkEdit under the screens' lock and opens the screen last, so keys and
// drawing that hold the lock find a complete record. From here on the edits stay in s_TrkEdit
// until one of the save functions writes the fields marked dirty.
void setup(NAV_EDIT_STATE eState, const char* const* pTitle) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_TrkEdit.eState = TRK_EDIT_VISIBILITY;
    s_TrkEdit.nPosition = 0;
    // The save functions of these two screens write the database themselves and need no callbacks.
    // The edit track screen stores its own in the same record, and T_NAV_vETCancel would call a
    // leftover pCancel if it were not cleared here.
    s_TrkEdit.pSave = s_TrkEdit.pCancel = nullptr;
    s_TrkEdit.bDirty = FALSE;
    s_TrkEdit.nLang = (U32)nCurrentLanguage();
    s_TrkEdit.bVisibleDirty = s_TrkEdit.bStyleDirty = s_TrkEdit.bColorDirty = FALSE;
    if (eState == NAV_EDIT_CURRENT_TRACK_APPEARANCE) {
        BOOLEAN visible = TRUE;
        // The default is set again after a failed read, so the result does not depend on what the
        // call left in the variable.
        if (!H_DATABASE_bFetchBoolean(FCC("SCTV"), &visible)) visible = TRUE;
        s_TrkEdit.bVisible = visible ? TRUE : FALSE;
        fetchU32(FCC("SNCP"), &s_TrkEdit.u32Style);
        fetchU32(FCC("SNCC"), &s_TrkEdit.u32ActualColor);
        s_TrkEdit.bUseRandomColor = FALSE;
    } else {
        U32 v;
        if (H_DATABASE_bFetchU32(FCC("SNDV"), &v)) s_TrkEdit.bVisible = v != 0;
        fetchU32(FCC("SNDS"), &s_TrkEdit.u32Style);
        fetchU32(FCC("SNRC"), &s_TrkEdit.u32ColorSetting);
        // The flag mirrors the setting: 16 sets it, 5 clears it. colorLeft and colorRight must
        // keep the two in step, because the drawing looks at the flag and the save writes the
        // setting.
        s_TrkEdit.bUseRandomColor = s_TrkEdit.u32ColorSetting == kRandom;
        fetchU32(FCC("SNDC"), &s_TrkEdit.u32ActualColor);
    }
    T_NAV_EDIT_vOpen(eState, pTitle, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

void move(TRK_EDIT_STATE e) {
    s_TrkEdit.eState = e;
    s_TrkEdit.nPosition = 0;
}

void refuse() {
    T_NAV_EDIT_vBad();
}

// Choosing the state already shown is refused and leaves the dirty flags alone. The comparison
// with FALSE turns the BOOLEAN into a plain bool, so any non-zero value counts as visible.
void setVisible(bool bVisible) {
    if ((s_TrkEdit.bVisible != FALSE) == bVisible) {
        refuse();
        return;
    }
    s_TrkEdit.bVisible = bVisible;
    s_TrkEdit.bVisibleDirty = s_TrkEdit.bDirty = TRUE;
}

// Steps the style within 0 to 3 and refuses at the ends. A stored value above 3 cannot go up, and
// a step down brings it to 3: 5 becomes 3, then 2.
void styleStep(bool bUp) {
    U32& s = s_TrkEdit.u32Style;
    if (bUp ? s >= 3 : s == 0) {
        refuse();
        return;
    }
    s = bUp ? s + 1 : (s > 3 ? 3 : s - 1);
    s_TrkEdit.bStyleDirty = s_TrkEdit.bDirty = TRUE;
}

// Left raises the colour. The current track stops at 15, while the defaults go one further to the
// random setting: 14 becomes 15, then 16, and there the next press is refused.
void colorLeft() {
    if (current()) {
        if (s_TrkEdit.u32ActualColor >= 15) {
            refuse();
            return;
        }
        s_TrkEdit.u32ActualColor++;
    } else {
        U32& c = s_TrkEdit.u32ColorSetting;
        if (s_TrkEdit.bUseRandomColor || c >= kRandom) {
            refuse();
            return;
        }
        c++;
        if (c == kRandom) {
            s_TrkEdit.bUseRandomColor = TRUE;
            // Random still needs a colour to store, so one is picked at the moment the setting
            // reaches 16. Leaving random and coming back picks again.
            s_TrkEdit.u32ActualColor = (U32)rand() % 15;
        } else {
            s_TrkEdit.u32ActualColor = c;
        }
    }
    s_TrkEdit.bColorDirty = s_TrkEdit.bDirty = TRUE;
}

// Right lowers the colour and refuses at 0. The reference selects the field that this screen
// edits: the colour itself for the current track, the setting for the defaults.
void colorRight() {
    U32& c = current() ? s_TrkEdit.u32ActualColor : s_TrkEdit.u32ColorSetting;
    if (c == 0) {
        refuse();
        return;
    }
    // Clamping before the subtraction brings an oversized stored value back into range: 40 becomes
    // 16, then 15. Random, being 16, also steps to 15.
    c = (c > kRandom ? kRandom : c) - 1;
    if (current() && c > 15) c = 15;
    // On the defaults screen the actual colour follows the setting, so the drawn sample and the
    // value saved under SNDC match the new choice.
    if (!current()) s_TrkEdit.u32ActualColor = c;
    s_TrkEdit.bUseRandomColor = FALSE;
    s_TrkEdit.bColorDirty = s_TrkEdit.bDirty = TRUE;
}

// Mirrors the way down in cursor, so North from Save returns to the lowest row shown: Visibility
// for a hidden current track, Color for styles 1 to 3, otherwise Style.
TRK_EDIT_STATE aboveSave() {
    if (!styleRow()) return TRK_EDIT_VISIBILITY;
    return colorRow() ? TRK_EDIT_COLOR : TRK_EDIT_STYLE;
}

// The switch reads the state once, so a move made inside a case does not run the next row's
// handling for the same key. North and South change rows; West and East change the value of the
// row.
void cursor(const MSG_KEY_CHANGE* pMsg) {
    const CURSOR_POSITION c = pMsg->cursor;
    switch (s_TrkEdit.eState) {
        case TRK_EDIT_VISIBILITY:
            if (c == CURSOR_SOUTH) move(styleRow() ? TRK_EDIT_STYLE : TRK_EDIT_SAVE);
            if (c == CURSOR_WEST) setVisible(false);
            if (c == CURSOR_EAST) setVisible(true);
            T_NAV_EDIT_vGood();
            return;
        case TRK_EDIT_STYLE:
            if (c == CURSOR_NORTH) move(TRK_EDIT_VISIBILITY);
            if (c == CURSOR_SOUTH) move(colorRow() ? TRK_EDIT_COLOR : TRK_EDIT_SAVE);
            if (c == CURSOR_WEST) styleStep(false);
            if (c == CURSOR_EAST) styleStep(true);
            T_NAV_EDIT_vGood();
            return;
        case TRK_EDIT_COLOR:
            if (c == CURSOR_NORTH) move(TRK_EDIT_STYLE);
            if (c == CURSOR_SOUTH) move(TRK_EDIT_SAVE);
            if (c == CURSOR_WEST) colorLeft();
            if (c == CURSOR_EAST) colorRight();
            T_NAV_EDIT_vGood();
            return;
        case TRK_EDIT_SAVE:
            if (c == CURSOR_NORTH) move(aboveSave());
            if (c == CURSOR_SOUTH || c == CURSOR_WEST) {
                if (current())
                    T_NAV_EDIT_vBad();
                else
                    T_NAV_EDIT_vGood();
            }
            // East on Save runs the same function as the confirmation's save answer, so both ways
            // write and close alike. It saves without asking.
            if (c == CURSOR_EAST) {
                if (current())
                    T_NAV_vECTSave();
                else
                    T_NAV_vEDTSave();
            }
            return;
        default:
            return;
    }
}

// bDirty records that something was changed, not that the values differ: style 1 to 2 and back to
// 1 still asks. The dirty branch leaves closing to the chosen answer's function. T_NAV_CONF_vSetup
// takes the save function before the cancel one.
void exitKey() {
    const TRK_EDIT_STATE e = s_TrkEdit.eState;
    if (e != TRK_EDIT_VISIBILITY && e != TRK_EDIT_STYLE && e != TRK_EDIT_COLOR && e != TRK_EDIT_SAVE) {
        T_NAV_EDIT_vClose();
        return;
    }
    if (s_TrkEdit.bDirty)
        T_NAV_CONF_vSetup(T_NAV_EDIT_pcText(Save_Changes, (U32)nCurrentLanguage()),
                          current() ? T_NAV_vECTSave : T_NAV_vEDTSave, T_NAV_vETCancel);
    else
        T_NAV_EDIT_vClose();
    T_NAV_EDIT_vGood();
}

// ---- Drawing -------------------------------------------------------------------------------------

constexpr S32 kW = 410;

void fill(BITMAP* b, U32 entry, S32 x, S32 y, U32 w, U32 h) {
    const POINT at = {x, y};
    G_BOX_vDrawFilled(b, T_NAV_EDIT_colEntry(entry), &at, w, h);
}

void outline(BITMAP* b, U32 entry, S32 x, S32 y, U32 w, U32 h) {
    const POINT at = {x, y};
    G_BOX_vDraw(b, T_NAV_EDIT_colEntry(entry), &at, w, h);
}

// A missing icon is skipped here and counts as width 0 in iconW, so a style or colour without an
// icon still gets its row and arrows laid out.
void icon(BITMAP* b, const ICON* i, S32 x, S32 y) {
    if (!i) return;
    const POINT at = {x, y};
    G_ICON_vPut(b, i, &at);
}

S32 iconW(const ICON* i) {
    return i ? (S32)G_ICON_u32GetWidth(i) : 0;
}

}  // namespace

void T_NAV_EDIT_vTrackDefaultsSetup(void) {
    setup(NAV_EDIT_TRACK_DEFAULT, Default_Track);
}

void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void) {
    setup(NAV_EDIT_CURRENT_TRACK_APPEARANCE, Current_Track);
}

// TRUE means the key was handled here, even if the step was refused. Keys other than Exit and the
// cursor return FALSE and are left to the caller.
BOOLEAN T_NAV_EDIT_bTrackAppearanceKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_EXIT) {
        exitKey();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    cursor(pMsg);
    return TRUE;
}

// The confirmation's answers run in the message-box task: they take the screens' lock.
void T_NAV_vECTSave(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    // Fields the user did not touch are not written, so a value that failed to load at opening is
    // not stored back by accident.
    if (s_TrkEdit.bStyleDirty) H_DATABASE_bUpdateValueU32(FCC("SNCP"), s_TrkEdit.u32Style, P_NORMAL);
    if (s_TrkEdit.bColorDirty) H_DATABASE_bUpdateValueU32(FCC("SNCC"), s_TrkEdit.u32ActualColor, P_NORMAL);
    if (s_TrkEdit.bVisibleDirty) H_DATABASE_bUpdateValueBoolean(FCC("SCTV"), s_TrkEdit.bVisible, P_NORMAL);
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    T_NAV_EDIT_vGood();
}

void T_NAV_vEDTSave(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    if (s_TrkEdit.bVisibleDirty)
        H_DATABASE_bUpdateValueU32(FCC("SNDV"), s_TrkEdit.bVisible ? kVisibleAll : 0, P_NORMAL);
    if (s_TrkEdit.bStyleDirty) H_DATABASE_bUpdateValueU32(FCC("SNDS"), s_TrkEdit.u32Style, P_NORMAL);
    if (s_TrkEdit.bColorDirty) {
        // Both colour values go together: a fixed colour 5 stores 5 and 5, a random one stores 16
        // and the colour that was picked.
        H_DATABASE_bUpdateValueU32(FCC("SNRC"), s_TrkEdit.u32ColorSetting, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SNDC"), s_TrkEdit.u32ActualColor, P_NORMAL);
    }
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    T_NAV_EDIT_vGood();
}

// Also serves the edit track screen. The callback and index are copied before the close and used
// after the unlock, so the callback runs after this function has given up its hold on the lock.
void T_NAV_vETCancel(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    const NAV_EDIT_DONE_FN cancel = s_TrkEdit.pCancel;
    const U32 index = s_TrkEdit.nIndex;
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    if (cancel) cancel(index);
    T_NAV_EDIT_vGood();
}

void T_NAV_EDIT_vTrackAppearanceRender(BITMAP* pBitmap) {
    const U32 lang = s_TrkEdit.nLang;
    const S32 X0 = (S32)T_INFO_u32XOrigin();
    // The left edge lies halfway between the origin and 390: an origin of 0 gives 195, one of 100
    // gives 245. Everything below is placed relative to it.
    const S32 m = X0 + (390 - X0) / 2;
    const FONT_DEF* label = T_NAV_EDIT_pFont(17);
    const FONT_DEF* bold = T_NAV_EDIT_pBoldFont(17);
    const TRK_EDIT_STATE e = s_TrkEdit.eState;

    // Title bar.
    fill(pBitmap, 239, m, 349, kW, 39);
    outline(pBitmap, 32, m, 349, kW, 39);
    T_NAV_EDIT_vLine(pBitmap, 236, m + 1, 386, m + 408, 386);
    T_NAV_EDIT_vLine(pBitmap, 236, m + 1, 386, m + 1, 349);
    T_NAV_EDIT_vLine(pBitmap, 239, m + 2, 349, m + 408, 349);
    T_NAV_EDIT_vLine(pBitmap, 239, m + 408, 350, m + 408, 385);
    T_NAV_EDIT_vText(pBitmap, m + 10, 360, bold, 35, T_NAV_EDIT_pcText(s_pNavEditTitle, lang));

    // Body, by the rows shown.
    const bool bStyle = styleRow(), bColor = bStyle && colorRow();
    // The body hangs from the title bar at 349 and grows downwards by 54 for each extra row: 130 +
    // 219, 184 + 165 and 238 + 111 all give 349. Bottom and height must change together.
    const S32 B = bColor ? 130 : bStyle ? 184 : 238;
    const U32 h = bColor ? 219 : bStyle ? 165 : 111;
    outline(pBitmap, 32, m, B, kW, h);
    fill(pBitmap, 238, m + 1, B + 1, kW - 2, h - 2);

    // Visibility.
    T_NAV_EDIT_vLine(pBitmap, 236, m + 11, 294, m + 398, 294);
    if (e == TRK_EDIT_VISIBILITY) T_NAV_EDIT_vDrawSelectFrame(pBitmap, m + 1, 294, 408, 54);
    T_NAV_EDIT_vText(pBitmap, m + 9, 326, label, 35, T_NAV_EDIT_pcText(Track_Visibility, lang));
    const char* vis = T_NAV_EDIT_pcText(s_TrkEdit.bVisible ? Track_Visible : Track_Hidden, lang);
    const S32 vw = (S32)G_STRING_u32GetWidth(bold, vis);
    if (e != TRK_EDIT_VISIBILITY) {
        T_NAV_EDIT_vText(pBitmap, m + 400 - vw, 302, bold, 35, vis);
    } else {
        const S32 x = m + (kW - vw) / 2;
        T_NAV_EDIT_vText(pBitmap, x, 302, bold, 35, vis);
        // One arrow is shown, on the side of the key that setVisible would accept: Left hides a
        // visible track, Right shows a hidden one.
        if (s_TrkEdit.bVisible)
            icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Left, x - 29, 296);
        else
            icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Right, x + vw + 10, 296);
    }

    // Style.
    if (bStyle) {
        if (e == TRK_EDIT_STYLE)
            T_NAV_EDIT_vDrawSelectFrame(pBitmap, m + 1, 240, 408, 54);
        else
            T_NAV_EDIT_vLine(pBitmap, 236, m + 11, 240, m + 398, 240);
        T_NAV_EDIT_vText(pBitmap, m + 9, 272, label, 35, T_NAV_EDIT_pcText(Track_Style, lang));
        const ICON* si = T_NAV_EDIT_pTrackStyleIcon(s_TrkEdit.u32Style);
        if (e != TRK_EDIT_STYLE) {
            icon(pBitmap, si, m + kW - iconW(si) - 11, 240);
        } else {
            const S32 x = m + (kW - iconW(si)) / 2;
            icon(pBitmap, si, x, 239);
            // The arrows follow the limits in styleStep. Style 0 gets the right arrow alone, 3 the
            // left alone, and 1 and 2 get both.
            if (s_TrkEdit.u32Style > 0) icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Left, x - 32, 242);
            if (s_TrkEdit.u32Style < 3)
                icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Right, x + iconW(si) + 3, 242);
        }
    }

    // Color.
    if (bColor) {
        const bool sel = e == TRK_EDIT_COLOR;
        if (sel)
            T_NAV_EDIT_vDrawSelectFrame(pBitmap, m + 1, 186, 408, 54);
        else
            T_NAV_EDIT_vLine(pBitmap, 236, m + 11, 186, m + 398, 186);
        T_NAV_EDIT_vText(pBitmap, m + 9, B + 88, label, 35, T_NAV_EDIT_pcText(Track_Color, lang));
        if (!current() && s_TrkEdit.bUseRandomColor) {
            const char* r = T_NAV_EDIT_pcText(Track_Random, lang);
            const S32 rw = (S32)G_STRING_u32GetWidth(bold, r);
            const S32 x = sel ? m + (kW - rw) / 2 : m + kW - rw - 11;
            T_NAV_EDIT_vText(pBitmap, x, B + 64, bold, 35, r);
            if (sel) icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Right, x + rw + 3, B + 58);
        } else {
            // The tray area is taken as 244 wide. Unselected it ends at 155 + 244 = 399, a margin
            // of 11 inside the 410 panel; selected it moves left to make room for an arrow on
            // either side.
            const S32 tx = sel ? m + 83 : m + 155;
            icon(pBitmap, &Zvl_Zorvu_Track_Color_Tray, tx, B + 57);
            const ICON* ci = T_NAV_EDIT_pTrackColorIcon(s_TrkEdit.u32ActualColor);
            icon(pBitmap, ci, tx + (244 - iconW(ci)) / 2, B + 57 + 8);
            if (sel) {
                const U32 c = current() ? s_TrkEdit.u32ActualColor : s_TrkEdit.u32ColorSetting;
                // A fixed default colour can still step up, from 15 to random, so its left arrow
                // stays. The current track has no random step and loses the arrow at 15.
                if (!current() || c < 15) icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Left, m + 51, B + 58);
                if (c > 0)
                    icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Right, current() ? m + 332 : m + 330, B + 58);
            }
        }
    }

    // Save.
    T_NAV_EDIT_vText(pBitmap, m + 9, B + 34, label, 35, T_NAV_EDIT_pcText(Edit_Save, lang));
    if (e == TRK_EDIT_SAVE) {
        T_NAV_EDIT_vDrawSelectFrame(pBitmap, m + 1, B + 2, 408, 54);
        icon(pBitmap, &Zvl_Zorvu_Action_Arrow, m + 376, B + 3);
    }
    T_NAV_EDIT_vLine(pBitmap, 238, m + 1, B + 1, m + 408, B + 1);
}

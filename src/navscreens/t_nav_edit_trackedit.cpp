// The edit track screen: Name, Visibility, Style, Color and Save over copies of one saved track's
// name and appearance, written on Save.
#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_string.h"
#include "graphics/raster/gp_gl.h"
#include "menu/t_messagebox.h"
#include "menu/u_info.h"
#include "menu/u_menu.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navedit.h"

namespace {

constexpr U32 kStyleLast = 3;
constexpr U32 kColorLast = 15;

// The name as the store gave it, kept beside the wide copy in s_TrkEdit.sName that the user edits.
// save passes both to T_NAV_EDIT_vStoreName. Each setup replaces it.
char s_acOriginalName[NAV_TRACK_NAME_SIZE];

// Styles 1 to 3 are lines and have a colour; a stored style out of range (4: none stored) has none.
bool colorRow() {
    return s_TrkEdit.u32Style >= 1 && s_TrkEdit.u32Style <= kStyleLast;
}

// Resetting the position makes editing of the name begin at its first character whenever the value
// field is entered.
void move(TRK_EDIT_STATE e) {
    s_TrkEdit.eState = e;
    s_TrkEdit.nPosition = 0;
}

// Used from both the Style label and its value. It is worked out after any style change, so
// choosing style 0 sends the next move straight to Save.
TRK_EDIT_STATE belowStyle() {
    return colorRow() ? TRK_EDIT_COLOR : TRK_EDIT_SAVE;
}

void setVisible(bool bVisible) {
    if ((s_TrkEdit.bVisible != FALSE) == bVisible) {
        T_NAV_EDIT_vBad();
        return;
    }
    // The value changes in the working copy alone; the store sees it when save finds bVisibleDirty
    // set.
    s_TrkEdit.bVisible = bVisible;
    s_TrkEdit.bVisibleDirty = s_TrkEdit.bDirty = TRUE;
}

// One step of a style or colour; refused at the ends. A stored value beyond the range (the store
// reports one past the last when none is stored) steps to the last either way.
void stepValue(U32& v, U32 last, bool bIncrement, BOOLEAN& bValueDirty) {
    // The test is for equality with the last value, so one beyond the range passes and is clamped
    // below. Style 4 becomes 3 on either key, and 3 then refuses to go up.
    if (bIncrement ? v == last : v == 0) {
        T_NAV_EDIT_vBad();
        return;
    }
    if (v > last)
        v = last;
    else
        v = bIncrement ? v + 1 : v - 1;
    // The caller passes the flag of its own field, so save can tell a changed style from a changed
    // colour, while bDirty covers the screen as a whole.
    bValueDirty = s_TrkEdit.bDirty = TRUE;
}

// Ends the screen with the caller's save or cancel callback. Callback and index are read before
// the close, so they do not depend on what closing leaves in s_TrkEdit. The close comes first,
// which lets the callback open another screen without having it closed again here.
void complete(bool bSaved) {
    const NAV_EDIT_DONE_FN fn = bSaved ? s_TrkEdit.pSave : s_TrkEdit.pCancel;
    const U32 index = s_TrkEdit.nIndex;
    if (s_eNavEditState == NAV_EDIT_TRACK) T_NAV_EDIT_vClose();
    if (fn) fn(index);
}

// Takes no lock itself; T_NAV_vETSave holds it around the call. The name is written on every save,
// the other fields only if they were changed. complete comes last, so the callback finds the store
// already updated.
void save() {
    char name[NAV_TRACK_NAME_SIZE];
    T_NAV_EDIT_vStoreName(name, sizeof name, s_TrkEdit.sName, sizeof s_TrkEdit.sName, s_acOriginalName);
    // Forces an end to the text whatever the conversion produced, before the name goes to the
    // store.
    name[NAV_TRACK_NAME_SIZE - 1] = 0;
    T_NAV_vRenameTrack((U16)s_TrkEdit.nIndex, name);
    if (s_TrkEdit.bVisibleDirty) T_NAV_vSetTrackVisibility((U16)s_TrkEdit.nIndex, s_TrkEdit.bVisible);
    if (s_TrkEdit.bStyleDirty) T_NAV_bSetTrackStyle((U16)s_TrkEdit.nIndex, s_TrkEdit.u32Style);
    if (s_TrkEdit.bColorDirty) T_NAV_bSetTrackColor((U16)s_TrkEdit.nIndex, s_TrkEdit.u32ActualColor);
    complete(true);
}

void cursor(const MSG_KEY_CHANGE* pMsg) {
    const CURSOR_POSITION c = pMsg->cursor;
    // Other cursor positions are dropped here. The code below relies on it: once up, right and
    // down are ruled out, what remains is West.
    if (c != CURSOR_NORTH && c != CURSOR_EAST && c != CURSOR_SOUTH && c != CURSOR_WEST) return;
    const bool up = c == CURSOR_NORTH, right = c == CURSOR_EAST, down = c == CURSOR_SOUTH;
    switch (s_TrkEdit.eState) {
        case TRK_EDIT_NAME:
            if (right) move(TRK_EDIT_NAME_VALUE);
            if (down) move(TRK_EDIT_VISIBILITY);
            break;
        case TRK_EDIT_NAME_VALUE: {
            // The table is in the order up, right, down, left, matching the index worked out
            // below. A FALSE result skips the good feedback, and the return keeps the common call
            // at the end from running too.
            BOOLEAN(*const ops[4])
            (void) = {T_NAV_bETNameUp, T_NAV_bETNameRight, T_NAV_bETNameDown, T_NAV_bETNameLeft};
            const int d = up ? 0 : right ? 1 : down ? 2 : 3;
            if (ops[d]()) T_NAV_EDIT_vGoodOnce(pMsg);
            return;
        }
        case TRK_EDIT_VISIBILITY:
            if (up) move(TRK_EDIT_NAME);
            if (right) move(TRK_EDIT_VISIBILITY_VALUE);
            if (down) move(TRK_EDIT_STYLE);
            // West from a label goes to the row above, as North does. East enters the value, and
            // from a value West returns to its label.
            if (!up && !right && !down) move(TRK_EDIT_NAME);
            break;
        case TRK_EDIT_VISIBILITY_VALUE:
            // Inside the value field, North and South change the value instead of the row: North
            // hides the track and South shows it.
            if (up) setVisible(false);
            if (down) setVisible(true);
            if (right) move(TRK_EDIT_STYLE);
            if (!up && !right && !down) move(TRK_EDIT_VISIBILITY);
            break;
        case TRK_EDIT_STYLE:
            if (up) move(TRK_EDIT_VISIBILITY);
            if (right) move(TRK_EDIT_STYLE_VALUE);
            if (down) move(belowStyle());
            if (!up && !right && !down) move(TRK_EDIT_VISIBILITY);
            break;
        case TRK_EDIT_STYLE_VALUE:
            // South raises the value and North lowers it, since down is passed as the increment.
            // Style 1 goes to 2 on South and to 0 on North.
            if (up || down) stepValue(s_TrkEdit.u32Style, kStyleLast, down, s_TrkEdit.bStyleDirty);
            if (right) move(belowStyle());
            if (!up && !right && !down) move(TRK_EDIT_STYLE);
            break;
        case TRK_EDIT_COLOR:
            if (up) move(TRK_EDIT_STYLE);
            if (right) move(TRK_EDIT_COLOR_VALUE);
            if (down) move(TRK_EDIT_SAVE);
            if (!up && !right && !down) move(TRK_EDIT_STYLE);
            break;
        case TRK_EDIT_COLOR_VALUE:
            if (up || down) {
                stepValue(s_TrkEdit.u32ActualColor, kColorLast, down, s_TrkEdit.bColorDirty);
                if (s_TrkEdit.bColorDirty) s_TrkEdit.bUseRandomColor = FALSE;
            }
            if (right) move(TRK_EDIT_SAVE);
            if (!up && !right && !down) move(TRK_EDIT_COLOR);
            break;
        case TRK_EDIT_SAVE:
            // East saves even if nothing was changed, so the caller's save callback runs in that
            // case as well. South has nowhere to go, and North or West returns to the lowest row
            // present.
            if (right) {
                save();
            } else if (!down) {
                move(colorRow() ? TRK_EDIT_COLOR : TRK_EDIT_STYLE);
            }
            break;
        default:
            return;
    }
    T_NAV_EDIT_vGood();
}

void exitKey() {
    switch (s_TrkEdit.eState) {
        case TRK_EDIT_NAME_VALUE:
        case TRK_EDIT_VISIBILITY_VALUE:
        case TRK_EDIT_STYLE_VALUE:
        case TRK_EDIT_COLOR_VALUE:
            // Steps back from a value to its label. This relies on each value state being numbered
            // one above its label state, so the enumeration's order must be kept. Changes made in
            // the value field stay in the working copy.
            move((TRK_EDIT_STATE)(s_TrkEdit.eState - 1));
            T_NAV_EDIT_vGood();
            return;
        case TRK_EDIT_NAME:
        case TRK_EDIT_VISIBILITY:
        case TRK_EDIT_STYLE:
        case TRK_EDIT_COLOR:
        case TRK_EDIT_SAVE:
            // This message box takes the No action before the Yes action, the reverse of
            // T_NAV_CONF_vSetup on the appearance screens. Without changes there is nothing to
            // ask, and the cancel callback runs directly.
            if (s_TrkEdit.bDirty)
                T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_EDIT_pcText(Save_Changes, (U32)nCurrentLanguage()),
                                                        T_NAV_vETCancel, T_NAV_vETSave, TRUE, 0);
            else
                complete(false);
            T_NAV_EDIT_vGood();
            return;
        default:
            T_NAV_EDIT_vClose();
            return;
    }
}

}  // namespace

// Loads the working copy of the track at nIndex while holding the screens' lock, and opens the
// screen when the record is complete. pSave and pCancel may be null; exactly one of them is chosen
// when the screen ends through complete.
void T_NAV_EDIT_vEditTrackSetup(U32 nIndex, NAV_EDIT_DONE_FN pSave, NAV_EDIT_DONE_FN pCancel,
                                const char* const* pTitle) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_TrkEdit.eState = TRK_EDIT_NAME;
    s_TrkEdit.nPosition = 0;
    s_TrkEdit.nIndex = nIndex;
    s_TrkEdit.nLang = (U32)nCurrentLanguage();
    // Name, count and date are cleared before the copy, so nothing of the previously edited track
    // shows if the call leaves a field unwritten.
    memset(s_acOriginalName, 0, sizeof s_acOriginalName);
    s_TrkEdit.u16Count = 0;
    s_TrkEdit.u32DateTime = 0;
    T_NAV_vCopyTrackInfo((U16)nIndex, s_acOriginalName, sizeof s_acOriginalName, &s_TrkEdit.u16Count,
                         &s_TrkEdit.u32DateTime);
    T_NAV_EDIT_vWideName(s_TrkEdit.sName, sizeof s_TrkEdit.sName, s_acOriginalName, sizeof s_acOriginalName);
    s_TrkEdit.pSave = pSave;
    s_TrkEdit.pCancel = pCancel;
    s_TrkEdit.bDirty = FALSE;
    s_TrkEdit.bVisible = T_NAV_bGetTrackVisibility((U16)nIndex);
    s_TrkEdit.u32Style = (U32)T_NAV_nGetTrackStyle((U16)nIndex);
    s_TrkEdit.u32ActualColor = (U32)T_NAV_nGetTrackColor((U16)nIndex);
    // Cleared after loading, so that only the user's own steps lead to a write or a question on
    // Exit.
    s_TrkEdit.bVisibleDirty = s_TrkEdit.bColorDirty = s_TrkEdit.bStyleDirty = FALSE;
    s_TrkEdit.bUseRandomColor = FALSE;
    T_NAV_EDIT_vOpen(NAV_EDIT_TRACK, pTitle, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

BOOLEAN T_NAV_EDIT_bEditTrackKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_EXIT) {
        exitKey();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    cursor(pMsg);
    return TRUE;
}

// The confirmation's Yes runs in the message-box task: it takes the screens' lock (it nests).
void T_NAV_vETSave(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    // The save callback is called from inside save, so here it runs with the screens' lock still
    // held. T_NAV_vETCancel differs: it calls its callback after its own unlock.
    save();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    T_NAV_EDIT_vGood();
}

// ---- Drawing --------------------------------------------------------------------------------------

namespace {

// The sample of a line style in the raster library's palette colour 0.
void styleSample(BITMAP* b, U32 u32Style) {
    if (u32Style > kStyleLast) return;
    GR_CONTEXT gc;
    gr_InitGC(&gc, PIXELDIM{(SINT)b->__u32PixelWidthOfBuffer, b->pixels_high_full_screen}, b->pBuffer);
    // The clip edges are inclusive, hence the added 1: columns 10 to 19 make a width of 10.
    gr_SetClipArea(&gc, b->s32ClipLeft, b->s32ClipBottom, b->s32ClipRight - b->s32ClipLeft + 1,
                   b->s32ClipTop - b->s32ClipBottom + 1);
    gr_SetBitmapZoom(&gc, 1, 1);
    gr_SetBitmapDirection(&gc, 0);
    gr_SetPatternZoom(&gc, 1, 1);
    gr_SetColor(&gc, 0);
    if (u32Style == 0) {
        // Style 0 is a row of repeated marks instead of a line. They stand 13 apart from 436 to
        // 657, as 436 + 17 * 13 = 657, which makes 18 marks.
        for (S32 x = 436; x <= 657; x += 13) {
            gr_SetAbsPenPos(&gc, x, 247);
            gr_PrintBitmapWithType(&gc, 4, 0);
        }
        return;
    }
    // These two settings are what style 2 uses unchanged. Style 1 adds a pattern to the same thin
    // line, and style 3 replaces both with a brush of size 2.
    gr_SetDrawingTool(&gc, STD_PEN);
    gr_SetPixelSize(&gc, 1);
    if (u32Style == 1) {
        gr_SetPatternType(&gc, 49);
        gr_SetPatternIndex(&gc, 0);
        gr_ResetPattern(&gc);
        gr_SetPatternStatus(&gc, TRUE);
    }
    if (u32Style == 3) {
        gr_SetDrawingTool(&gc, BRUSH);
        gr_SetPixelSize(&gc, 2);
    }
    gr_SetAbsPenPos(&gc, 436, 247);
    gr_DrawAbsLine(&gc, 660, 247);
}

}  // namespace

void T_NAV_vEditTrackRender(BITMAP* pBitmap) {
    const U32 lang = s_TrkEdit.nLang;
    const FONT_DEF* font = T_NAV_EDIT_pBoldFont(17);
    const TRK_EDIT_STATE e = s_TrkEdit.eState;
    const bool color = colorRow();

    T_NAV_EDIT_vRounded(pBitmap, 128, 289, 17, 382, 396, 6, true);
    T_NAV_vDrawTitleBox(pBitmap, s_pNavEditTitle, lang);
    T_NAV_EDIT_vRounded(pBitmap, 131, 290, 92, 380, 320, 5, false);
    T_NAV_EDIT_vRounded(pBitmap, 131, 291, 93, 378, 318, 3, false);

    // Labels stand 60 apart from 357 down to 117. The positions are fixed, so a missing Color row
    // leaves a gap and Save stays in place.
    struct Row {
        const char* const* label;
        S32 y;
        TRK_EDIT_STATE field;
    } const rows[5] = {{Edit_Name, 357, TRK_EDIT_NAME},
                       {Track_Visibility, 297, TRK_EDIT_VISIBILITY},
                       {Track_Style, 237, TRK_EDIT_STYLE},
                       {Track_Color, 177, TRK_EDIT_COLOR},
                       {Edit_Save, 117, TRK_EDIT_SAVE}};
    for (const Row& r : rows) {
        if (r.field == TRK_EDIT_COLOR && !color) continue;
        const char* label = T_NAV_EDIT_pcText(r.label, lang);
        const U32 w = G_STRING_u32GetWidth(font, label);
        // Save is left out because its highlight is wider and carries an arrow; it is drawn near
        // the end of the function.
        if (e == r.field && e != TRK_EDIT_SAVE) {
            T_NAV_EDIT_vRounded(pBitmap, 130, 295, r.y - 5, w + 9, 33, 3, false);
            T_NAV_EDIT_vRounded(pBitmap, 128, 296, r.y - 4, w + 7, 31, 3, true);
        }
        T_NAV_EDIT_vText(pBitmap, 300, r.y, font, 131, label);
    }

    // Name.
    T_NAV_EDIT_vRounded(pBitmap, 130, 390, 352, 275, 33, 3, false);
    if (e == TRK_EDIT_NAME_VALUE) {
        T_NAV_EDIT_vRounded(pBitmap, 128, 391, 353, 273, 31, 3, true);
        T_NAV_EDIT_vPutEditText(pBitmap, 395, 357, font, s_TrkEdit.sName, sizeof s_TrkEdit.sName, TRUE,
                                s_TrkEdit.nPosition, FALSE, lang);
    } else {
        // Leaves room for two bytes for each character of a stored name, plus four bytes more.
        char name[2 * NAV_TRACK_NAME_SIZE + 4];
        T_NAV_EDIT_vDisplayName(s_TrkEdit.sName, sizeof s_TrkEdit.sName, name, sizeof name);
        POINT at = {395, 357};
        T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, T_NAV_EDIT_colEntry(131), &at, font, name);
    }

    // Visibility.
    const char* hidden = T_NAV_EDIT_pcText(Track_Hidden, lang);
    const char* visible = T_NAV_EDIT_pcText(Track_Visible, lang);
    const U32 hw = G_STRING_u32GetWidth(font, hidden), vw = G_STRING_u32GetWidth(font, visible);
    // Sized for the longer of the two words, so the box keeps its width when the value changes.
    // Words of 50 and 62 give 62 + 21 = 83.
    const U32 wider = hw > vw ? hw : vw;
    T_NAV_EDIT_vRounded(pBitmap, 130, 432, 292, wider + 21, 33, 3, false);
    if (e == TRK_EDIT_VISIBILITY_VALUE) T_NAV_EDIT_vRounded(pBitmap, 128, 432, 293, wider + 19, 31, 3, true);
    T_NAV_EDIT_vText(pBitmap, 437, 297, font, 131, s_TrkEdit.bVisible ? visible : hidden);

    // Style and colour.
    T_NAV_EDIT_vRounded(pBitmap, 130, 432, 232, 232, 33, 3, false);
    if (e == TRK_EDIT_STYLE_VALUE) T_NAV_EDIT_vRounded(pBitmap, 128, 432, 233, 232, 31, 3, true);
    styleSample(pBitmap, s_TrkEdit.u32Style);
    if (color) {
        T_NAV_EDIT_vRounded(pBitmap, 130, 432, 172, 232, 33, 3, false);
        if (e == TRK_EDIT_COLOR_VALUE) T_NAV_EDIT_vRounded(pBitmap, 128, 432, 173, 232, 31, 3, true);
        // A colour beyond 15 means none is stored, and the box stays empty. Otherwise the palette
        // entry is 148 plus the colour, so 0 uses 148 and 15 uses 163.
        if (s_TrkEdit.u32ActualColor <= kColorLast) {
            POINT at = {436, 176};
            G_BOX_vDraw(pBitmap, T_NAV_EDIT_colEntry(130), &at, 224, 25);
            at = {437, 177};
            G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(148 + s_TrkEdit.u32ActualColor), &at, 222, 23);
        }
    }

    // Save.
    const U32 sw = G_STRING_u32GetWidth(font, T_NAV_EDIT_pcText(Edit_Save, lang));
    T_NAV_EDIT_vRounded(pBitmap, 130, 295, 112, sw + 23, 33, 3, false);
    if (e == TRK_EDIT_SAVE) {
        T_NAV_EDIT_vRounded(pBitmap, 128, 295, 113, sw + 21, 31, 3, true);
        // The label was already drawn in the loop, but the filled highlight has just covered it,
        // so it is drawn again on top.
        T_NAV_EDIT_vText(pBitmap, 300, 117, font, 131, T_NAV_EDIT_pcText(Edit_Save, lang));
        U_MENU_vDrawArrowRight(pBitmap, POINT{(S32)sw + 301, 117}, 23, T_NAV_EDIT_colEntry(131));
    }

    // Information box.
    T_NAV_EDIT_vRounded(pBitmap, 131, 290, 18, 380, 76, 5, false);
    T_NAV_EDIT_vRounded(pBitmap, 131, 291, 19, 378, 74, 3, false);
    char line[84], date[T_INFO_TIME_SIZE];
    T_NAV_EDIT_vCreatedLine(s_TrkEdit.u32DateTime, lang, font, 348, line, sizeof line, date);
    T_NAV_EDIT_vText(pBitmap, 306, 32, font, 131, line);
    T_NAV_EDIT_vText(pBitmap, 654 - (S32)G_STRING_u32GetWidth(font, date), 32, font, 131, date);
    char count[16], points[84];
    snprintf(count, sizeof count, "%d ", (int)s_TrkEdit.u16Count);
    char wideCount[40];
    U_WSTRING_vAscii2Unicode(wideCount, count, sizeof wideCount, FALSE);
    memset(points, 0, sizeof points);
    // Both calls stop four bytes short of the buffer, and the second also subtracts what the count
    // has used. Those last bytes keep the zeros from the memset.
    U_WSTRING_vw_strncpy(points, wideCount, sizeof points - 4, FALSE);
    U_WSTRING_vw_strncat(points, T_NAV_EDIT_pcText(Edit_Trackpoints, lang),
                         sizeof points - 4 - U_WSTRING_u32w_strlen(points, FALSE), FALSE);
    T_NAV_EDIT_vText(pBitmap, 306, 62, font, 131, points);
}

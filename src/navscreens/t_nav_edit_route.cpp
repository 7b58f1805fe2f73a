// The edit route screen: a route's name and its points over a copy of the route record, the
// points appended from the list of all waypoints and moved or deleted through a small pop-up.
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_messagebox.h"
#include "menu/u_menu.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navedit.h"

// Cursor keys move the focus, scroll a list or change the copied route, and eState tells which
// label, list or pop-up item has the focus. T_NAV_EDIT_vEditRouteSetup has to fill this record
// before a key or a redraw reads it. Changes mark the copy dirty, and the stored route stays as it
// was until T_NAV_vERSave writes the copy back; T_NAV_vERCancel just drops it. Both end in
// leave(), which closes the screen and then reports to the callback given at setup. Drawing only
// reads the record, so the highlight follows from eState and the list positions.
NAV_RTE_EDIT s_RteEdit;

namespace {

constexpr S32 kRows = 8;
// Name positions are byte offsets and a character takes two bytes, so the four characters sit at
// 0, 2, 4 and 6.
constexpr S32 kNameLast = 6;  // the fourth character

// Static because s_RteEdit.au16SortedIndexes keeps pointing at it after setup returns. It holds
// waypoint slots in sorted order, so a row number has to go through it to give a slot.
U16 s_au16AllWaypoints[MAX_WAYPOINTS];
// The name as it was before setup widens the one in the copy; saving hands it to
// T_NAV_EDIT_vStoreName next to the edited name.
char s_acOriginalName[NAV_ROUTE_NAME_SIZE];

// Signed, so that count() - 1 on an empty route gives -1 and not a huge unsigned number.
S32 count() {
    return (S32)s_RteEdit.Route.nCount;
}

// High byte first: the bytes 0x00 0x41 read as 0x0041. The U8 casts stop a byte above 0x7F from
// spreading its sign into the high half where char is signed.
U16 get(const char* s, S32 pos) {
    return (U16)(((U8)s[pos] << 8) | (U8)s[pos + 1]);
}

void put(char* s, S32 pos, U16 c) {
    s[pos] = (char)(c >> 8);
    s[pos + 1] = (char)(c & 0xFF);
}

void focus(RTE_EDIT_STATE e) {
    s_RteEdit.eState = e;
}

// Back to the "Waypoints" label with every list position at its start.
void toWaypoints() {
    focus(RTE_EDIT_WPTS);
    // nPosition has two meanings: a byte offset while the name is edited, a row while the waypoint
    // list has the focus. It goes back to 0 between the two, or one would be read as the other.
    s_RteEdit.nPosition = s_RteEdit.nTop = s_RteEdit.nRtePosition = s_RteEdit.nRteTop = 0;
}

bool first() {
    return s_RteEdit.nRtePosition <= 0;
}

// With a single point both first() and last() hold, so it can move neither way; popup() hides the
// move items by the same two tests.
bool last() {
    return s_RteEdit.nRtePosition >= count() - 1;
}

// The callback and index are copied before the close, so whatever the close or the callback does
// to the record cannot change which function is called or with what. A save reports to pSave,
// everything else to pCancel.
void leave(bool bSaved) {
    const NAV_EDIT_DONE_FN fn = bSaved ? s_RteEdit.pSave : s_RteEdit.pCancel;
    const U32 index = s_RteEdit.nIndex;
    // Closes only while this screen is the open one, so a late confirmation does not shut another
    // edit screen.
    if (s_eNavEditState == NAV_EDIT_ROUTE) T_NAV_EDIT_vClose();
    if (fn) fn(index);
}

// ---- Name -------------------------------------------------------------------------------------

void nameKey(const MSG_KEY_CHANGE* pMsg) {
    char* s = s_RteEdit.Route.sName;
    S32& pos = s_RteEdit.nPosition;
    // An offset outside the four characters returns to the first one before it is used to index
    // the name.
    if (pos < 0 || pos > kNameLast) pos = 0;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
        case CURSOR_SOUTH: {
            const U16 c = get(s, pos);
            const U16 n = pMsg->cursor == CURSOR_NORTH ? T_NAV_u16NextWCharInAlphabet(s_RteEdit.nLang, c)
                                                       : T_NAV_u16PrevWCharInAlphabet(s_RteEdit.nLang, c);
            put(s, pos, n);
            // Stepping from an empty place overwrites the terminator, so a new one goes behind the
            // letter. At offset 6 it lands in bytes 8 and 9, which the name buffer has to hold.
            if (c == 0) put(s, pos + 2, 0);
            s_RteEdit.bDirty = TRUE;
            break;
        }
        case CURSOR_EAST:
            // Right from the fourth character leaves the name and goes straight to Save, skipping
            // the waypoints.
            if (pos >= kNameLast) {
                pos = 0;
                focus(RTE_EDIT_SAVE);
            } else {
                pos += 2;
                // Moving onto the end of the name makes a space there to edit. With "AB" and pos
                // 2, pos becomes 4, the space goes to 4 and the terminator to 6. This alone does
                // not mark the route dirty.
                if (get(s, pos) == 0) {
                    put(s, pos, 0x0020);
                    put(s, pos + 2, 0);
                }
            }
            break;
        case CURSOR_WEST: {
            const U16 c = get(s, pos);
            // Undoes that space when the cursor moves back: a blank, ordinary or ideographic, is
            // cut only if it ends the name, so blanks between letters stay.
            if ((c == 0x0020 || c == 0x3000) && get(s, pos + 2) == 0) put(s, pos, 0);
            pos -= 2;
            if (pos < 0) {
                pos = 0;
                focus(RTE_EDIT_NAME);
            }
            break;
        }
        default:
            return;
    }
    T_NAV_EDIT_vGoodOnce(pMsg);
}

// ---- Points -----------------------------------------------------------------------------------

void append() {
    // The negative test comes first because the cast to U32 would turn -1 into a large number. An
    // empty waypoint list is refused here too.
    if (s_RteEdit.nPosition < 0 || (U32)s_RteEdit.nPosition >= s_RteEdit.nCount) {
        T_NAV_EDIT_vBad();
        return;
    }
    const U16 w = s_RteEdit.au16SortedIndexes[s_RteEdit.nPosition];
    const S32 n = count();
    // A full route is refused, and so is the waypoint that already ends the route, since that
    // would append a leg from a point to itself. The n > 0 test keeps the look at n - 1 inside the
    // array.
    if (n >= (S32)MAX_ROUTE_POINTS || (n > 0 && s_RteEdit.Route.anWaypoint[n - 1] == w)) {
        T_NAV_EDIT_vBad();
        return;
    }
    s_RteEdit.Route.anWaypoint[n] = w;
    s_RteEdit.Route.nCount = (U32)(n + 1);
    s_RteEdit.bDirty = TRUE;
    s_RteEdit.nRtePosition = n;
    // Puts the new point on the last visible row once the list overflows: for n = 7 there are 8
    // points and top stays 0, for n = 8 there are 9 and top becomes 1, showing rows 1 to 8.
    s_RteEdit.nRteTop = n + 1 > kRows - 1 ? n + 1 - kRows : 0;
    // The focus follows the new point into the route list, so another right key opens its pop-up;
    // a left key returns to the waypoint list at the same row.
    focus(RTE_EDIT_WPTS_RTE);
    T_NAV_EDIT_vGood();
}

// Does not check its indexes: moveUp() and moveDown() first make sure that the neighbour exists.
void swap(S32 a, S32 b) {
    U16* p = s_RteEdit.Route.anWaypoint;
    const U16 t = p[a];
    p[a] = p[b];
    p[b] = t;
    s_RteEdit.bDirty = TRUE;
}

void moveUp() {
    if (first()) {
        T_NAV_EDIT_vBad();
        return;
    }
    S32& pos = s_RteEdit.nRtePosition;
    swap(pos, pos - 1);
    // The position follows the point, so repeated right keys carry the same point further up.
    pos--;
    if (pos < s_RteEdit.nRteTop) s_RteEdit.nRteTop = pos;
    // At the top the Up item disappears from the pop-up, so the focus has to pass to Down, which a
    // swap guarantees is there: at least two points exist.
    if (first()) focus(RTE_EDIT_MENU_DOWN);
    T_NAV_EDIT_vGood();
}

void moveDown() {
    if (last()) {
        T_NAV_EDIT_vBad();
        return;
    }
    S32& pos = s_RteEdit.nRtePosition;
    swap(pos, pos + 1);
    pos++;
    if (pos > s_RteEdit.nRteTop + kRows - 1) s_RteEdit.nRteTop++;
    // The mirror of moveUp(): at the end Down is hidden and the focus passes to Up.
    if (last()) focus(RTE_EDIT_MENU_UP);
    T_NAV_EDIT_vGood();
}

void remove() {
    const S32 n = count();
    S32& pos = s_RteEdit.nRtePosition;
    if (pos < 0 || pos >= n) {
        T_NAV_EDIT_vBad();
        return;
    }
    U16* p = s_RteEdit.Route.anWaypoint;
    // Closes the gap. Removing row 1 of 4 moves two entries down; removing the last row moves
    // none.
    memmove(p + pos, p + pos + 1, (size_t)(n - pos - 1) * sizeof *p);
    p[n - 1] = 0;
    s_RteEdit.Route.nCount = (U32)(n - 1);
    s_RteEdit.bDirty = TRUE;
    // The route list never has the focus while empty, so removing the only point sends the focus
    // to the waypoint list, where a new one can be appended.
    if (n - 1 == 0) {
        s_RteEdit.nRtePosition = s_RteEdit.nRteTop = 0;
        focus(RTE_EDIT_WPTS_ALL);
    } else {
        // If the last row went, the position steps back onto the new last one: with n = 3 and pos
        // 2 it becomes 1. Otherwise it now names the point that moved up. The pop-up stays open on
        // Delete in both cases.
        if (pos > n - 2) pos = n - 2;
        if (pos < s_RteEdit.nRteTop) s_RteEdit.nRteTop = pos;
    }
    T_NAV_EDIT_vGood();
}

// Starts on the topmost item that popup() will show: Delete for a lone point, Down for the first
// of several, Up for the others.
void openPopup() {
    if (count() == 1)
        focus(RTE_EDIT_MENU_DEL);
    else if (first())
        focus(RTE_EDIT_MENU_DOWN);
    else
        focus(RTE_EDIT_MENU_UP);
    T_NAV_EDIT_vGood();
}

// Up and down in a list of n rows: refused at its ends, the top row following.
void scroll(const MSG_KEY_CHANGE* pMsg, S32& pos, S32& top, S32 n) {
    if (pMsg->cursor == CURSOR_NORTH) {
        if (pos <= 0) {
            T_NAV_EDIT_vBad();
            return;
        }
        pos--;
        if (pos < top) top = pos;
    } else {
        // Written as pos + 1 >= n so that an empty list, n = 0, refuses the key at pos 0.
        if (pos + 1 >= n) {
            T_NAV_EDIT_vBad();
            return;
        }
        pos++;
        // The window is eight rows, so with top 0 a step from row 7 to row 8 moves top to 1.
        if (pos > top + kRows - 1) top++;
    }
    T_NAV_EDIT_vGoodOnce(pMsg);
}

// An unchanged route leaves through the cancel path without writing. A changed one needs at least
// two points, otherwise a note is shown and the screen stays open with the edits kept.
void saveKey() {
    if (!s_RteEdit.bDirty) {
        leave(false);
        T_NAV_EDIT_vGood();
        return;
    }
    if (count() > 1) {
        T_NAV_vERSave();
        return;
    }
    T_NAV_vSetNavUINote(Cant_Save_Incomplete_Route, nullptr, FALSE);
    T_NAV_EDIT_vBad();
}

// The four direction flags exclude each other, so at most one branch runs per key. The switch also
// goes by the state at entry: a focus change made in a branch takes effect with the next key.
void cursorKey(const MSG_KEY_CHANGE* pMsg) {
    const CURSOR_POSITION c = pMsg->cursor;
    const bool up = c == CURSOR_NORTH, right = c == CURSOR_EAST, down = c == CURSOR_SOUTH, left = c == CURSOR_WEST;
    if (!up && !right && !down && !left) return;
    switch (s_RteEdit.eState) {
        case RTE_EDIT_NAME:
            if (right) focus(RTE_EDIT_NAME_VALUE), s_RteEdit.nPosition = 0;
            if (down) focus(RTE_EDIT_WPTS), s_RteEdit.nPosition = 0;
            T_NAV_EDIT_vGood();
            return;
        case RTE_EDIT_NAME_VALUE:
            nameKey(pMsg);
            return;
        case RTE_EDIT_WPTS:
            if (up || left) focus(RTE_EDIT_NAME), s_RteEdit.nPosition = 0;
            if (right) {
                s_RteEdit.nPosition = s_RteEdit.nTop = s_RteEdit.nRtePosition = s_RteEdit.nRteTop = 0;
                // Starts in the route list only if it has a row to highlight; an empty route
                // starts in the list to append from.
                focus(count() > 0 ? RTE_EDIT_WPTS_RTE : RTE_EDIT_WPTS_ALL);
            }
            if (down) focus(RTE_EDIT_SAVE);
            T_NAV_EDIT_vGood();
            return;
        case RTE_EDIT_WPTS_ALL:
            if (up || down) scroll(pMsg, s_RteEdit.nPosition, s_RteEdit.nTop, (S32)s_RteEdit.nCount);
            if (right) append();
            if (left) toWaypoints(), T_NAV_EDIT_vGood();
            return;
        case RTE_EDIT_WPTS_RTE:
            if (up || down) scroll(pMsg, s_RteEdit.nRtePosition, s_RteEdit.nRteTop, count());
            if (right) openPopup();
            if (left) focus(RTE_EDIT_WPTS_ALL), T_NAV_EDIT_vGood();
            return;
        case RTE_EDIT_MENU_UP:
            if (up) T_NAV_EDIT_vBad();
            if (right) moveUp();
            // Down skips the Down item when the point is last, because that item is not shown
            // then.
            if (down) focus(last() ? RTE_EDIT_MENU_DEL : RTE_EDIT_MENU_DOWN), T_NAV_EDIT_vGood();
            if (left) focus(RTE_EDIT_WPTS_RTE), T_NAV_EDIT_vGood();
            return;
        case RTE_EDIT_MENU_DOWN:
            if (up) {
                if (first())
                    T_NAV_EDIT_vBad();
                else
                    focus(RTE_EDIT_MENU_UP), T_NAV_EDIT_vGood();
            }
            if (right) moveDown();
            if (down) focus(RTE_EDIT_MENU_DEL), T_NAV_EDIT_vGood();
            if (left) focus(RTE_EDIT_WPTS_RTE), T_NAV_EDIT_vGood();
            return;
        case RTE_EDIT_MENU_DEL:
            if (up) {
                // Up from Delete goes to the nearest shown item: Down, else Up. A lone point has
                // neither and the key is refused.
                if (!last())
                    focus(RTE_EDIT_MENU_DOWN), T_NAV_EDIT_vGood();
                else if (!first())
                    focus(RTE_EDIT_MENU_UP), T_NAV_EDIT_vGood();
                else
                    T_NAV_EDIT_vBad();
            }
            if (right) remove();
            if (down) T_NAV_EDIT_vBad();
            if (left) focus(RTE_EDIT_WPTS_RTE), T_NAV_EDIT_vGood();
            return;
        case RTE_EDIT_SAVE:
            if (up || left) focus(RTE_EDIT_WPTS), T_NAV_EDIT_vGood();
            if (right) saveKey();
            if (down) T_NAV_EDIT_vGood();
            return;
        default:
            return;
    }
}

// Goes back one level: from the pop-up to its point, from a list or the name to its label, and
// from a label out of the screen. Edits made at the inner levels stay in the copy.
void exitKey() {
    switch (s_RteEdit.eState) {
        case RTE_EDIT_NAME:
        case RTE_EDIT_WPTS:
        case RTE_EDIT_SAVE: {
            const U32 lang = (U32)nCurrentLanguage();
            // A dirty route with two or more points can be saved, so the question offers both save
            // and cancel. With fewer it can only be discarded, and No has no handler, which leaves
            // the editor as it is.
            if (s_RteEdit.bDirty && count() > 1)
                T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_EDIT_pcText(Save_Changes, lang), T_NAV_vERCancel,
                                                        T_NAV_vERSave, TRUE, 0);
            else if (s_RteEdit.bDirty)
                T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_EDIT_pcText(Discard_Incomplete_Route, lang), nullptr,
                                                        T_NAV_vERCancel, TRUE, 0);
            else
                leave(false);
            break;
        }
        case RTE_EDIT_NAME_VALUE:
            focus(RTE_EDIT_NAME);
            s_RteEdit.nPosition = 0;
            break;
        case RTE_EDIT_WPTS_ALL:
        case RTE_EDIT_WPTS_RTE:
            toWaypoints();
            break;
        case RTE_EDIT_MENU_UP:
        case RTE_EDIT_MENU_DOWN:
        case RTE_EDIT_MENU_DEL:
            focus(RTE_EDIT_WPTS_RTE);
            break;
        default:
            T_NAV_EDIT_vClose();
            return;
    }
    T_NAV_EDIT_vGood();
}

}  // namespace

// Fills the whole record under the screens' lock and opens the screen last, so that it is not
// shown over half-filled data.
void T_NAV_EDIT_vEditRouteSetup(U32 nIndex, NAV_EDIT_DONE_FN pSave, NAV_EDIT_DONE_FN pCancel,
                                const char* const* pTitle) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_RteEdit.eState = RTE_EDIT_NAME;
    s_RteEdit.nPosition = s_RteEdit.nTop = 0;
    U32 sort = 0;
    if (!H_DATABASE_bFetchU32(FCC("SNWS"), &sort)) sort = 0;
    // Keeps the stored order within 0 to 3 before the cast to the enum: a stored 7 becomes 3, a
    // missing value 0.
    if (sort >= 4) sort = 3;
    s_RteEdit.eSortBy = (NAV_WPT_SORT_ORDER)sort;
    S32 n = 0;
    T_NAV_vGetSortedWaypoints(s_RteEdit.eSortBy, &n, s_au16AllWaypoints, FALSE);
    s_RteEdit.au16SortedIndexes = s_au16AllWaypoints;
    // A negative number of waypoints becomes 0; cast to U32 it would let rows run past the array.
    s_RteEdit.nCount = n > 0 ? (U32)n : 0;
    s_RteEdit.nRtePosition = s_RteEdit.nRteTop = 0;
    s_RteEdit.nIndex = nIndex;
    s_RteEdit.nLang = (U32)nCurrentLanguage();
    memset(&s_RteEdit.Route, 0, sizeof s_RteEdit.Route);
    T_NAV_vCopyRoute((U16)nIndex, &s_RteEdit.Route);
    // Later code indexes anWaypoint by this count, so it is cut to the array's size here, once.
    if (s_RteEdit.Route.nCount > MAX_ROUTE_POINTS) s_RteEdit.Route.nCount = MAX_ROUTE_POINTS;
    // The name is widened in place, so its source has to be a separate copy taken first.
    memcpy(s_acOriginalName, s_RteEdit.Route.sName, sizeof s_acOriginalName);
    T_NAV_EDIT_vWideName(s_RteEdit.Route.sName, sizeof s_RteEdit.Route.sName, s_acOriginalName,
                         sizeof s_acOriginalName);
    s_RteEdit.pSave = pSave;
    s_RteEdit.pCancel = pCancel;
    s_RteEdit.bDirty = FALSE;
    T_NAV_EDIT_vOpen(NAV_EDIT_ROUTE, pTitle, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Returns FALSE for a null message or a key not used here. Exit and cursor keys return TRUE even
// if the move itself was refused.
BOOLEAN T_NAV_vEditRouteHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    if (!pMsg) return FALSE;
    if (pMsg->key == KEYBIT_EXIT) {
        exitKey();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    cursorKey(pMsg);
    return TRUE;
}

// Also the Yes of a confirmation, run by the message-box task: it takes the screens' lock (it
// nests).
void T_NAV_vERSave(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    // The name is converted in a second copy, so that the record keeps its two-byte form and can
    // be edited further if the save fails.
    ROUTE r = s_RteEdit.Route;
    T_NAV_EDIT_vStoreName(r.sName, sizeof r.sName, s_RteEdit.Route.sName, sizeof s_RteEdit.Route.sName,
                          s_acOriginalName);
    // On failure the screen stays open, still dirty, and the callback does not run.
    if (!T_NAV_bSaveRoute((U16)s_RteEdit.nIndex, &r, FALSE)) {
        L_MUTEX_Unlock(RES_NAV_EDIT);
        T_NAV_EDIT_vBad();
        return;
    }
    leave(true);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    T_NAV_EDIT_vGood();
}

// Nothing has to be undone, since the edits were made only in the copy.
void T_NAV_vERCancel(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    leave(false);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    T_NAV_EDIT_vGood();
}

// ---- Drawing --------------------------------------------------------------------------------------

namespace {

void arrow(BITMAP* b, S32 x, S32 y) {
    U_MENU_vDrawArrowRight(b, POINT{x, y}, 23, T_NAV_EDIT_colEntry(131));
}

// Draws nothing for a free slot, so a deleted waypoint leaves its row blank. The caller holds
// RES_NAV_DATA while the record is read.
void waypointName(BITMAP* b, S32 x, S32 y, const FONT_DEF* font, U16 slot) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(slot);
    if (!w || w->u8Status == WPT_STATUS_FREE) return;
    char text[NAV_WAYPOINT_NAME_SIZE + 2];
    T_NAV_vNameText(text, w->sName, NAV_WAYPOINT_NAME_SIZE);
    POINT at = {x, y};
    T_NAV_EDIT_vRenderWyptRteTrkName(b, T_NAV_EDIT_colEntry(131), &at, font, text);
}

void popup(BITMAP* b, const FONT_DEF* small) {
    struct Item {
        const char* const* text;
        RTE_EDIT_STATE state;
        bool shown;
    } const items[3] = {{Edit_Up, RTE_EDIT_MENU_UP, !first()},
                        {Edit_Down, RTE_EDIT_MENU_DOWN, !last()},
                        {Edit_Delete, RTE_EDIT_MENU_DEL, true}};
    const U32 lang = s_RteEdit.nLang;
    S32 n = 0;
    // Hidden items take no height: three items give 28 * 3 + 3 = 87, one gives 31.
    for (const Item& i : items) n += i.shown;
    const S32 dw = (S32)G_STRING_u32GetWidth(small, T_NAV_EDIT_pcText(Edit_Delete, lang));
    const S32 width = dw + 24, height = 28 * n + 3;
    const S32 W = b->pixels_wide;
    // Beside the route list if it fits, else flush with the right edge: at W = 800 a dw of 60
    // gives x 706, a dw of 80 gives 800 - 104 = 696.
    const S32 x = dw + 730 < W ? 706 : W - width;
    // Centred on the selected row, with y growing upwards, then held inside the list frame. Three
    // items at row 0 give 301 - 43 = 258, cut to 237; at row 7 they give 62, raised to 90.
    S32 bottom = 301 - 28 * (s_RteEdit.nRtePosition - s_RteEdit.nRteTop) - height / 2;
    if (bottom > 324 - height) bottom = 324 - height;
    if (bottom < 90) bottom = 90;
    T_NAV_EDIT_vRounded(b, 129, x, bottom, (U32)width, (U32)height, 3, true);
    T_NAV_EDIT_vRounded(b, 128, x, bottom, (U32)width, (U32)height, 3, false);
    S32 top = bottom + height - 2;
    S32 k = 0;
    for (const Item& i : items) {
        if (!i.shown) continue;
        const S32 y0 = top - 28;
        if (s_RteEdit.eState == i.state) {
            const POINT at = {x + 2, y0 + 1};
            G_BOX_vDrawFilled(b, T_NAV_EDIT_colEntry(128), &at, (U32)(width - 4), 27);
            arrow(b, x + width - 14, y0 + 4);
        }
        T_NAV_EDIT_vText(b, x + 6, y0 + 8, small, 131, T_NAV_EDIT_pcText(i.text, lang));
        // Separators go only between items, so none is drawn under the last one.
        if (++k < n) T_NAV_EDIT_vLine(b, 131, x + 2, y0, x + width - 3, y0);
        top = y0;
    }
}

}  // namespace

void T_NAV_vEditRouteRender(BITMAP* pBitmap) {
    const U32 lang = s_RteEdit.nLang;
    const FONT_DEF* font = T_NAV_EDIT_pBoldFont(17);
    const FONT_DEF* small = T_NAV_EDIT_pBoldFont(14);
    const RTE_EDIT_STATE e = s_RteEdit.eState;

    POINT at = {160, 3};
    G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(129), &at, 640, 480);
    T_NAV_EDIT_vRounded(pBitmap, 128, 160, 430, 640, 50, 5, true);
    T_NAV_EDIT_vRounded(pBitmap, 131, 160, 430, 640, 50, 5, false);
    T_NAV_EDIT_vRounded(pBitmap, 131, 161, 431, 638, 48, 3, false);
    const char* title = T_NAV_EDIT_pcText(s_pNavEditTitle, lang);
    if (s_pNavEditTitle)
        T_NAV_EDIT_vText(pBitmap, 160 + (640 - (S32)G_STRING_u32GetWidth(font, title)) / 2, 450, font, 131, title);

    // Name.
    const char* nameLabel = T_NAV_EDIT_pcText(Edit_Name, lang);
    const S32 lw = (S32)G_STRING_u32GetWidth(font, nameLabel);
    if (e == RTE_EDIT_NAME) {
        T_NAV_EDIT_vRounded(pBitmap, 128, 170, 384, (U32)lw + 9, 33, 3, true);
        T_NAV_EDIT_vRounded(pBitmap, 131, 170, 384, (U32)lw + 9, 33, 3, false);
    }
    T_NAV_EDIT_vText(pBitmap, 175, 389, font, 131, nameLabel);
    const S32 bx = 175 + lw + 15;
    // Without this test a very long label would make 780 - bx negative, and the cast to U32 a huge
    // width.
    if (bx < 780) {
        if (e == RTE_EDIT_NAME_VALUE) T_NAV_EDIT_vRounded(pBitmap, 128, bx, 384, (U32)(780 - bx), 33, 3, true);
        T_NAV_EDIT_vRounded(pBitmap, 130, bx, 384, (U32)(780 - bx), 33, 3, false);
    }
    if (e == RTE_EDIT_NAME_VALUE) {
        // While editing, the two-byte name is drawn with nPosition as its cursor offset; otherwise
        // it is first converted to its display form.
        T_NAV_EDIT_vPutEditText(pBitmap, bx + 5, 389, font, s_RteEdit.Route.sName, sizeof s_RteEdit.Route.sName,
                                TRUE, s_RteEdit.nPosition, FALSE, lang);
    } else {
        char name[2 * NAV_ROUTE_NAME_SIZE + 4];
        T_NAV_EDIT_vDisplayName(s_RteEdit.Route.sName, sizeof s_RteEdit.Route.sName, name, sizeof name);
        POINT n = {bx + 5, 389};
        T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, T_NAV_EDIT_colEntry(131), &n, font, name);
    }

    // "Waypoints".
    const char* wptLabel = T_NAV_EDIT_pcText(Edit_Waypoints, lang);
    const S32 ww = (S32)G_STRING_u32GetWidth(font, wptLabel);
    if (e == RTE_EDIT_WPTS) {
        T_NAV_EDIT_vRounded(pBitmap, 128, 170, 349, (U32)ww + 31, 33, 3, true);
        T_NAV_EDIT_vRounded(pBitmap, 131, 170, 349, (U32)ww + 31, 33, 3, false);
        arrow(pBitmap, ww + 178, 354);
    }
    T_NAV_EDIT_vText(pBitmap, 175, 354, font, 131, wptLabel);

    // The two lists.
    T_NAV_EDIT_vRounded(pBitmap, 131, 160, 78, 638, 288, 4, false);
    T_NAV_EDIT_vRounded(pBitmap, 131, 161, 79, 636, 286, 2, false);
    for (S32 x : {174, 464}) {
        T_NAV_EDIT_vRounded(pBitmap, 131, x, 88, 248, 238, 4, false);
        T_NAV_EDIT_vRounded(pBitmap, 131, x + 1, 89, 246, 236, 2, false);
    }
    const char* all = T_NAV_EDIT_pcText(Edit_All, lang);
    const char* inRoute = T_NAV_EDIT_pcText(Edit_In_Route, lang);
    T_NAV_EDIT_vText(pBitmap, 420 - (S32)G_STRING_u32GetWidth(small, all), 328, small, 131, all);
    T_NAV_EDIT_vText(pBitmap, 710 - (S32)G_STRING_u32GetWidth(small, inRoute), 328, small, 131, inRoute);
    const bool inPopup = e == RTE_EDIT_MENU_UP || e == RTE_EDIT_MENU_DOWN || e == RTE_EDIT_MENU_DEL;
    // Held over the whole loop because waypointName() reads records through pointers into the
    // waypoint data.
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (S32 j = 0; j < kRows; j++) {
        const S32 y = 290 - 28 * j;
        const S32 i = s_RteEdit.nTop + j;
        if (i >= 0 && (U32)i < s_RteEdit.nCount) {
            if (e == RTE_EDIT_WPTS_ALL && i == s_RteEdit.nPosition) {
                T_NAV_EDIT_vRounded(pBitmap, 128, 177, y - 3, 242, 29, 2, true);
                T_NAV_EDIT_vRounded(pBitmap, 130, 177, y - 3, 242, 29, 2, false);
                arrow(pBitmap, 427, y);
            }
            waypointName(pBitmap, 180, y, font, s_RteEdit.au16SortedIndexes[i]);
        }
        const S32 k = s_RteEdit.nRteTop + j;
        if (k >= 0 && k < count()) {
            // The point stays marked while the pop-up is open, so one can see which point is being
            // moved.
            if ((e == RTE_EDIT_WPTS_RTE || inPopup) && k == s_RteEdit.nRtePosition) {
                T_NAV_EDIT_vRounded(pBitmap, 128, 467, y - 3, 242, 29, 2, true);
                T_NAV_EDIT_vRounded(pBitmap, 130, 467, y - 3, 242, 29, 2, false);
                // Beside the row box, as in the waypoint list, not over the point's name.
                arrow(pBitmap, 717, y);
            }
            waypointName(pBitmap, 470, y, font, s_RteEdit.Route.anWaypoint[k]);
        }
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    // Drawn after both lists because it lies over their rows.
    if (inPopup && count() > 0) popup(pBitmap, small);

    // Save.
    const char* save = T_NAV_EDIT_pcText(Edit_Save, lang);
    // The box is sized from the label, so it fits each language: a 40 wide text gives a 63 wide
    // box.
    const S32 sw = (S32)G_STRING_u32GetWidth(font, save);
    if (e == RTE_EDIT_SAVE) {
        T_NAV_EDIT_vRounded(pBitmap, 128, 170, 4, (U32)sw + 23, 33, 3, true);
        arrow(pBitmap, sw + 177, 9);
    }
    T_NAV_EDIT_vRounded(pBitmap, e == RTE_EDIT_SAVE ? 131 : 130, 170, 4, (U32)sw + 23, 33, 3, false);
    T_NAV_EDIT_vText(pBitmap, 175, 9, font, 131, save);
}

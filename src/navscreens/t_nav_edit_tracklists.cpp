// The track and route selection lists: a fixed panel at the right of the screen under a title
// box, a created-date box below it; the route list can ask for the direction of travel.
#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_string.h"
#include "menu/t_messagebox.h"
#include "menu/u_dialog.h"
#include "menu/u_info.h"
#include "menu/u_menu.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navedit.h"

// In both records the position and top are places in the sorted list, not store slots;
// au16SortedIndexes translates a place into its slot. Filled by the setup functions and read by
// the keys, the drawing and the confirmation's answers.
NAV_TRK_SEL s_TrkSel;
NAV_RTE_SEL s_RteSel;

namespace {

constexpr S32 kTrackRows = 6;
// Counts the direction row when it is shown, so at the top of such a list seven routes are
// visible.
constexpr S32 kRouteRows = 8;

// Text and value arrays are parallel and are indexed by bReverse: 0 is forward, 1 is reverse.
const MENU_TEXT aDirectionChoices[2] = {Edit_Forward, Edit_Reverse};
const U32 aDirectionValues[2] = {0, 1};

// The direction row has place -1, which leaves the routes numbered from 0 whether or not the
// question is shown.
S32 firstRouteRow() {
    return s_RteSel.bAskDirection ? -1 : 0;
}

// Mind the order: the No action comes before the Yes action, as the message box expects it.
void confirm(const char* const* pConfirmation, MESSAGEBOX_ACTION pNo, MESSAGEBOX_ACTION pYes) {
    T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_EDIT_pcText(pConfirmation, (U32)nCurrentLanguage()), pNo, pYes,
                                            TRUE, 0);
    T_NAV_EDIT_vGood();
}

// Up and down in a list of count entries whose first row is first, rows rows shown from top.
void scroll(const MSG_KEY_CHANGE* pMsg, S32& pos, S32& top, S32 first, S32 count, S32 rows) {
    if (pMsg->cursor == CURSOR_NORTH) {
        if (pos <= first) {
            T_NAV_EDIT_vBad();
            return;
        }
        pos--;
        if (pos < top) top = pos;
    } else {
        if (pos + 1 >= count) {
            T_NAV_EDIT_vBad();
            return;
        }
        pos++;
        if (pos > top + rows - 1) top++;
    }
    T_NAV_EDIT_vGoodOnce(pMsg);
}

}  // namespace

BOOLEAN T_NAV_EDIT_bSelectTrackSetup(NAV_SELECT_TRACK_FN pSelect, const char* const* pConfirmation,
                                     const char* const* pTitle) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    S32 count = 0;
    U16 slots[MAX_TRACKS];
    T_NAV_vGetTracks(&count, slots);
    // An empty list returns FALSE before s_TrkSel is touched, and no screen opens. The lock has to
    // be released on this path too.
    if (count <= 0) {
        L_MUTEX_Unlock(RES_NAV_EDIT);
        return FALSE;
    }
    // Bounds the count to the array, since the keys and the drawing use it as the limit for
    // indexing.
    if (count > (S32)MAX_TRACKS) count = MAX_TRACKS;
    // The whole array is copied, but only the first nCount entries have a meaning.
    memcpy(s_TrkSel.au16SortedIndexes, slots, sizeof slots);
    s_TrkSel.nCount = (U32)count;
    s_TrkSel.nPosition = s_TrkSel.nTop = 0;
    s_TrkSel.nLang = (U32)nCurrentLanguage();
    s_TrkSel.pSelect = pSelect;
    s_TrkSel.pConfirmation = pConfirmation;
    T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_TRACK, pTitle, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return TRUE;
}

BOOLEAN T_NAV_EDIT_bSelectRouteSetup(BOOLEAN bAskDirection, NAV_SELECT_ROUTE_FN pSelect,
                                     const char* const* pConfirmation, const char* const* pTitle) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    S32 count = 0;
    U16 slots[MAX_ROUTES];
    T_NAV_vGetRoutes(&count, slots);
    if (count <= 0) {
        L_MUTEX_Unlock(RES_NAV_EDIT);
        return FALSE;
    }
    if (count > (S32)MAX_ROUTES) count = MAX_ROUTES;
    memcpy(s_RteSel.au16SortedIndexes, slots, sizeof slots);
    s_RteSel.nCount = (U32)count;
    s_RteSel.bAskDirection = bAskDirection ? TRUE : FALSE;
    // firstRouteRow reads bAskDirection, so that field must be set first. With the question shown,
    // both start at -1 and the direction row has the focus.
    s_RteSel.nPosition = s_RteSel.nTop = firstRouteRow();
    s_RteSel.bReverse = FALSE;
    s_RteSel.nLang = (U32)nCurrentLanguage();
    s_RteSel.pSelect = pSelect;
    s_RteSel.pConfirmation = pConfirmation;
    T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_ROUTE, pTitle, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return TRUE;
}

// Runs directly from the key or as the confirmation's Yes. Everything needed is copied under the
// lock, then the screen closes and the lock is released before the callback, which may therefore
// open a screen of its own.
void T_NAV_vSTSelect(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    const S32 pos = s_TrkSel.nPosition;
    // The sign is tested before the cast, because -1 as a U32 would be a huge number. An invalid
    // place calls no callback and just gives the good feedback.
    const bool valid = pos >= 0 && (U32)pos < s_TrkSel.nCount;
    const U16 index = valid ? s_TrkSel.au16SortedIndexes[pos] : 0;
    const NAV_SELECT_TRACK_FN select = s_TrkSel.pSelect;
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    if (valid && select)
        select(index);
    else
        T_NAV_EDIT_vGood();
}

// The confirmation's No. The selection callback does not run, so the caller gets no slot.
void T_NAV_vSTCancel(void) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGood();
}

void T_NAV_vSRSelect(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    const S32 pos = s_RteSel.nPosition;
    // Place -1 is the direction row and selects no route, so it fails this test like a place past
    // the end.
    const bool valid = pos >= 0 && (U32)pos < s_RteSel.nCount;
    const U16 index = valid ? s_RteSel.au16SortedIndexes[pos] : 0;
    // Copied with the index before the close, so the callback gets the direction that was set when
    // the route was chosen.
    const BOOLEAN reverse = s_RteSel.bReverse;
    const NAV_SELECT_ROUTE_FN select = s_RteSel.pSelect;
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    if (valid && select)
        select(index, reverse);
    else
        T_NAV_EDIT_vGood();
}

void T_NAV_vSRCancel(void) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGood();
}

BOOLEAN T_NAV_EDIT_bSelectTrackKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_EXIT) {
        // Leaving the list this way does not tell the caller: pSelect is not called.
        T_NAV_EDIT_vClose();
        T_NAV_EDIT_vGood();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
        case CURSOR_SOUTH:
            scroll(pMsg, s_TrkSel.nPosition, s_TrkSel.nTop, 0, (S32)s_TrkSel.nCount, kTrackRows);
            break;
        case CURSOR_EAST:
            // With a confirmation text the choice waits for the answer, and the list's position
            // must still be valid then, as T_NAV_vSTSelect reads it afresh. Without one the
            // selection is made at once.
            if (s_TrkSel.pConfirmation)
                confirm(s_TrkSel.pConfirmation, T_NAV_vSTCancel, T_NAV_vSTSelect);
            else
                T_NAV_vSTSelect();
            break;
        case CURSOR_WEST:
            T_NAV_EDIT_vBad();
            break;
        default:
            break;
    }
    return TRUE;
}

BOOLEAN T_NAV_EDIT_bSelectRouteKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_EXIT) {
        T_NAV_EDIT_vClose();
        T_NAV_EDIT_vGood();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    // On the direction row East and West set reverse and forward and refuse a repeat. On a route
    // East selects and West is refused.
    const bool direction = s_RteSel.nPosition < 0;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
        case CURSOR_SOUTH:
            scroll(pMsg, s_RteSel.nPosition, s_RteSel.nTop, firstRouteRow(), (S32)s_RteSel.nCount, kRouteRows);
            break;
        case CURSOR_EAST:
            if (direction) {
                if (s_RteSel.bReverse) {
                    T_NAV_EDIT_vBad();
                } else {
                    s_RteSel.bReverse = TRUE;
                    T_NAV_EDIT_vGood();
                }
            } else if (s_RteSel.pConfirmation) {
                confirm(s_RteSel.pConfirmation, T_NAV_vSRCancel, T_NAV_vSRSelect);
            } else {
                T_NAV_vSRSelect();
            }
            break;
        case CURSOR_WEST:
            if (direction && s_RteSel.bReverse) {
                s_RteSel.bReverse = FALSE;
                T_NAV_EDIT_vGood();
            } else {
                T_NAV_EDIT_vBad();
            }
            break;
        default:
            break;
    }
    return TRUE;
}

// ---- Drawing --------------------------------------------------------------------------------------

namespace {

// Three outlines, each one pixel further in, then a filled centre. An inset of n on both sides
// takes 2n from the size, so a width of 274 leaves 268 for the centre.
void panel(BITMAP* b, S32 x, U32 w, U32 h) {
    T_NAV_EDIT_vRounded(b, 128, x, 109, w, h, 4, false);
    T_NAV_EDIT_vRounded(b, 131, x + 1, 110, w - 2, h - 2, 4, false);
    T_NAV_EDIT_vRounded(b, 131, x + 2, 111, w - 4, h - 4, 2, false);
    T_NAV_EDIT_vRounded(b, 129, x + 3, 112, w - 6, h - 6, 2, true);
}

void scrollTab(BITMAP* b, S32 x, bool bUp, bool bDown) {
    const POINT at = {x, 110};
    T_NAV_vDrawScrollTab(b, &at, 40, bUp, bDown);
}

void createdBox(BITMAP* b, S32 x, U32 u32Time, U32 nLang, const FONT_DEF* font) {
    T_NAV_EDIT_vRounded(b, 128, 289, 7, 382, 78, 6, true);
    T_NAV_EDIT_vRounded(b, 131, 290, 8, 380, 76, 5, false);
    T_NAV_EDIT_vRounded(b, 131, 291, 9, 378, 74, 3, false);
    char line[124], date[T_INFO_TIME_SIZE];
    // The lists' line takes ": " in every language.
    T_NAV_EDIT_vCreatedLine(u32Time, nLang, font, 348, line, sizeof line, date, FALSE);
    T_NAV_EDIT_vText(b, x, 22, font, 131, line);
    T_NAV_EDIT_vText(b, 654 - (S32)G_STRING_u32GetWidth(font, date), 22, font, 131, date);
}

void name(BITMAP* b, S32 x, S32 y, const FONT_DEF* font, const char* pcName, U32 u32Size) {
    // A slot without a record passes null here, and its row stays blank.
    if (!pcName) return;
    char text[NAV_EDIT_NAME_ROOM + 2];
    T_NAV_vNameText(text, pcName, u32Size);
    POINT at = {x, y};
    T_NAV_EDIT_vRenderWyptRteTrkName(b, T_NAV_EDIT_colEntry(131), &at, font, text);
}

}  // namespace

void T_NAV_vSelectTrackRender(BITMAP* pBitmap) {
    const FONT_DEF* font = T_NAV_EDIT_pBoldFont(17);
    T_NAV_vDrawTitleBox(pBitmap, s_pNavEditTitle, s_TrkSel.nLang);
    panel(pBitmap, 343, 274, 296);
    const S32 count = (S32)s_TrkSel.nCount;
    // The lower arrow shows while entries remain past the window: top 2 with 6 rows and 9 entries
    // gives 8 < 9, so one more is below.
    scrollTab(pBitmap, 615, s_TrkSel.nTop > 0, s_TrkSel.nTop + kTrackRows < count);
    U32 time = 0;
    // The headers are read through pointers into the track store, so the data lock is held for the
    // whole loop. The focused track's date is copied out for use after the unlock.
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (S32 j = 0; j < kTrackRows && s_TrkSel.nTop + j < count; j++) {
        const S32 i = s_TrkSel.nTop + j;
        const S32 y = 276 - 32 * j;
        // The highlight is filled, so it has to be drawn before the name.
        if (i == s_TrkSel.nPosition) {
            T_NAV_EDIT_vRounded(pBitmap, 130, 350, y - 3, 260, 29, 2, false);
            T_NAV_EDIT_vRounded(pBitmap, 128, 351, y - 2, 258, 27, 2, true);
            U_MENU_vDrawArrowRight(pBitmap, POINT{592, y}, 23, T_NAV_EDIT_colEntry(131));
        }
        const TRACK_HEADER* h = T_NAV_pGetTrackHeader(s_TrkSel.au16SortedIndexes[i]);
        if (h && i == s_TrkSel.nPosition) time = h->u32DateTime;
        name(pBitmap, 356, y, font, h ? h->sName : nullptr, NAV_TRACK_NAME_SIZE);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    createdBox(pBitmap, 306, time, s_TrkSel.nLang, font);
}

void T_NAV_vSelectRouteRender(BITMAP* pBitmap) {
    const FONT_DEF* font = T_NAV_EDIT_pBoldFont(17);
    const FONT_DEF* small = T_NAV_EDIT_pBoldFont(14);
    const U32 lang = s_RteSel.nLang;
    T_NAV_vDrawTitleBox(pBitmap, s_pNavEditTitle, lang);
    panel(pBitmap, 328, 304, 263);
    const S32 count = (S32)s_RteSel.nCount;
    // Compared with the first row instead of 0, because a list with the direction row begins at
    // -1.
    scrollTab(pBitmap, 630, s_RteSel.nTop != firstRouteRow(), s_RteSel.nTop + kRouteRows < count);
    bool focused = false;
    U32 time = 0, points = 0;
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (S32 j = 0; j < kRouteRows && s_RteSel.nTop + j < count; j++) {
        const S32 i = s_RteSel.nTop + j;
        const S32 y = 340 - 32 * j;
        // The direction row must be finished here: the continue keeps -1 from being used as an
        // index into au16SortedIndexes.
        if (i < 0) {
            T_NAV_EDIT_vText(pBitmap, 341, y, font, 131, T_NAV_EDIT_pcText(Edit_Direction, lang));
            if (s_RteSel.nPosition < 0) {
                M_SELECTION_BOX_PARAMETERS p = {};
                p.pSelectionList = aDirectionChoices;
                p.pSelectionValueArray = aDirectionValues;
                p.CurSelection = s_RteSel.bReverse ? 1 : 0;
                p.numberSelections = 2;
                U_MENU_vDrawControlSelectionBox(pBitmap, POINT{494, y - 2}, p.CurSelection, &p, 110);
            } else {
                T_NAV_EDIT_vRounded(pBitmap, 130, 494, y - 3, 111, 26, 2, false);
                const char* t = T_NAV_EDIT_pcText(s_RteSel.bReverse ? Edit_Reverse : Edit_Forward, lang);
                // Centres the word in the 111 wide box: a width of 61 leaves 50, so the text
                // starts at 494 + 25 = 519.
                T_NAV_EDIT_vText(pBitmap, 494 + (111 - (S32)G_STRING_u32GetWidth(small, t)) / 2, y + 3, small, 131,
                                 t);
            }
            continue;
        }
        const ROUTE* r = T_NAV_pGetRoute(s_RteSel.au16SortedIndexes[i]);
        if (i == s_RteSel.nPosition) {
            T_NAV_EDIT_vRounded(pBitmap, 130, 335, y - 3, 290, 29, 2, false);
            T_NAV_EDIT_vRounded(pBitmap, 128, 336, y - 2, 288, 27, 2, true);
            U_MENU_vDrawArrowRight(pBitmap, POINT{607, y}, 23, T_NAV_EDIT_colEntry(131));
            // Set when a route has the focus, even if its slot is empty; date and count then
            // remain 0.
            focused = true;
            if (r) time = r->u32DateTime, points = r->nCount;
        }
        // A slot that no longer holds a route shows an empty row.
        if (r && r->u32DateTime) name(pBitmap, 341, y, font, r->sName, NAV_ROUTE_NAME_SIZE);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    // With the focus on the direction row there is no route to describe, so the box below the list
    // is left out.
    if (!focused) return;
    createdBox(pBitmap, 310, time, lang, font);
    char count_[16], wideCount[40], line[84] = {};
    snprintf(count_, sizeof count_, "%u ", points);
    U_WSTRING_vAscii2Unicode(wideCount, count_, sizeof wideCount, FALSE);
    U_WSTRING_vw_strncpy(line, wideCount, sizeof line - 4, FALSE);
    // As on the edit track screen, the limits keep the last four bytes of the zeroed buffer out of
    // use.
    U_WSTRING_vw_strncat(line, T_NAV_EDIT_pcText(Edit_Waypoints, lang),
                         sizeof line - 4 - U_WSTRING_u32w_strlen(line, FALSE), FALSE);
    T_NAV_EDIT_vText(pBitmap, 310, 52, font, 131, line);
}

// The selection lists of the navigation edit screens: the waypoint list with its two lake-list
// modes, the point list of waypoints and routes, and its point action pop-up.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_datum.h"
#include "base/u_nav.h"
#include "base/u_stristr.h"
#include "base/u_wstring.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "graphics/g_box.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/t_messagebox.h"
#include "menu/u_dialog.h"
#include "menu/u_info.h"
#include "menu/u_menu.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"

namespace {

// Room for every waypoint and each route twice (to its start and to its end).
constexpr U32 kPointRoom = MAX_WAYPOINTS + 2 * MAX_ROUTES;
// Number of row slots on screen, each 40 pixels high. Key handling scrolls by this number and
// render() draws by it, so both must use the same value.
constexpr S32 kRows = 6;

// Shared by the waypoint list and both lake modes: it holds waypoint indexes or lake record
// numbers, and the mode flags tell which. Whoever changes the mode must refill it before it is
// read again.
U16 s_au16SortedIndexes[MAX_WAYPOINTS];
ST_POINT_TYPE_INDEX s_aRerservedBuffer2[kPointRoom];

// State of the waypoint list and of its lake modes. nPosition is the focused entry and nTop the
// entry in the first row slot; -1 stands for the sort row in both. With nTop at -1 the sort row
// takes the first slot and entries 0 to 4 follow. The setup functions fill it, the key handler
// moves through it, and render() and the select function read it.
struct WPT_SEL {
    S32 nPosition;
    S32 nTop;
    const U16* au16SortedIndexes;
    U32 nCount;
    NAV_WPT_SORT_ORDER eSortBy;
    NAV_LAKELIST_SORT_ORDER eSortByLakeList;
    NAV_FORMAT_ENUM ePosFormat;
    U32 nLang;
    NAV_SELECT_WAYPOINT_FN pSelect;
    NAV_SELECT_LAKE_FN pSelectLake;
    // Null means that a choice takes effect at once; otherwise the text is shown in a message box
    // first.
    const char* const* pConfirmation;
} s_WptSel = {-1,
              -1,
              s_au16SortedIndexes,
              0,
              NAV_WPT_SORT_BY_NAME,
              NAV_LAKELIST_SORT_BY_A_F,
              F_DD_MM_MMM,
              0,
              nullptr,
              nullptr,
              nullptr};

// The same state for the point list, with the same meaning of -1. It has its own array and count,
// so opening one list does not overwrite the entries of the other.
struct TWR_SEL {
    S32 nPosition;
    S32 nTop;
    const ST_POINT_TYPE_INDEX* atSortedList;
    U32 nCount;
    NAV_WPT_SORT_ORDER eSortBy;
    NAV_FORMAT_ENUM ePosFormat;
    U32 nLang;
    NAV_SELECT_POINT_FN pSelect;
    const char* const* pConfirmation;
    BOOLEAN bAllowFlyoutPositionMenu;
} s_TwrPointSel = {-1,      -1,   s_aRerservedBuffer2, 0, NAV_WPT_SORT_BY_NAME, F_DD_MM_MMM, 0, nullptr,
                   nullptr, FALSE};

typedef void (*NAV_POINT_ACTION_FN)(U32 u32Action, ST_POINT_TYPE_INDEX sPoint);
// State of the pop-up over the point list. It has no sort row, so nPosition starts at 0, the upper
// entry.
struct TWR_ACTION {
    S32 nPosition;
    S32 nTop;
    U32 nCount;
    NAV_POINT_ACTION_FN pSelect;
    U32 nLang;
    const char* const* pConfirmation;
} s_TwrPointSelAction = {0, 0, 3, nullptr, 0, nullptr};

// At most one of the two flags is TRUE; with both FALSE the list shows waypoints. Each setup
// function writes both, so that no mode is left over from the previous list.
BOOLEAN s_bLakeListMode = FALSE;
BOOLEAN s_bLQLakeListMode = FALSE;
// Worked out again on each render from the rows then in view, so the width can change while
// scrolling.
U32 u32GotoMenuWidth = 267;

// The sort order is used directly as an index here, so the entries must stay in the order of the
// sort values. The lists offer just a leading part: three for waypoints, six for points.
const char* const* const aSortByChoices[7] = {Sort_Name,    Sort_Time,   Sort_Distance, Sort_Waypoints,
                                              Sort_Talleks, Sort_Routes, Sort_Wendles};
const U32 aSortByValues[7] = {0, 1, 2, 3, 4, 5, 6};
// The fifth range is not a range of letters and is offered for the lake-chart list alone, so it
// has to stay last.
const char* const* const aSortByChoicesLakeList[5] = {Lake_Range_A_F, Lake_Range_G_L, Lake_Range_M_R,
                                                      Lake_Range_S_Z, Lake_Range_Kelvra};
const U32 aSortByValuesLakeList[5] = {0, 1, 2, 3, 4};

bool lakeMode() {
    return s_bLakeListMode || s_bLQLakeListMode;
}

// Record type passed to the lake-list calls: 1 for the LQ list, otherwise 0.
U32 lakeType() {
    return s_bLQLakeListMode ? 1u : 0u;
}

NAV_FORMAT_ENUM posFormat() {
    U32 f = F_DD_MM_MMM;
    // The default is set again after a failed fetch, so the result does not depend on what the
    // call left in f.
    if (!H_DATABASE_bFetchU32(FCC("SIPF"), &f)) f = F_DD_MM_MMM;
    return (NAV_FORMAT_ENUM)f;
}

// Both lists read and write this one setting, so a sort order chosen in one is the starting order
// of the other. It can therefore hold a value that the waypoint list does not offer.
U32 sortSetting() {
    U32 v = 0;
    if (!H_DATABASE_bFetchU32(FCC("SNWS"), &v)) v = 0;
    return v;
}

// Refills the index array in the current sort order and then the count. A negative count becomes
// 0, as the unsigned field would otherwise turn it into a huge number of entries.
void buildWaypoints() {
    S32 n = 0;
    T_NAV_vGetSortedWaypoints(s_WptSel.eSortBy, &n, s_au16SortedIndexes, TRUE);
    s_WptSel.nCount = n > 0 ? (U32)n : 0;
}

void buildPoints() {
    S32 n = 0;
    T_NAV_vGetSortedPointsList(s_TwrPointSel.eSortBy, &n, s_aRerservedBuffer2, TRUE, TRUE, FALSE, FALSE);
    s_TwrPointSel.nCount = n > 0 ? (U32)n : 0;
}

// Takes the language of the moment of the call, whereas the drawing code uses the language saved
// when the list was opened.
const char* text(const char* const* p) {
    return T_NAV_EDIT_pcText(p, (U32)nCurrentLanguage());
}

// ---- Lakes ---------------------------------------------------------------------------------------

const char* lakeName(U16 index, U32 type) {
    const char* n = U_CHART_GENERIC_pcLakeListGetName(index, type);
    // A missing name becomes an empty string, so the comparison and the formatting get a valid
    // pointer.
    return n ? n : "";
}

// Tells whether a lake belongs to a range. The letter ranges look at the first character without
// regard to case: "Huron" gives 'h', which lies between 'g' and 'l', so it is in the second range.
// A name that starts with a digit is in none of the letter ranges. The Kelvra range asks for a
// property of the record instead and exists for type 0 alone.
bool inRange(NAV_LAKELIST_SORT_ORDER r, U32 index, U32 type, const char* name) {
    static const char kFirst[4] = {'a', 'g', 'm', 's'}, kLast[4] = {'f', 'l', 'r', 'z'};
    if (r == NAV_LAKELIST_SORT_BY_KELVRA) return type == 0 && U_CHART_GENERIC_bLakeListIsKelvra(index);
    // Keeps r within the four entries of the letter tables.
    if (r > NAV_LAKELIST_SORT_BY_S_Z) return false;
    // The cast matters for characters above 127: a negative value passed to tolower is undefined.
    const int c = tolower((unsigned char)name[0]);
    return c >= kFirst[r] && c <= kLast[r];
}

// The array elements are record numbers, so the names are looked up for each comparison. qsort has
// no way to pass the type along, which is why there is one public wrapper per type.
int compareLakes(const void* a, const void* b, U32 type) {
    return (int)T_NAV_EDIT_s32StrcmpIgnoreCase(lakeName(*(const U16*)a, type),
                                               lakeName(*(const U16*)b, type));
}

// Opens the waypoint list (or a lake mode of it) on its sort row; the caller holds mutex 10.
void openWaypointList(NAV_SELECT_WAYPOINT_FN pSelect, NAV_SELECT_LAKE_FN pSelectLake,
                      const char* const* pConfirmation, const char* const* pTitle) {
    // The entry count is left alone here: the caller must have filled the index array and count
    // for the right mode before.
    s_WptSel.nPosition = s_WptSel.nTop = -1;
    s_WptSel.ePosFormat = posFormat();
    s_WptSel.nLang = (U32)nCurrentLanguage();
    s_WptSel.pSelect = pSelect;
    s_WptSel.pSelectLake = pSelectLake;
    s_WptSel.pConfirmation = pConfirmation;
    // Comes last, so the screen state changes once the list's fields are complete.
    T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_WAYPOINT, pTitle, nullptr);
}

// ---- Keys ----------------------------------------------------------------------------------------

bool waypointSortStep(bool bRight) {
    U32 s = s_WptSel.eSortBy;
    // This order can come from a setting saved by the point list. It is not among the three
    // choices drawn here, and either key leads from it to sorting by time.
    if (s == NAV_WPT_SORT_BY_WAYPOINTS) {
        s = NAV_WPT_SORT_BY_TIME;
    } else if (bRight) {
        if (s >= NAV_WPT_SORT_BY_DISTANCE) return false;
        s++;
    } else {
        if (s == 0) return false;
        s--;
    }
    s_WptSel.eSortBy = (NAV_WPT_SORT_ORDER)s;
    // Saves the order for the next opening; the rebuild that follows is needed because the indexes
    // are still in the old order.
    H_DATABASE_bUpdateValueU32(FCC("SNWS"), s, P_NORMAL);
    buildWaypoints();
    return true;
}

// Moves through the orders from 0 to ROUTES without wrapping and returns false at either end. A
// stored value above ROUTES cannot go right, and the left key brings it to ROUTES instead of one
// step down.
bool pointSortStep(bool bRight) {
    U32 s = s_TwrPointSel.eSortBy;
    if (bRight ? s >= NAV_WPT_SORT_BY_ROUTES : s == 0) return false;
    s = bRight ? s + 1 : (s > NAV_WPT_SORT_BY_ROUTES ? NAV_WPT_SORT_BY_ROUTES : s - 1);
    s_TwrPointSel.eSortBy = (NAV_WPT_SORT_ORDER)s;
    H_DATABASE_bUpdateValueU32(FCC("SNWS"), s, P_NORMAL);
    buildPoints();
    return true;
}

// The last range depends on the mode, as the LQ list has no Kelvra range. Unlike the sort order,
// the range is not saved. A range without lakes is accepted too: the count becomes 0 and the sort
// row remains, from which the user can step on.
bool lakeRangeStep(bool bRight) {
    const U32 last = s_bLakeListMode ? NAV_LAKELIST_SORT_BY_KELVRA : NAV_LAKELIST_SORT_BY_S_Z;
    U32 r = s_WptSel.eSortByLakeList;
    if (bRight ? r >= last : r == 0) return false;
    r = bRight ? r + 1 : (r > last ? last : r - 1);
    s_WptSel.eSortByLakeList = (NAV_LAKELIST_SORT_ORDER)r;
    // Also sets s_WptSel.nCount, so no separate count update is needed here.
    T_NAV_EDIT_vGetSortedLakeLists(s_WptSel.eSortByLakeList, s_au16SortedIndexes, lakeType());
    return true;
}

// With a confirmation text the choice is put off: the message box gets T_NAV_vSWSelect as its
// select action, and that function reads the focused position when it runs. The position and the
// array must therefore stay unchanged while the box is open.
void chooseWaypoint() {
    if (s_WptSel.pConfirmation) {
        T_MESSAGEBOX_vSetupConfMessageWithTitle(text(s_WptSel.pConfirmation), T_NAV_vSWCancel,
                                                T_NAV_vSWSelect, TRUE, 0);
        T_NAV_EDIT_vGood();
        return;
    }
    T_NAV_vSWSelect();
}

// Point-list version of chooseWaypoint(), with the same delay through the message box but
// T_NAV_vSelectTWRPoint as the action.
void choosePoint() {
    if (s_TwrPointSel.pConfirmation) {
        T_MESSAGEBOX_vSetupConfMessageWithTitle(text(s_TwrPointSel.pConfirmation), T_NAV_vSWCancel,
                                                T_NAV_vSelectTWRPoint, TRUE, 0);
        T_NAV_EDIT_vGood();
        return;
    }
    T_NAV_vSelectTWRPoint();
}

}  // namespace

// Handles the keys of both lists. TRUE means the key was used, even when it was refused with the
// bad signal; FALSE leaves other keys to the caller.
BOOLEAN T_NAV_EDIT_bSelectListKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_EXIT) {
        T_NAV_EDIT_vClose();
        T_NAV_EDIT_vGood();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    const bool points = s_eNavEditState == NAV_EDIT_SELECT_TWR_POINT;
    const bool lakes = !points && lakeMode();
    // References, so the steps below change the state of the list that is open without a copy of
    // the logic for each list.
    S32& pos = points ? s_TwrPointSel.nPosition : s_WptSel.nPosition;
    S32& top = points ? s_TwrPointSel.nTop : s_WptSel.nTop;
    const S32 count = (S32)(points ? s_TwrPointSel.nCount : s_WptSel.nCount);
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
            // From the sort row, up wraps to the last entry in the lake modes; the other lists
            // refuse it.
            if (pos < 0) {
                if (!lakes || count == 0) {
                    T_NAV_EDIT_vBad();
                    break;
                }
                pos = count - 1;
                // Puts the last entry in the last slot. With 20 entries pos is 19 and top is 14,
                // so 14 to 19 show. With 4 entries the result would be -2, so it is held at -1 and
                // the sort row stays in view.
                top = count - kRows < -1 ? -1 : count - kRows;
                T_NAV_EDIT_vGoodOnce(pMsg);
                break;
            }
            pos--;
            // Scrolls when the focus leaves the first slot. From entry 0 with top 0 both become
            // -1, which brings the sort row back.
            if (pos < top) top--;
            T_NAV_EDIT_vGoodOnce(pMsg);
            break;
        case CURSOR_SOUTH:
            if (pos + 1 >= count) {
                // At the end the lake modes wrap to the sort row. The test on pos excludes an
                // empty list, where the focus is already on that row.
                if (lakes && pos >= 0) {
                    pos = top = -1;
                    T_NAV_EDIT_vGoodOnce(pMsg);
                } else {
                    T_NAV_EDIT_vBad();
                }
                break;
            }
            pos++;
            // With top at -1, entries up to 4 fit. Moving to entry 5 gives 5 > 4, so top becomes 0
            // and the sort row scrolls out of view.
            if (pos > top + kRows - 1) top++;
            T_NAV_EDIT_vGoodOnce(pMsg);
            break;
        case CURSOR_EAST:
        case CURSOR_WEST: {
            const bool right = pMsg->cursor == CURSOR_EAST;
            // On an entry, right chooses it and left is refused; on the sort row the same two keys
            // change the order or the range.
            if (pos >= 0) {
                if (!right) {
                    T_NAV_EDIT_vBad();
                } else if (points) {
                    choosePoint();
                } else {
                    chooseWaypoint();
                }
                break;
            }
            const bool changed = lakes    ? lakeRangeStep(right)
                                 : points ? pointSortStep(right)
                                          : waypointSortStep(right);
            if (changed) {
                // The entries have been replaced, so focus and scrolling return to the sort row.
                pos = top = -1;
                T_NAV_EDIT_vGood();
            } else {
                T_NAV_EDIT_vBad();
            }
            break;
        }
        default:
            break;
    }
    return TRUE;
}

// Exit and left both close the pop-up by putting back the saved screen state, which returns to the
// list with its position unchanged. Up and down stop at the ends, without wrapping.
BOOLEAN T_NAV_EDIT_bPointActionKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_EXIT) {
        s_eNavEditState = s_eNavEditStateSaved;
        s_eNavEditStateSaved = NAV_EDIT_NONE;
        T_NAV_EDIT_vGood();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    S32& pos = s_TwrPointSelAction.nPosition;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
        case CURSOR_SOUTH: {
            const S32 next = pos + (pMsg->cursor == CURSOR_NORTH ? -1 : 1);
            // The count used here is the one T_NAV_vSelectTWRPointRender sets when it draws the
            // pop-up.
            if (next < 0 || next >= (S32)s_TwrPointSelAction.nCount) {
                T_NAV_EDIT_vBad();
            } else {
                pos = next;
                T_NAV_EDIT_vGoodOnce(pMsg);
            }
            break;
        }
        case CURSOR_EAST:
            T_NAV_vSelectTWRPointAction();
            break;
        case CURSOR_WEST:
            s_eNavEditState = s_eNavEditStateSaved;
            s_eNavEditStateSaved = NAV_EDIT_NONE;
            T_NAV_EDIT_vGood();
            break;
        default:
            break;
    }
    return TRUE;
}

// Opens the list of waypoints and returns TRUE, or returns FALSE without opening a screen when
// there are none. The last argument is ignored.
BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(NAV_SELECT_WAYPOINT_FN pSelect, const char* const* pConfirmation,
                                        const char* const* pTitle, BOOLEAN) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_bLakeListMode = s_bLQLakeListMode = FALSE;
    const U32 sort = sortSetting();
    // The shared setting may come from the point list: a stored 5 is cut to WAYPOINTS, the highest
    // value this list accepts.
    s_WptSel.eSortBy =
        (NAV_WPT_SORT_ORDER)(sort > NAV_WPT_SORT_BY_WAYPOINTS ? NAV_WPT_SORT_BY_WAYPOINTS : sort);
    buildWaypoints();
    if (s_WptSel.nCount == 0) {
        // Each return path has to release the mutex itself.
        L_MUTEX_Unlock(RES_NAV_EDIT);
        return FALSE;
    }
    openWaypointList(pSelect, nullptr, pConfirmation, pTitle);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return TRUE;
}

// Unlike the waypoint setup, this one opens the screen even when the list is empty; the result
// merely tells whether there are entries. The stored sort order is used without a cut, because
// this list offers more orders. The two unnamed arguments are ignored.
BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(NAV_SELECT_POINT_FN pSelect, const char* const* pConfirmation,
                                        const char* const* pTitle, BOOLEAN, BOOLEAN,
                                        BOOLEAN bAllowFlyoutPositionMenu) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_bLakeListMode = s_bLQLakeListMode = FALSE;
    s_TwrPointSel.eSortBy = (NAV_WPT_SORT_ORDER)sortSetting();
    buildPoints();
    s_TwrPointSel.nPosition = s_TwrPointSel.nTop = -1;
    s_TwrPointSel.ePosFormat = posFormat();
    s_TwrPointSel.nLang = (U32)nCurrentLanguage();
    s_TwrPointSel.pSelect = pSelect;
    s_TwrPointSel.pConfirmation = pConfirmation;
    s_TwrPointSel.bAllowFlyoutPositionMenu = bAllowFlyoutPositionMenu;
    T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_TWR_POINT, pTitle, nullptr);
    const BOOLEAN any = s_TwrPointSel.nCount > 0;
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return any;
}

// Completes a choice, directly from the key or from the message box. Everything needed is copied
// to locals under the mutex; then the list is closed, the mutex released and the callback called.
// The callback thus runs without this lock, and a screen it opens is not closed again by this
// function.
void T_NAV_vSWSelect(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    const S32 pos = s_WptSel.nPosition;
    // The focus may be on the sort row (-1), and the array must not be read with that index.
    const bool valid = pos >= 0 && (U32)pos < s_WptSel.nCount;
    const U16 index = valid ? s_au16SortedIndexes[pos] : 0;
    const bool lakes = lakeMode();
    const NAV_SELECT_WAYPOINT_FN select = s_WptSel.pSelect;
    const NAV_SELECT_LAKE_FN selectLake = s_WptSel.pSelectLake;
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    if (!valid) {
        T_NAV_EDIT_vBad();
        return;
    }
    // The mode decides which callback applies, since the index is a lake record number in one case
    // and a waypoint index in the other.
    if (lakes && selectLake)
        selectLake(index);
    else if (!lakes && select)
        select(index);
    else
        T_NAV_EDIT_vGood();
}

void T_NAV_vSWCancel(void) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGood();
}

// Here the order differs from T_NAV_vSWSelect: the callback runs with the mutex held, and the
// screen is closed after it.
void T_NAV_vSelectTWRPoint(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    const S32 pos = s_TwrPointSel.nPosition;
    const bool valid = pos >= 0 && (U32)pos < s_TwrPointSel.nCount;
    // A copy of the entry, so the callback does not depend on the list array; for an invalid
    // position it is an empty value that is not passed on.
    const ST_POINT_TYPE_INDEX entry = valid ? s_aRerservedBuffer2[pos] : ST_POINT_TYPE_INDEX{};
    const NAV_SELECT_POINT_FN select = s_TwrPointSel.pSelect;
    U_MENU_vClearMenus();
    if (!valid)
        T_NAV_EDIT_vBad();
    else if (select)
        select(entry);
    else
        T_NAV_EDIT_vGood();
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Combines two positions: the pop-up's focus is the action number and the focus of the list behind
// it names the point. The list position must therefore be kept while the pop-up is open.
void T_NAV_vSelectTWRPointAction(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    const S32 pos = s_TwrPointSel.nPosition;
    const bool valid = pos >= 0 && (U32)pos < s_TwrPointSel.nCount;
    U_MENU_vClearMenus();
    if (valid && s_TwrPointSelAction.pSelect)
        s_TwrPointSelAction.pSelect((U32)s_TwrPointSelAction.nPosition, s_aRerservedBuffer2[pos]);
    else
        T_NAV_EDIT_vGood();
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

// ---- Lake lists ------------------------------------------------------------------------------------

int T_NAV_EDIT_nCompareLakeListItemsByName(const void* pW1, const void* pW2) {
    return compareLakes(pW1, pW2, 0);
}

int T_NAV_EDIT_nCompareLQLakeListItemsByName(const void* pW1, const void* pW2) {
    return compareLakes(pW1, pW2, 1);
}

// Collects the record numbers of the lakes in a range and sorts them by name. The array needs room
// for MAX_WAYPOINTS entries. The count goes to s_WptSel.nCount as well as to the caller, so a call
// with another array changes the open list's count too. Setup holds RES_NAV_EDIT when this takes
// RES_NAV_DATA; code that needs both must lock in that order.
U32 T_NAV_EDIT_vGetSortedLakeLists(NAV_LAKELIST_SORT_ORDER eSortBy, U16* pu16Indexes, U32 u32Type) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    U32 n = 0;
    // The count is asked afresh each step: the list can be reloaded underneath.
    for (S32 i = 0; i < U_CHART_GENERIC_nLakeListGetNumberOfRecords(u32Type) && i <= 0xFFFF; i++) {
        const char* name = U_CHART_GENERIC_pcLakeListGetName((U32)i, u32Type);
        if (!name || !name[0] || !inRange(eSortBy, (U32)i, u32Type, name)) continue;
        // The cut comes before sorting, so a full array keeps the lakes with the lowest record
        // numbers, not the first ones by name.
        if (n >= MAX_WAYPOINTS) break;  // the index array's capacity
        // The cast loses nothing because the loop ends at record 0xFFFF.
        pu16Indexes[n++] = (U16)i;
    }
    // Sorted while the data mutex is still held, as the comparison reads the names from the lake
    // list. Lakes with equal names have no defined order among themselves.
    qsort(pu16Indexes, n, sizeof *pu16Indexes,
          u32Type == 0 ? T_NAV_EDIT_nCompareLakeListItemsByName : T_NAV_EDIT_nCompareLQLakeListItemsByName);
    L_MUTEX_Unlock(RES_NAV_DATA);
    s_WptSel.nCount = n;
    return n;
}

namespace {

// Opens on the first letter range that contains a lake: with none under A to F but some under G to
// L, the second range is shown. The Kelvra range is not tried. If no letter range has a lake, the
// result is FALSE and no screen is opened.
BOOLEAN lakeSetup(bool bLQ, NAV_SELECT_LAKE_FN pSelect, const char* const* pConfirmation,
                  const char* const* pTitle) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    // The flags must be set before the loop, because lakeType() reads them to pick the list that
    // is searched.
    s_bLakeListMode = bLQ ? FALSE : TRUE;
    s_bLQLakeListMode = bLQ ? TRUE : FALSE;
    U32 n = 0;
    for (U32 r = NAV_LAKELIST_SORT_BY_A_F; r <= NAV_LAKELIST_SORT_BY_S_Z && n == 0; r++) {
        s_WptSel.eSortByLakeList = (NAV_LAKELIST_SORT_ORDER)r;
        n = T_NAV_EDIT_vGetSortedLakeLists(s_WptSel.eSortByLakeList, s_au16SortedIndexes, lakeType());
    }
    if (n == 0) {
        L_MUTEX_Unlock(RES_NAV_EDIT);
        return FALSE;
    }
    openWaypointList(nullptr, pSelect, pConfirmation, pTitle);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return TRUE;
}

}  // namespace

BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(NAV_SELECT_LAKE_FN pSelect, const char* const* pConfirmation,
                                        const char* const* pTitle) {
    return lakeSetup(false, pSelect, pConfirmation, pTitle);
}

BOOLEAN T_NAV_EDIT_bSelectLQLakeListSetup(NAV_SELECT_LAKE_FN pSelect, const char* const* pConfirmation,
                                          const char* const* pTitle) {
    return lakeSetup(true, pSelect, pConfirmation, pTitle);
}

// Gives the position in metres and the chart scale of a lake from the type 0 list. Either output
// pointer may be null. The sign is tested first, as the cast would turn a negative number into a
// large index.
BOOLEAN T_NAV_vCopyLakeListPoint(S32 s32Lake, POINT* pPoint, S32* pScale) {
    if (s32Lake < 0 || !U_CHART_GENERIC_bLakeListIsRecordValid((U32)s32Lake, 0)) return FALSE;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const POSITION pos = {U_CHART_GENERIC_dLakeListGetLatitude((U32)s32Lake),
                          U_CHART_GENERIC_dLakeListGetLongitude((U32)s32Lake)};
    POINT pt;
    const bool ok = NV_bSucceeded(nv_DegrToMeter(&pos, &pt));
    // The outputs are written after the conversion has succeeded, so on FALSE the caller's values
    // are unchanged.
    if (ok) {
        if (pPoint) *pPoint = pt;
        if (pScale) *pScale = U_CHART_GENERIC_s32LakeListGetChartScale((U32)s32Lake);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    return ok ? TRUE : FALSE;
}

// ---- Drawing ---------------------------------------------------------------------------------------

namespace {

constexpr U32 kLakeText = 40;

// A lake's row text: its name cut to 40 characters, " (KV)" after a high-definition lake of the
// lake-chart list outside the high-definition range when the whole text fits.
void lakeRowText(U16 index, char* out, U32 size) {
    // 40 characters of name, 5 of suffix and the terminator need 46 bytes at most, which fit in
    // these 48.
    char narrow[kLakeText + 8] = {};
    snprintf(narrow, kLakeText + 1, "%s", lakeName(index, lakeType()));
    // In the Kelvra range each lake has the property, so the mark would tell nothing there. The
    // length test lets names of up to 36 characters take the suffix.
    if (s_bLakeListMode && s_WptSel.eSortByLakeList != NAV_LAKELIST_SORT_BY_KELVRA &&
        U_CHART_GENERIC_bLakeListIsKelvra(index) && strlen(narrow) + 2 + 1 <= 39)
        strcat(narrow, " (KV)");
    U_WSTRING_vAscii2Unicode(out, narrow, size, FALSE);
}

void rowText(bool points, S32 index, char* out, U32 size) {
    // Clearing the whole buffer leaves zero bytes behind a shorter text, whether its characters
    // are narrow or two bytes wide. render() uses this function both to measure and to draw, so
    // the width matches the text shown.
    memset(out, 0, size);
    if (points) {
        T_NAV_vGetTwrPointName(&s_aRerservedBuffer2[index], out, 40, TRUE);
        return;
    }
    if (lakeMode()) {
        lakeRowText(s_au16SortedIndexes[index], out, size);
        return;
    }
    char name[NAV_WAYPOINT_NAME_SIZE + 2];
    T_NAV_vCopyWaypointName(s_au16SortedIndexes[index], name, NAV_WAYPOINT_NAME_SIZE);
    U_WSTRING_vw_strncpy(out, name, size - 2, FALSE);
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(out);
}

// Compares the addresses of the title tables, not their words: a copy of a table with the same
// text would not be recognised. A title that has no short form is returned as it is.
const char* const* shortTitle(bool points) {
    const char* const* t = s_pNavEditTitle;
    if (!points) {
        if (t == Select_Waypoint_To_Cursor) return Short_Cursor_To;
        if (t == Select_Waypoint_To_Go_To) return Short_Go_To;
        if (t == Select_Waypoint_To_Target) return Short_Target;
        return t;
    }
    if (t == Select_Point_To_Cursor_To) return Short_Cursor_To;
    if (t == Select_Waypoint_To_Go_To || t == Select_Point_To_Go_To) return Short_Go_To;
    if (t == Select_Waypoint_To_Target) return Short_Target;
    return t;
}

// Converts metres to degrees, then moves the result to the chosen datum, then formats it; a shift
// after formatting would not reach the text. Without a stored datum the converted position is used
// unchanged.
void position(const POINT& mm, NAV_FORMAT_ENUM fmt, U32 lang, char* lat, char* lon) {
    POSITION p;
    nv_MeterToDegr(&mm, &p);
    U32 datum = 0;
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum))
        WGS84_2_Datum(p.lat, p.lon, &p.lat, &p.lon, (DATUM_PLANE)datum);
    U_NAV_vFormatPosition(D_POSITION_LAT, p.lat, lat, fmt, lang, IPS_SPACE);
    U_NAV_vFormatPosition(D_POSITION_LON, p.lon, lon, fmt, lang, IPS_SPACE);
}

// Draws the details below the list, with B as the list's lower edge. The focused position must be
// a valid entry, as it indexes the arrays unchecked; render() tests that before the call. Text
// lines lie 32 pixels apart, so 72 pixels hold the two lines of a lake and 136 the four of a
// waypoint or point.
void detailPanel(BITMAP* b, bool points, S32 x0, S32 B, U32 Wb) {
    const FONT_DEF* font = T_NAV_EDIT_pFont(17);
    const bool lakes = !points && lakeMode();
    const U32 h = lakes ? 72 : 136;
    const S32 y0 = B + 1 - (S32)h + 1;
    POINT at = {x0 - 1, y0};
    G_BOX_vDrawFilled(b, T_NAV_EDIT_colEntry(239), &at, Wb, h);
    G_BOX_vDraw(b, T_NAV_EDIT_colEntry(32), &at, Wb, h);
    at = {x0, y0 + 1};
    G_BOX_vDraw(b, T_NAV_EDIT_colEntry(236), &at, Wb - 2, h - 2);
    const S32 pos = points ? s_TwrPointSel.nPosition : s_WptSel.nPosition;
    const U32 lang = points ? s_TwrPointSel.nLang : s_WptSel.nLang;
    if (lakes) {
        // The LQ list gets an empty panel, since the two information lines are read for the
        // lake-chart list alone.
        if (!s_bLakeListMode) return;
        const U16 lake = s_au16SortedIndexes[pos];
        char line[2 * 82 + 2];
        U_WSTRING_vAscii2Unicode(line, U_CHART_GENERIC_pcLakeListGetInfo1(lake), sizeof line, FALSE);
        T_NAV_EDIT_vText(b, x0 + 10, B - 28, font, 35, line);
        U_WSTRING_vAscii2Unicode(line, U_CHART_GENERIC_pcLakeListGetInfo2(lake), sizeof line, FALSE);
        T_NAV_EDIT_vText(b, x0 + 10, B - 60, font, 35, line);
        return;
    }
    U32 time = 0;
    POINT mm = {0, 0};
    if (points) {
        T_NAV_vGetTwrPointDateTime(&s_aRerservedBuffer2[pos], &time, &mm);
    } else {
        WAYPOINT w;
        T_NAV_vCopyWaypoint(s_au16SortedIndexes[pos], &w);
        time = w.u32DateTime;
        mm = w.pt;
    }
    char lat[U_NAV_POSITION_TEXT_SIZE], lon[U_NAV_POSITION_TEXT_SIZE];
    position(mm, points ? s_TwrPointSel.ePosFormat : s_WptSel.ePosFormat, lang, lat, lon);
    T_NAV_EDIT_vText(b, x0 + 10, B - 28, font, 35, lat);
    T_NAV_EDIT_vText(b, x0 + 10, B - 60, font, 35, lon);
    char tm[T_INFO_TIME_SIZE] = {}, date[T_INFO_TIME_SIZE] = {};
    char created[2 * 120 + 4] = {};
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    // Tries the first time format and keeps it if label, time and date together fit in the width
    // less 32 pixels. Otherwise the second pass formats again with the other flag, and its result
    // is used whether it fits or not. The label is copied afresh in each pass, which discards the
    // text of the first.
    for (int pass = 0; pass < 2; pass++) {
        T_INFO_vFormatTime(time, pass == 0, TRUE, tm, date, nullptr);
        U_WSTRING_vw_strncpy(created, T_NAV_EDIT_pcText(Created_Label, lang), sizeof created - 4, FALSE);
        U_WSTRING_vAscii2UnicodeCat(created, wide ? ":" : ": ", sizeof created - 4);
        U_WSTRING_vw_strncat(created, tm, 120, FALSE);
        U_WSTRING_vAscii2UnicodeCat(created, " ", sizeof created - 4);
        if (G_STRING_u32GetWidth(font, created) + G_STRING_u32GetWidth(font, date) <= Wb - 32) break;
    }
    T_NAV_EDIT_vText(b, x0 + 10, B - 92, font, 35, created);
    T_NAV_EDIT_vText(b, x0 + 10, B - 124, font, 35, date);
}

// Draws either list from its saved state. On the bitmap a larger y is higher up: the title bar
// starts at 441 and the rows go down from there by decreasing y. Later parts are painted over
// earlier ones, so the order of frame, rows, sort row and panel matters.
void render(BITMAP* b, bool points) {
    const S32 pos = points ? s_TwrPointSel.nPosition : s_WptSel.nPosition;
    const S32 top = points ? s_TwrPointSel.nTop : s_WptSel.nTop;
    const S32 count = (S32)(points ? s_TwrPointSel.nCount : s_WptSel.nCount);
    const U32 lang = points ? s_TwrPointSel.nLang : s_WptSel.nLang;
    const bool lakes = !points && lakeMode();
    const FONT_DEF* font = T_NAV_EDIT_pFont(17);
    const FONT_DEF* bold = T_NAV_EDIT_pBoldFont(17);

    // Width: the start, widened to the six entries from the top.
    U32 start = 267;
    // Waypoint and lake lists start from the minimum menu width, but not below 268. The stored
    // width is one less than the drawn one for them: a menu of 300 gives 299 here and 300 in Wb.
    // For points both are the same.
    if (!points) {
        const U32 menu = T_MENU_u32GetMinMenuWidth();
        start = menu > 267 ? menu : 268;
    }
    u32GotoMenuWidth = start - (points ? 0 : 1);
    char row[2 * 64 + 4];
    for (S32 i = top < 0 ? 0 : top; i < count && i < (top < 0 ? 0 : top) + kRows; i++) {
        rowText(points, i, row, sizeof row);
        U32 w = G_STRING_u32GetWidth(font, row);
        // Points reserve room for a space and the "to start" text, the other lists a fixed 40
        // pixels.
        if (points) {
            char tail[2 * 16];
            U_WSTRING_vAscii2Unicode(tail, " ", sizeof tail, FALSE);
            U_WSTRING_vw_strncat(tail, T_NAV_EDIT_pcText(to_start, lang), 20, FALSE);
            w += G_STRING_u32GetWidth(font, tail);
        } else {
            w += 40;
        }
        if (w > u32GotoMenuWidth + 1) u32GotoMenuWidth = w - 1;
    }
    const U32 Wb = points ? u32GotoMenuWidth : u32GotoMenuWidth + 1;
    const S32 X = (S32)T_INFO_u32XOrigin();
    // Centres the list between the origin X and the right edge at 800. With X = 0 and a width of
    // 267 it starts at 266; with X = 100 it starts at 316.
    const S32 x0 = X + (800 - (S32)u32GotoMenuWidth - X) / 2;
    // Being scrolled at all means that the sort row is hidden above. With top at -1, five entries
    // need no strip (-1 + 6 < 5 is false), while six do.
    const bool up = top != -1, down = top + kRows < count, strip = up || down;
    // Both values for an unscrolled list put the rows at the same height: 161 plus the strip of 24
    // is 185. The scrolled value is 14 higher than 161 because the sort row is 54 pixels high and
    // the entry that replaces it 40.
    const S32 B = top == -1 ? (strip ? 161 : 185) : 175;
    const S32 lift = strip ? 24 : 0;

    // Frame and title bar.
    POINT at = {x0 - 1, B};
    G_BOX_vDraw(b, T_NAV_EDIT_colEntry(32), &at, Wb, (U32)(480 - B));
    at = {x0, B + 1};
    G_BOX_vDrawFilled(b, T_NAV_EDIT_colEntry(238), &at, Wb - 2, (U32)(440 - (B + 1)));
    at = {x0, 441};
    G_BOX_vDrawFilled(b, T_NAV_EDIT_colEntry(239), &at, Wb - 2, 38);
    G_BOX_vDraw(b, T_NAV_EDIT_colEntry(236), &at, Wb - 2, 38);
    T_NAV_EDIT_vLine(b, 32, x0, 440, x0 + (S32)Wb - 3, 440);
    T_NAV_EDIT_vLine(b, 236, x0, 439, x0 + (S32)Wb - 3, 439);
    T_NAV_EDIT_vText(b, x0 + 10, 452, bold, 35, T_NAV_EDIT_pcText(shortTitle(points), lang));

    // Scroll arrows.
    if (strip) {
        const ICON* icon = up && down ? &Zvl_Zorvu_Footer_Both
                           : up       ? &Zvl_Zorvu_Footer_Up
                                      : &Zvl_Zorvu_Footer_Down;
        at = {x0 + ((S32)Wb - (S32)G_ICON_u32GetWidth(icon)) / 2,
              B + 1 + (24 - (S32)G_ICON_u32GetHeight(icon)) / 2};
        G_ICON_vPut(b, icon, &at);
    }

    // Rows.
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (S32 j = 0; j < kRows; j++) {
        const S32 index = top + j;
        const S32 lower = B + 1 + 200 - 40 * j + lift;
        // The slot of the sort row is left free here and drawn further down.
        if (index < 0) continue;
        if (index >= count) break;
        T_NAV_EDIT_vLine(b, 236, x0 + 10, lower, x0 + (S32)Wb - 12, lower);
        rowText(points, index, row, sizeof row);
        T_NAV_EDIT_vText(b, x0 + 10, lower + 13, font, 35, row);
        if (index == pos) {
            const S32 iw = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Action_Arrow);
            const S32 ih = (S32)G_ICON_u32GetHeight(&Zvl_Zorvu_Action_Arrow);
            at = {x0 + (S32)Wb - 4 - iw, lower + (40 - ih) / 2};
            G_ICON_vPut(b, &Zvl_Zorvu_Action_Arrow, &at);
            T_NAV_EDIT_vDrawSelectFrame(b, x0, lower, Wb - 2, 40);
        }
    }
    L_MUTEX_Unlock(RES_NAV_DATA);

    // Sort row.
    if (top == -1) {
        const S32 L = B + 233 + lift;
        T_NAV_EDIT_vText(b, x0 + 10, L, font, 35, T_NAV_EDIT_pcText(Sort_By, lang));
        const char* const* const* choices = lakes ? aSortByChoicesLakeList : aSortByChoices;
        const U32* values = lakes ? aSortByValuesLakeList : aSortByValues;
        // Number of choices on offer for each list. Key stepping has its own limits, so a change
        // here needs the matching change in the step functions.
        const U32 nChoices = lakes ? (s_bLakeListMode ? 5 : 4) : points ? 6 : 3;
        const U32 measured = lakes ? 3 : nChoices;
        const U32 current =
            lakes ? (U32)s_WptSel.eSortByLakeList : (U32)(points ? s_TwrPointSel.eSortBy : s_WptSel.eSortBy);
        if (pos == -1) {
            U32 w = 120;
            for (U32 i = 0; i < measured; i++) {
                const U32 cw =
                    G_STRING_u32GetWidth(T_NAV_EDIT_pBoldFont(14), T_NAV_EDIT_pcText(choices[i], lang));
                if (cw > w) w = cw;
            }
            w += 64;
            M_SELECTION_BOX_PARAMETERS p = {};
            p.FourCharId = 0;
            p.pSelectionList = choices;
            p.pSelectionValueArray = values;
            // An order beyond the offered choices is shown as the last one: the waypoint list
            // shows a stored 3 as choice 2.
            p.CurSelection = (U8)(current < nChoices ? current : nChoices - 1);
            p.numberSelections = nChoices;
            const POINT box = {x0 + ((S32)Wb - (S32)w) / 2, L - 28};
            U_MENU_vDrawControlSelectionBox(b, box, p.CurSelection, &p, w);
            T_NAV_EDIT_vDrawSelectFrame(b, x0, L - 32 + (points ? 0 : 1), Wb - 2, 54);
        } else if (current < 7) {
            // Without the focus the choice is plain text, placed so that it ends 11 pixels before
            // the right side whatever its width.
            const char* c = T_NAV_EDIT_pcText(choices[current < nChoices ? current : nChoices - 1], lang);
            T_NAV_EDIT_vText(b, x0 + (S32)Wb - 11 - (S32)G_STRING_u32GetWidth(bold, c), L - 25, bold, 35, c);
        }
        T_NAV_EDIT_vLine(b, 32, x0, L - 32, x0 + (S32)Wb - 3, L - 32);
    }

    // Detail panel of the focused entry.
    T_NAV_EDIT_vLine(b, 239, x0, B + 1, x0 + (S32)Wb - 3, B + 1);
    // The range test keeps the panel from reading the arrays at -1 or past the end.
    if (pos >= 0 && pos < count) detailPanel(b, points, x0, B, Wb);
}

}  // namespace

void T_NAV_vSelectWaypointRender(BITMAP* pBitmap) {
    render(pBitmap, false);
}

// Draws the background mask and the list first, so the pop-up lies on top of both and the list
// stays visible around it.
void T_NAV_vSelectTWRPointRender(BITMAP* pBitmap) {
    T_MENU_vDrawMaskBackground(pBitmap);
    render(pBitmap, true);
    if (s_eNavEditState != NAV_EDIT_SELECT_TWR_POINT_ACTION) return;
    // The point action pop-up beside the focused row.
    s_TwrPointSelAction.nCount = 2;
    // The order is the action number handed on by T_NAV_vSelectTWRPointAction, so the entries must
    // not be swapped alone.
    const char* const* const kActions[2] = {Goto_Position, Action_Tallek};
    const FONT_DEF* font = T_NAV_EDIT_pFont(17);
    // The width starts from a label that is not in the pop-up, which acts as a minimum; the wider
    // of the two entries can enlarge it.
    U32 w = G_STRING_u32GetWidth(font, T_NAV_EDIT_pcText(Action_Circle, s_TwrPointSelAction.nLang));
    for (const auto* a : kActions) {
        const U32 aw = G_STRING_u32GetWidth(font, T_NAV_EDIT_pcText(a, s_TwrPointSelAction.nLang));
        if (aw > w) w = aw;
    }
    // Ten pixels on each side: the box begins at x = 20 and the text at 30.
    w += 20;
    const POINT at = {20, 200};
    G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(238), &at, w, 80);
    G_BOX_vDraw(pBitmap, T_NAV_EDIT_colEntry(32), &at, w, 80);
    // Entry 0 is the upper one: its row begins at y = 240 and that of entry 1 at 200, which
    // together fill the box of 80.
    for (S32 i = 0; i < 2; i++) {
        T_NAV_EDIT_vText(pBitmap, 30, 253 - 40 * i, font, 35,
                         T_NAV_EDIT_pcText(kActions[i], s_TwrPointSelAction.nLang));
        if (i == s_TwrPointSelAction.nPosition)
            T_NAV_EDIT_vDrawSelectFrame(pBitmap, 21, 240 - 40 * i, w - 2, 40);
    }
}

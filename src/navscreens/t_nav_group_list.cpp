// Waypoint manager: entering groups and routes, the group path, and keeping the listing current.

#include <stdio.h>
#include <string.h>

#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navgroup.h"

namespace {

// The highlight and the window onto the listing: the page of rows holding the item.
void placeWindow(U16 highlight) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    s.u16HighlightIndex = 0;
    s.u16FirstShowItemIndexInList = 0;
    // A highlight that is NAV_GROUP_NONE or not in the listing leaves the first row of the first
    // page. A match is split into a page start and a row within that page: with 10 rows to a page,
    // position 23 gives a first index of 20 and a highlight of 3.
    if (highlight != NAV_GROUP_NONE) {
        for (U16 i = 0; i < s.u16ListCount; i++) {
            if (s.au16ListIDs[i] != highlight) continue;
            s.u16HighlightIndex = (U16)(i % s.u16MaxShowItems);
            s.u16FirstShowItemIndexInList = (U16)(i - i % s.u16MaxShowItems);
            break;
        }
    }
    // The visible rows are a copy of part of the listing, so they are rebuilt after the first
    // index has moved.
    T_NAV_GROUP_vShowRows();
}

// No row to show: no highlight, and while open the focus on the lower bar.
bool noRows() {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // Relies on the row count T_NAV_GROUP_vShowRows left behind, so callers place the window
    // before asking.
    if (s.u16ShowItemsCount != 0) return false;
    s.u16HighlightIndex = NAV_GROUP_NONE;
    if (s.eInputState != STATE_SLEEP) s.eInputState = STATE_OPTIONS_MENU;
    return true;
}

void setHighBar(const char* const* text) {
    snprintf(NAV_GROUP_S().strHighSelectionBarText, sizeof NAV_GROUP_S().strHighSelectionBarText, "%s", T_NAV_GROUP_pcText(text));
}

// dst must hold NAV_GROUP_PATH_NAME bytes, because it is cleared to that width whatever size says.
// At most one byte less is copied, so the name ends in a zero even when the source field is full.
// A null src gives an empty name.
void copyName(char* dst, const char* src, U32 size) {
    memset(dst, 0, NAV_GROUP_PATH_NAME);
    if (src) memcpy(dst, src, size < NAV_GROUP_PATH_NAME - 1 ? size : NAV_GROUP_PATH_NAME - 1);
}

}  // namespace

// Cuts the current page out of the full listing. With 23 items, 10 rows to a page and a first
// index of 20, 3 rows are shown and the remaining slots hold NAV_GROUP_NONE.
void T_NAV_GROUP_vShowRows(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // The slot table is cleared over 32 entries below, so a page size of 0 or above 32 falls back
    // to NAV_GROUP_ROWS.
    if (s.u16MaxShowItems == 0 || s.u16MaxShowItems > 32) s.u16MaxShowItems = NAV_GROUP_ROWS;
    // Without this the unsigned subtraction below would wrap when the listing has become shorter
    // than the old window start.
    if (s.u16FirstShowItemIndexInList > s.u16ListCount) s.u16FirstShowItemIndexInList = 0;
    const U16 left = (U16)(s.u16ListCount - s.u16FirstShowItemIndexInList);
    s.u16ShowItemsCount = left < s.u16MaxShowItems ? left : s.u16MaxShowItems;
    for (U16 i = 0; i < 32; i++) s.au16ShowItemIDs[i] = NAV_GROUP_NONE;
    for (U16 i = 0; i < s.u16ShowItemsCount; i++)
        s.au16ShowItemIDs[i] = s.au16ListIDs[s.u16FirstShowItemIndexInList + i];
}

// Rebuilds the listing from the group's chain of body slots, sorts it and puts the window on the
// given child. A group without a header leaves the current group and its listing as they were. The
// result is TRUE in both cases, so it does not tell whether the group was entered.
BOOLEAN T_NAV_GROUP_bEnterGroup(U16 indexGroup, U16 indexChildToHighlight) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(indexGroup);
    if (!h) {
        if (!noRows()) T_NAV_GROUP_vComputeChartScale();
    } else {
        s.u16CurrentGroupID = indexGroup;
        s.u16ParentGroupID = h->u16ParentIndex;
        for (U32 i = 0; i < NAV_GROUP_LIST_SIZE; i++) s.au16ListIDs[i] = NAV_GROUP_NONE;
        s.u16ListCount = 0;
        U16 body = h->u16FirstBodyIndex;
        // Three things end the walk: the end of the chain, a full listing, and the step limit,
        // which stops a chain that loops back on itself.
        for (U32 steps = 0; body != NAV_GROUP_NONE && steps < NAV_GROUP_WALK_LIMIT &&
                            s.u16ListCount < NAV_GROUP_MAX_LISTED;
             steps++) {
            const GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
            // A link to a slot that is not a group body ends the walk; the items gathered so far
            // stay listed.
            if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
            for (U16 item : b->body.u16Item) {
                // Empty places can occur anywhere in a body, so they are skipped and do not end
                // it.
                if (item == NAV_GROUP_NONE || s.u16ListCount >= NAV_GROUP_MAX_LISTED) continue;
                bool dup = false;
                // An item linked more than once in the group is listed once, at its first place.
                for (U16 i = 0; i < s.u16ListCount && !dup; i++) dup = s.au16ListIDs[i] == item;
                if (dup || !T_NAV_GROUP_DATA_bIsValidGroupNavData(item)) continue;
                if (T_NAV_GROUP_bIsWaypoint(item) || T_NAV_GROUP_bIsGroup(item) || T_NAV_GROUP_bIsRoute(item) ||
                    T_NAV_GROUP_bIsTrack(item))
                    s.au16ListIDs[s.u16ListCount++] = item;
            }
            if (b->body.u16NextIndex == body) break;
            body = b->body.u16NextIndex;
        }
        // Sorting comes before the window is placed, because the page and row are worked out from
        // the child's final position.
        T_NAV_GROUP_vSortByOrder(s.eSortByOrder);
        placeWindow(indexChildToHighlight);
        if (!noRows()) T_NAV_GROUP_vComputeChartScale();
    }
    setHighBar(Sort_By);
    // The path of a group is built from its parents. If a route is still current because the group
    // could not be entered, its name in the path is left alone.
    if (!T_NAV_GROUP_bIsRoute(s.u16CurrentGroupID)) T_NAV_GROUP_vGenerateGroupPath(s.u16CurrentGroupID);
    return TRUE;
}

// Lists the route's waypoints in travel order, unsorted and with repeats kept, since a route may
// pass a point twice. T_NAV_GROUP_vReverseRoute writes this listing back into the route and so
// depends on that order.
BOOLEAN T_NAV_GROUP_bEnterRoute(U16 indexRoute, U16 indexChildToHighlight) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const ROUTE* r = T_NAV_GROUP_pRoute(indexRoute);
    if (!r) {
        noRows();
    } else {
        // Entering a route again, as a refresh does, must not make the route its own parent; the
        // parent changes only when coming from something that is not a route.
        if (!T_NAV_GROUP_bIsRoute(s.u16CurrentGroupID)) s.u16ParentGroupID = s.u16CurrentGroupID;
        s.u16CurrentGroupID = indexRoute;
        // Depth 0 (or past the table) has no entry for the name: it then takes the last one, the
        // path shifting up when full, so the path never writes outside its table.
        U16 depth = s.u16CurrentGroupPathDepth;
        if (depth == 0) depth = s.u16CurrentGroupPathDepth = 1;
        if (depth > NAV_GROUP_PATH_LEVELS) {
            memmove(s.astrGroupPath[0], s.astrGroupPath[1], (NAV_GROUP_PATH_LEVELS - 1) * NAV_GROUP_PATH_NAME);
            depth = s.u16CurrentGroupPathDepth = NAV_GROUP_PATH_LEVELS;
        }
        copyName(s.astrGroupPath[depth - 1], r->sName, NAV_ROUTE_NAME_SIZE);
        for (U32 i = 0; i < NAV_GROUP_LIST_SIZE; i++) s.au16ListIDs[i] = NAV_GROUP_NONE;
        // The stored count is capped so that a bad one cannot read past anWaypoint.
        const U32 n = r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
        for (U32 i = 0; i < n; i++) s.au16ListIDs[i] = r->anWaypoint[i];
        s.u16ListCount = (U16)n;
        placeWindow(indexChildToHighlight);
        noRows();
    }
    setHighBar(WPM_Reverse);
    // Reached with a group still current only when the route could not be entered; rebuilding the
    // path then also undoes the depth step of T_NAV_GROUP_vOpenDirectory.
    if (!T_NAV_GROUP_bIsRoute(s.u16CurrentGroupID)) T_NAV_GROUP_vGenerateGroupPath(s.u16CurrentGroupID);
    return TRUE;
}

// An ID that is neither a group nor a route changes nothing.
void T_NAV_GROUP_bEnterDirectory(U16 id, U16 u16Highlight) {
    if (T_NAV_GROUP_bIsGroup(id))
        T_NAV_GROUP_bEnterGroup(id, u16Highlight);
    else if (T_NAV_GROUP_bIsRoute(id))
        T_NAV_GROUP_bEnterRoute(id, u16Highlight);
}

int T_NAV_GROUP_vOpenDirectory(int) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // Read before entering, because the entry replaces the rows that the highlight points into.
    const U16 id = T_NAV_GROUP_u16Highlighted();
    // A route writes its name at this new depth: opened from a path of 2 names, it becomes the
    // third. For a group the depth is worked out again from its parents.
    s.u16CurrentGroupPathDepth++;
    T_NAV_GROUP_bEnterDirectory(id, NAV_GROUP_NONE);
    s.u16HighlightIndex = s.u16ShowItemsCount ? 0 : NAV_GROUP_NONE;
    if (s.u16ShowItemsCount) s.eInputState = STATE_ITEM_LIST;
    return 0;
}

// Climbs from the group to its top parent while filling the table from its end, so the names come
// out with the outermost group first. If there are more levels than the table holds, the outermost
// ones are dropped and the nearest are kept.
void T_NAV_GROUP_vGenerateGroupPath(U16 u16Group) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    char names[NAV_GROUP_PATH_LEVELS][NAV_GROUP_PATH_NAME];
    U32 free = NAV_GROUP_PATH_LEVELS;
    U16 id = u16Group;
    while (free > 0 && id != NAV_GROUP_NONE) {
        const GROUP_SLOT* slot = T_NAV_GROUP_bIsGroup(id) ? T_NAV_pGetGroupSlot(id) : nullptr;
        if (!slot || slot->header.u8Status != WPT_STATUS_GROUP_HEADER) break;
        free--;
        copyName(names[free], slot->header.sName, NAV_WAYPOINT_NAME_SIZE);
        id = slot->header.u16ParentIndex;
    }
    const U32 filled = NAV_GROUP_PATH_LEVELS - free;
    memset(s.astrGroupPath, 0, sizeof s.astrGroupPath);
    memcpy(s.astrGroupPath[0], names[free], filled * NAV_GROUP_PATH_NAME);
    s.u16CurrentGroupPathDepth = (U16)filled;
}

// A group counts as valid only if its parents lead up to the root group. A missing header, another
// top group or a loop that uses up the step limit gives false; an ID that is neither group nor
// route gives true.
bool T_NAV_GROUP_bDirectoryValid(U16 id) {
    if (T_NAV_GROUP_bIsRoute(id)) return T_NAV_GROUP_pRoute(id) != nullptr;
    if (!T_NAV_GROUP_bIsGroup(id)) return true;
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    for (U32 steps = 0; steps < NAV_GROUP_WALK_LIMIT; steps++) {
        const GROUP_SLOT* slot = T_NAV_pGetGroupSlot(id);
        if (!slot || slot->header.u8Status != WPT_STATUS_GROUP_HEADER) return false;
        if (slot->header.u16ParentIndex == NAV_GROUP_NONE) return id == root;
        id = slot->header.u16ParentIndex;
    }
    return false;
}

void T_NAV_GROUP_vSetDirectoryForRender(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 def = T_NAV_GROUP_DATA_nGetDefaultGroup();
    T_NAV_GROUP_bEnterDirectory(def, NAV_GROUP_NONE);
    if (!T_NAV_GROUP_bIsRoute(def)) T_NAV_GROUP_vGenerateGroupPath(def);
    if (s.eInputState != STATE_ITEM_LIST) s.u16HighlightIndex = NAV_GROUP_NONE;
}

void T_NAV_GROUP_vRefreshDirectory(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    L_MUTEX_LockWait(RES_NAV_DATA);
    if (s.eMode == MODE_SEARCH) T_NAV_GROUP_vExitSearch();
    // Set before the entry below, so that an empty listing can still move the focus to the lower
    // bar.
    if (s.eInputState != STATE_SLEEP) s.eInputState = STATE_ITEM_LIST;
    const U16 shown = s.u16CurrentGroupID;
    const bool exists = (T_NAV_GROUP_bIsGroup(shown) && T_NAV_GROUP_pGroupHeader(shown)) ||
                        (T_NAV_GROUP_bIsRoute(shown) && T_NAV_GROUP_pRoute(shown));
    if (exists) {
        // The highlighted item is looked up in the old rows, before the entry rebuilds them, so
        // the cursor follows the item even if its position changes.
        T_NAV_GROUP_bEnterDirectory(shown, T_NAV_GROUP_u16Highlighted());
    } else if (T_NAV_GROUP_bIsGroup(shown) || T_NAV_GROUP_bIsRoute(shown)) {
        // The directory on show has been deleted, so the default group takes its place.
        T_NAV_GROUP_vSetDirectoryForRender();
    }
    if (T_NAV_DATA_vGetMMCLoading() && s.eInputState != STATE_ITEM_LIST) s.u16HighlightIndex = NAV_GROUP_NONE;
    L_MUTEX_Unlock(RES_NAV_DATA);
    // Drawn after the lock is released, on the finished listing.
    T_NAV_GROUP_vRedraw();
}

void T_NAV_GROUP_vRefreshData(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 def = T_NAV_GROUP_DATA_nGetDefaultGroup();
    T_NAV_GROUP_bEnterDirectory(def, NAV_GROUP_NONE);
    if (!T_NAV_GROUP_bIsRoute(def)) T_NAV_GROUP_vGenerateGroupPath(def);
    char name[NAV_GROUP_PATH_NAME] = {};
    // If the default is not a group with a header, the name stays empty and the text ends after
    // the colon.
    if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(def)) copyName(name, g->sName, NAV_WAYPOINT_NAME_SIZE);
    snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s: %s", T_NAV_GROUP_pcText(WPM_Default_Group),
             name);
    // Comes last, because entering the directory sets the highlight to the first row.
    s.u16HighlightIndex = NAV_GROUP_NONE;
}

void T_NAV_GROUP_vReturnToBrowseState(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    T_NAV_GROUP_vSwitchToBrowseMode();
    s.u16SelectedCount = 0;
    s.u16HighlightIndex = 0;
    // The focus is set before the directory is entered, since an empty listing moves it on to the
    // lower bar.
    s.eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, NAV_GROUP_NONE);
}

void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    bool redraw = false;
    L_MUTEX_LockWait(RES_NAV_DATA);
    // Any new data closes an open note, even with a null message. The exit function may clear
    // pPopupAlarmWindow, so the pointer is not used after the call.
    if (s.pPopupAlarmWindow && s.pPopupAlarmWindow->parent.bActive && s.pPopupAlarmWindow->pExitHandleFunc) {
        s.pPopupAlarmWindow->pExitHandleFunc(pMsg);
        redraw = true;
    }
    // An open menu that takes keys holds back the rest, so the listing does not change underneath
    // it.
    if (s.eInputState != STATE_SLEEP && !(s.pPopupWindow && s.pPopupWindow->bActive && s.pPopupWindow->pKeyHandleFunc) &&
        pMsg) {
        if (pMsg->FourCharId == FCC("CLWC")) {
            U32 w = NAV_GROUP_NONE;
            if (H_DATABASE_bFetchU32(FCC("CLWC"), &w)) {
                s.eInputState = STATE_ITEM_LIST;
                // The fetched value is used as the item to highlight in the current directory; if
                // it is not listed there, the first row is taken.
                T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, (U16)w);
                redraw = true;
            }
        } else if (pMsg->FourCharId == FCC("CLRT")) {
            U32 r = 0;
            H_DATABASE_bFetchU32(FCC("CLRT"), &r);
            log_me("[%d]%s: last saved route index = %d\n", __LINE__, __func__, (int)r);
        }
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (redraw) T_NAV_GROUP_vRedraw();
}

// Waypoint manager: RIGHT on a list row in the editing and selection modes, the chosen-item list
// and its toggle, the multi-select row menus and the confirmation runners.

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_multi.h"

// Handles RIGHT on a highlighted list row in each mode that edits, selects, pastes or reorders,
// and keeps the list of chosen items. T_NAV_GROUP_vListRightKey picks a handler by mode; a handler
// opens a directory or menu, changes the edited group or route, or toggles the row through
// T_NAV_GROUP_vSelectItem. The choice lives in three parallel arrays with one shared count, and a
// chosen container stands for everything below it. Questions store their action in a function
// pointer first, and the confirmation runners later call it under the navigation data mutex.
U16 s_u16SelectedIDs[NAV_GROUP_LIST_SIZE];
// Entry i of this array and of the next belongs to s_u16SelectedIDs[i]: the group or route the
// item was chosen in, and that container's own parent. The three must be moved together.
U16 s_u16SelectedIDParents[NAV_GROUP_LIST_SIZE];
U16 s_u16SelectedIDGrandparents[NAV_GROUP_LIST_SIZE];
// Indexed by position in the route, not by waypoint, so a waypoint that occurs twice has two
// flags.
BOOLEAN s_bSelectedWaypointInRoute[MAX_ROUTE_POINTS];
BOOLEAN s_bCutSelectedItems = FALSE;
U16 s_u16SelectedForExportCount = 0;
NAV_GROUP_CONF_FN s_FuncPtr_NavConf_Yes = nullptr, s_FuncPtr_NavConf_No = nullptr;

namespace {

const char* selText(const char* const* t) {
    return T_NAV_GROUP_pcText(t);
}

// Gives NAV_GROUP_NONE when the id has no group header. As that value fails the group test, the
// upward walks end there without a separate check.
U16 selParentOf(U16 group) {
    const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(group);
    return g ? g->u16ParentIndex : NAV_GROUP_NONE;
}

// Appends a selText or a name field to a note, a blank between pieces; the note is cut on a whole
// character at the buffer's end (wide texts take two bytes a character and end in two zeros).
void selJoinPiece(char* out, U32 size, U32& used, const char* src, U32 srcMax, bool wide) {
    if (!src) return;
    const U32 unit = wide ? 2 : 1;
    U32 n = 0;
    if (wide) {
        while (n + 1 < srcMax && (src[n] || src[n + 1])) n += 2;
    } else {
        while (n < srcMax && src[n]) n++;
    }
    // Room for text after keeping one terminator: with size 64, used 9 and one-byte text, 54 bytes
    // are left, and the blank takes one more, leaving 53. When used is too close to the end the
    // result is 0 rather than an unsigned wrap-around.
    U32 free = size >= used + unit ? size - used - unit : 0;
    if (used && free >= unit) {
        // A wide blank is a zero byte followed by the space, so both bytes have to be written to
        // keep the text aligned on two-byte characters.
        if (wide) out[used++] = 0;
        out[used++] = ' ';
        free -= unit;
    }
    // Rounding down to a multiple of unit keeps a two-byte character from being split: 7 free
    // bytes take 6.
    const U32 take = (n < free ? n : free) / unit * unit;
    memcpy(out + used, src, take);
    used += take;
    for (U32 i = 0; i < unit && used + i < size; i++) out[used + i] = 0;
}

// "<kind> <name> <message>[ <target>]" as a note of the group or route edit.
void selEditNote(U16 id, const char* const* message, U16 target, U32 size, bool left) {
    // Static, so the text outlives this call; the next note of the same size overwrites it. The
    // size argument selects the buffer, so callers pass 64 for a group note and 128 for a route
    // note.
    static char s_GroupNote[64], s_RouteNote[128];
    char* out = size == sizeof s_GroupNote ? s_GroupNote : s_RouteNote;
    const bool wide = T_NAV_GROUP_bWide();
    // Whatever is neither waypoint nor route is called a track here, so callers make sure first
    // that the id names one of the three.
    const char* const* kind = T_NAV_GROUP_bIsWaypoint(id) ? WPM_Kind_Waypoint
                              : T_NAV_GROUP_bIsRoute(id)  ? WPM_Kind_Route
                                                          : WPM_Kind_Track;
    U32 nameSize = 0;
    const char* name = T_NAV_GROUP_pcName(id, &nameSize);
    if (!name) return;
    U32 used = 0;
    memset(out, 0, size);
    selJoinPiece(out, size, used, selText(kind), size, wide);
    selJoinPiece(out, size, used, name, nameSize, wide);
    selJoinPiece(out, size, used, selText(message), size, wide);
    U32 targetSize = 0;
    if (target != NAV_GROUP_NONE) {
        const char* t = T_NAV_GROUP_pcName(target, &targetSize);
        selJoinPiece(out, size, used, t, targetSize, wide);
    }
    T_NAV_GROUP_vSetNavUITextNoteWithTimeout(out, 2, left);
}

bool selIsMob(U16 id) {
    const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id);
    return w && w->u8Status == WPT_STATUS_MOB;
}

// In the edited group itself RIGHT offers to remove the item; in any other group it adds the item
// to the edited one. Subgroups are opened in both cases.
void selEditGroupRight(U16 id) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (T_NAV_GROUP_bIsGroup(id)) {
        T_NAV_GROUP_vOpenDirectory(0);
        T_NAV_GROUP_vGood();
        return;
    }
    if (s.u16CurrentGroupID == s.u16CurrentEditGroupID) {
        const char* const* q = T_NAV_GROUP_bIsRoute(id)      ? WPM_Delete_Route_Q
                               : T_NAV_GROUP_bIsWaypoint(id) ? WPM_Delete_Waypoint_Q
                               : T_NAV_GROUP_bIsTrack(id)    ? WPM_Delete_Track_Q
                                                             : nullptr;
        if (q) {
            // The action is stored before the dialog is set up, because the dialog is given only
            // T_NAV_GROUP_vNavConfYes, which looks the action up when the user agrees.
            s_FuncPtr_NavConf_Yes = T_NAV_GROUP_vRemoveItemConfirm;
            T_NAV_CONF_vSetup(selText(q), T_NAV_GROUP_vNavConfYes, nullptr);
        }
        T_NAV_GROUP_vGood();
        return;
    }
    if (selIsMob(id)) {
        T_NAV_GROUP_vBad();
        return;
    }
    // An item of the other zone is filed as a copy: the discard must take out the copy.
    const U16 filed = T_NAV_GROUP_DATA_u16AddLink(s.u16CurrentEditGroupID, id);
    const bool added = filed != NAV_NO_INDEX;
    // Only links that were really added are recorded. An item that was already in the group must
    // stay out of this list, or a discard would remove a link that existed before the edit.
    if (added && s.u32GroupEditUndoListCount <= NAV_GROUP_MAX_LISTED)
        s_GroupEditUndoList[s.u32GroupEditUndoListCount++] = filed;
    if (T_NAV_GROUP_pWaypoint(id) || T_NAV_GROUP_pRoute(id) || T_NAV_GROUP_pTrack(id))
        selEditNote(id, added ? WPM_Added_To_Group : WPM_Already_In_Group, s.u16CurrentEditGroupID, 64,
                    false);
    T_NAV_GROUP_vGood();
}

// Routes and groups are opened to reach their waypoints. Inside the edited route a waypoint gets
// the reorder menu; elsewhere it is added to the route.
void selEditRouteRight(U16 id) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (T_NAV_GROUP_bIsRoute(id) || T_NAV_GROUP_bIsGroup(id)) {
        T_NAV_GROUP_vOpenDirectory(0);
        T_NAV_GROUP_vGood();
        return;
    }
    if (s.u16CurrentGroupID == s.u16CurrentEditGroupID) {
        if (T_NAV_GROUP_bIsWaypoint(id)) {
            T_NAV_GROUP_vOpenItemMenu(s_RouteEditMenuReorder, &s.ptItemListRightClickMenu, TRUE);
            T_NAV_GROUP_vGood();
        } else {
            T_NAV_GROUP_vBad();
        }
        return;
    }
    const ROUTE* r = T_NAV_GROUP_pRoute(s.u16CurrentEditGroupID);
    // One point must still be free: a route holding MAX_ROUTE_POINTS is refused before anything is
    // stored or changed. Man-overboard waypoints are refused too.
    if (!T_NAV_GROUP_pWaypoint(id) || !r || r->nCount > MAX_ROUTE_POINTS - 1 || selIsMob(id)) {
        T_NAV_GROUP_vBad();
        return;
    }
    // The old route has to be stored before the link is added, or the copy would already hold the
    // new point. The mask clears the class bits that T_NAV_GROUP_bIsRoute tests: 0x8805 becomes 5.
    T_NAV_bStoreOldRoute((U16)(s.u16CurrentEditGroupID & 0x37FF));
    if (T_NAV_GROUP_DATA_bRouteAddLink(s.u16CurrentEditGroupID, id) == 1) {
        selEditNote(id, WPM_Added_To_Route, s.u16CurrentEditGroupID, 128, false);
        T_NAV_GROUP_vGood();
    } else {
        selEditNote(id, WPM_Last_Added, NAV_GROUP_NONE, 128, true);
        T_NAV_GROUP_vBad();
    }
}

}  // namespace

// ---- Multi-select row menus ---------------------------------------------------------------------

GROUP_MGR_MENU_ITEM s_MenuMSBOpen[1] = {{GROUP_MGR_MENU_ITEM_STATE_IDLE, WPM_Open, nullptr, nullptr,
                                         T_NAV_GROUP_vOpenDirectory, nullptr, nullptr}};
GROUP_MGR_MENU_ITEM s_MenuMSBSelect[1] = {{GROUP_MGR_MENU_ITEM_STATE_IDLE, WPM_Select, nullptr, nullptr,
                                           T_NAV_GROUP_vSelectItem, nullptr, nullptr}};
GROUP_MGR_MENU_ITEM s_MenuMSBDeSelect[1] = {{GROUP_MGR_MENU_ITEM_STATE_IDLE, WPM_Deselect, nullptr, nullptr,
                                             T_NAV_GROUP_vSelectItem, nullptr, nullptr}};
// Kept apart from s_MenuMSBOpen, whose next pointer still leads to Select or Deselect after
// selOpenWithToggle has run; sharing that entry would show the toggle for groups in the duplicate
// job.
GROUP_MGR_MENU_ITEM s_MenuMSBOpenForDuplicate[1] = {{GROUP_MGR_MENU_ITEM_STATE_IDLE, WPM_Open, nullptr,
                                                     nullptr, T_NAV_GROUP_vOpenDirectory, nullptr, nullptr}};
// Separate from s_MenuMSBSelect for the same reason: that entry's last pointer is set to Open,
// while share and lock offer no Open.
GROUP_MGR_MENU_ITEM s_MenuMSBSelectForShareOrLock[1] = {{GROUP_MGR_MENU_ITEM_STATE_IDLE, WPM_Select, nullptr,
                                                         nullptr, T_NAV_GROUP_vSelectItem, nullptr, nullptr}};
GROUP_MGR_MENU_ITEM s_MenuMSBDeselectForShareOrLock[1] = {{GROUP_MGR_MENU_ITEM_STATE_IDLE, WPM_Deselect,
                                                           nullptr, nullptr, T_NAV_GROUP_vSelectItem, nullptr,
                                                           nullptr}};

namespace {

void selOpenMenu(GROUP_MGR_MENU_ITEM* m) {
    T_NAV_GROUP_vOpenItemMenu(m, &NAV_GROUP_S().ptItemListRightClickMenu, TRUE);
    T_NAV_GROUP_vGood();
}

// "Open" followed by "Select" or "Deselect", linked anew each time.
void selOpenWithToggle(bool selected) {
    // Both toggles share the one Open entry, so its next pointer must be set on each opening;
    // otherwise the menu would show the choice of an earlier row.
    GROUP_MGR_MENU_ITEM* second = selected ? s_MenuMSBDeSelect : s_MenuMSBSelect;
    s_MenuMSBOpen[0].next = second;
    second->last = s_MenuMSBOpen;
    second->next = nullptr;
    selOpenMenu(s_MenuMSBOpen);
}

// The job decides what a container offers: share and lock only choose it whole, duplicate opens
// groups but can also choose routes, and setting icons enters it at once without a menu. Tracks
// and waypoints are toggled directly where the job accepts them.
void selMultiSelectRight(U16 id) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U32 job = s.u32GroupMultiSelectMode;
    const bool selected = T_NAV_GROUP_bIsSelectedRow(id);
    if (T_NAV_GROUP_bIsGroup(id) || T_NAV_GROUP_bIsRoute(id)) {
        if (job == GROUP_MULTI_SELECT_SHARE || job == GROUP_MULTI_SELECT_LOCK) {
            selOpenMenu(selected ? s_MenuMSBDeselectForShareOrLock : s_MenuMSBSelectForShareOrLock);
        } else if (job == GROUP_MULTI_SELECT_DUPLICATE) {
            if (T_NAV_GROUP_bIsRoute(id))
                selOpenWithToggle(selected);
            else
                selOpenMenu(s_MenuMSBOpenForDuplicate);
        } else if (job == GROUP_MULTI_SELECT_SETWAYPOINTICON) {
            s.u16CurrentGroupPathDepth++;
            T_NAV_GROUP_bEnterDirectory(id, NAV_GROUP_NONE);
            T_NAV_GROUP_vGood();
        } else {
            selOpenWithToggle(selected);
        }
        return;
    }
    if (T_NAV_GROUP_bIsTrack(id)) {
        if (job == GROUP_MULTI_SELECT_SETWAYPOINTICON) {
            T_NAV_GROUP_vBad();
            return;
        }
        T_NAV_GROUP_vSelectItem(0);
        T_NAV_GROUP_vGood();
        return;
    }
    if (T_NAV_GROUP_bIsWaypoint(id)) {
        // A man-overboard waypoint can be chosen for export only.
        if (selIsMob(id) && job != GROUP_MULTI_SELECT_EXPORT) {
            T_NAV_GROUP_vBad();
            return;
        }
        T_NAV_GROUP_vSelectItem(0);
        T_NAV_GROUP_vGood();
        return;
    }
    T_NAV_GROUP_vBad();
}

void selPasteRight(U16 id) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // The group in the first chosen entry is not opened, so that it cannot become the place it is
    // pasted into; it gets the bad click instead.
    const bool moving = s.u16SelectedCount > 0 && s_u16SelectedIDs[0] == id;
    if (T_NAV_GROUP_bIsGroup(id) && !moving) {
        T_NAV_GROUP_vOpenDirectory(0);
        T_NAV_GROUP_vGood();
    } else if (T_NAV_GROUP_bIsRoute(id)) {
        s.u16CurrentGroupPathDepth++;
        T_NAV_GROUP_bEnterRoute(id, NAV_GROUP_NONE);
        T_NAV_GROUP_vGood();
    } else {
        T_NAV_GROUP_vBad();
    }
}

// Ends reordering and returns to route editing, rebuilding the instruction and the lower bar that
// belong to that mode. Without a route record the mode stays as it is.
void selReorderRight(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (T_NAV_GROUP_pRoute(s.u16CurrentEditGroupID)) {
        U32 size = 0;
        const char* n = T_NAV_GROUP_pcName(s.u16CurrentEditGroupID, &size);
        // The stored name may fill its field without a terminator, so it is copied into a zeroed
        // buffer one byte longer before being printed with %s.
        char name[NAV_ROUTE_NAME_SIZE + 1] = {};
        if (n) memcpy(name, n, size < NAV_ROUTE_NAME_SIZE ? size : NAV_ROUTE_NAME_SIZE);
        snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s: %s, %s %s", selText(WPM_Edit_Route),
                 name, selText(WPM_Then_Select), selText(WPM_Save));
        snprintf(s.strLowSelectionBarText, sizeof s.strLowSelectionBarText, "%s %s", selText(WPM_Save), name);
        s.eMode = MODE_EDIT_ROUTE;
    }
    T_NAV_GROUP_vGood();
}

}  // namespace

void T_NAV_GROUP_vListRightKey(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // NAV_GROUP_NONE needs no check here: 0xFFFF fails the group test because 0x0FFF is above
    // 2999, and the route and waypoint tests because of its top bits.
    const U16 id = T_NAV_GROUP_u16Highlighted();
    switch (s.eMode) {
        case MODE_EDIT_GROUP:
            selEditGroupRight(id);
            break;
        case MODE_EDIT_ROUTE:
            selEditRouteRight(id);
            break;
        case MODE_MULTI_SELECT:
            selMultiSelectRight(id);
            break;
        case MODE_PASTE:
            selPasteRight(id);
            break;
        case MODE_WAYPOINTSETTINGS:
            T_NAV_GROUP_vEditWaypointSettingsDiag();
            break;
        case MODE_REORDER_WAYPOINT_IN_ROUTE:
            selReorderRight();
            break;
        default:
            T_NAV_GROUP_vBad();
            break;
    }
}

// ---- The chosen items ---------------------------------------------------------------------------

bool T_NAV_GROUP_bIsSelectedRow(U16 u16Id) {
    // A row counts as chosen when it was chosen itself in the shown directory, or when that
    // directory or a group above it was chosen. The same item chosen in another group does not
    // mark this row.
    const NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 shown = s.u16CurrentGroupID;
    const U32 n = s.u16SelectedCount <= NAV_GROUP_LIST_SIZE ? s.u16SelectedCount : NAV_GROUP_LIST_SIZE;
    for (U32 i = 0; i < n; i++) {
        const U16 e = s_u16SelectedIDs[i];
        if (e == NAV_GROUP_NONE) break;
        if (e == shown || (e == u16Id && s_u16SelectedIDParents[i] == shown)) return true;
        // The walk starts at the shown directory's parent, since the directory itself was compared
        // just before. It follows one parent link per step up to the chosen group.
        U16 g = s.u16ParentGroupID;
        for (U32 steps = 0; T_NAV_GROUP_bIsGroup(g) && steps < NAV_GROUP_WALK_LIMIT; steps++) {
            if (g == e) return true;
            g = selParentOf(g);
        }
    }
    return false;
}

namespace {

struct SelSelection {
    // A reference to the manager's own count, so append and compact change the shared state at
    // once and no write-back is needed.
    U16& n = NAV_GROUP_S().u16SelectedCount;
    void append(U16 id, U16 parent, U16 grand) {
        // A full list drops further items without notice, which keeps all three arrays within
        // bounds.
        if (n >= NAV_GROUP_LIST_SIZE) return;
        s_u16SelectedIDs[n] = id;
        s_u16SelectedIDParents[n] = parent;
        s_u16SelectedIDGrandparents[n] = grand;
        n++;
    }
    // Dropped entries (id NONE) leave; the others keep their order.
    void compact() {
        // Example: A, NONE, C with n = 3 becomes A, C with n = 2. Slots from n upwards keep old
        // values, so readers must stop at the count.
        U16 k = 0;
        for (U16 i = 0; i < n; i++) {
            if (s_u16SelectedIDs[i] == NAV_GROUP_NONE) continue;
            s_u16SelectedIDs[k] = s_u16SelectedIDs[i];
            s_u16SelectedIDParents[k] = s_u16SelectedIDParents[i];
            s_u16SelectedIDGrandparents[k] = s_u16SelectedIDGrandparents[i];
            k++;
        }
        n = k;
    }
};

// Every item of a group's chain except one, as chosen in that group.
void selAppendGroupItemsBut(SelSelection& sel, U16 group, U16 except) {
    const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(group);
    if (!h) return;
    U16 body = h->u16FirstBodyIndex;
    for (U32 steps = 0; body != NAV_GROUP_NONE && steps < NAV_GROUP_WALK_LIMIT; steps++) {
        const GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
        // A missing slot or one that is no group body ends the chain, keeping the items gathered
        // so far.
        if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
        for (U16 item : b->body.u16Item)
            if (item != NAV_GROUP_NONE && item != except) sel.append(item, group, h->u16ParentIndex);
        body = b->body.u16NextIndex;
    }
}

}  // namespace

// Toggles the highlighted row in one of three ways: a row chosen itself is removed; a row covered
// by a chosen container above it makes that container split into its other items; any other row is
// added. Nothing marks an item as excluded, which is why the split is needed.
int T_NAV_GROUP_vSelectItem(int) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    SelSelection sel;
    if (sel.n > NAV_GROUP_LIST_SIZE) sel.n = NAV_GROUP_LIST_SIZE;
    const U16 X = T_NAV_GROUP_u16Highlighted(), C = s.u16CurrentGroupID, P = s.u16ParentGroupID;
    // The flags describe only the route split up by this call, so they are cleared even when
    // nothing is highlighted.
    memset(s_bSelectedWaypointInRoute, 0, sizeof s_bSelectedWaypointInRoute);
    if (X == NAV_GROUP_NONE) return 0;
    for (U16 i = 0; i < sel.n; i++) {
        // Both item and container must match, because one waypoint can be linked in several
        // groups: chosen in group A, it is not removed by pressing RIGHT on it in group B.
        if (s_u16SelectedIDs[i] == X && s_u16SelectedIDParents[i] == C) {
            s_u16SelectedIDs[i] = NAV_GROUP_NONE;
            sel.compact();
            return 0;
        }
    }
    // The containers holding X: the shown directory, then the groups above it.
    const bool inRoute = T_NAV_GROUP_bIsRoute(C);
    std::vector<U16> chain{C};
    // A route has no group header to climb from, so its holder comes from the state's parent
    // group. A group that turns up twice ends the climb, which stops a stored loop.
    for (U16 g = inRoute ? P : selParentOf(C); T_NAV_GROUP_bIsGroup(g) && chain.size() < NAV_GROUP_WALK_LIMIT;
         g = selParentOf(g)) {
        if (std::find(chain.begin(), chain.end(), g) != chain.end()) break;
        chain.push_back(g);
    }
    for (U16 i = 0; i < sel.n; i++) {
        const U16 S = s_u16SelectedIDs[i];
        const auto at = std::find(chain.begin(), chain.end(), S);
        if (S == NAV_GROUP_NONE || at == chain.end()) continue;
        // Example: A holds B and w1, B holds X and w2, and A is chosen. Deselecting X adds w2 from
        // B, then w1 from A while leaving out B, and finally drops A.
        U16 x = X, holder = C;
        if (inRoute) {
            if (const ROUTE* r = T_NAV_GROUP_pRoute(C)) {
                const U32 count = r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
                for (U32 k = 0; k < count; k++) {
                    const U16 p = r->anWaypoint[k];
                    // Every point equal to X is skipped, so a waypoint used twice in the route
                    // leaves the choice at both positions.
                    if (p == X || !T_NAV_GROUP_pWaypoint(p) || sel.n >= NAV_GROUP_LIST_SIZE) continue;
                    sel.append(p, C, P);
                    s_bSelectedWaypointInRoute[k] = TRUE;
                }
            }
            // From here the route takes X's place: its siblings in the group are added, but not
            // the route, whose points are already listed one by one.
            x = C;
            holder = P;
        }
        // When the chosen container is the route itself, its points were all there was to split,
        // so no group is walked.
        if (!(inRoute && S == C)) {
            for (U32 steps = 0; T_NAV_GROUP_bIsGroup(holder) && steps < chain.size(); steps++) {
                selAppendGroupItemsBut(sel, holder, x);
                if (holder == S) break;
                x = holder;
                holder = selParentOf(holder);
            }
        }
        // The container goes only after its items were appended, and the return is needed because
        // compacting has shifted the entries this loop was counting through.
        s_u16SelectedIDs[i] = NAV_GROUP_NONE;
        sel.compact();
        return 0;
    }
    // Select: entries inside X leave, X comes in.
    bool dropped = false;
    // A chosen container covers its contents, so entries below X would otherwise be listed twice,
    // once on their own and once through X.
    for (U16 i = 0; i < sel.n; i++) {
        bool inside = false;
        if (T_NAV_GROUP_bIsGroup(X)) {
            // A point chosen inside a route has the route as parent, which cannot be climbed, so
            // the walk starts at the group holding the route.
            U16 g = T_NAV_GROUP_bIsGroup(s_u16SelectedIDParents[i]) ? s_u16SelectedIDParents[i]
                                                                    : s_u16SelectedIDGrandparents[i];
            for (U32 steps = 0; T_NAV_GROUP_bIsGroup(g) && steps < NAV_GROUP_WALK_LIMIT && !inside; steps++) {
                inside = g == X;
                g = selParentOf(g);
            }
        } else if (T_NAV_GROUP_bIsRoute(X)) {
            inside = s_u16SelectedIDParents[i] == X;
        }
        if (inside) {
            s_u16SelectedIDs[i] = NAV_GROUP_NONE;
            dropped = true;
        }
    }
    if (dropped) sel.compact();
    sel.append(X, C, P);
    return 0;
}

// ---- Confirmation runners -----------------------------------------------------------------------

void T_NAV_GROUP_vNavConfYes(void) {
    // With no action stored it returns without touching the mutex. The pointer is cleared after
    // the run, so one stored action runs for one answer only.
    if (!s_FuncPtr_NavConf_Yes) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_FuncPtr_NavConf_Yes();
    s_FuncPtr_NavConf_Yes = nullptr;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vNavConfNo(void) {
    if (!s_FuncPtr_NavConf_No) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_FuncPtr_NavConf_No();
    s_FuncPtr_NavConf_No = nullptr;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Helpers of the jobs --------------------------------------------------------------------------

void T_NAV_GROUP_vBusyStart(void) {
    // Gives up the mutex while the busy display starts, so the view task can take it to draw. The
    // tree may change meanwhile, so callers must not rely on records read before this call.
    const S32 r = L_MUTEX_Unlock(RES_NAV_DATA);
    const bool held = r == lsSUCCESS || r == -lsMUTEX_NESTED;
    T_NAV_vStartBusy();
    // Retaken only if the unlock showed that it was held; locking in the other case would leave a
    // lock that the caller never releases.
    if (held) L_MUTEX_LockWait(RES_NAV_DATA);
}

void T_NAV_GROUP_vEndJob(void) {
    T_NAV_GROUP_vReturnToBrowseState();
}

void T_NAV_GROUP_vNote(const char* const* pText, U32 u32Countdown) {
    T_NAV_vSetNavUINoteWithTimeout(pText, nullptr, (S32)u32Countdown, FALSE);
}

// Waypoint manager: deleting (one link, every link of an item, the chosen items, groups with the
// default-group mark) and discarding an unfinished group or route edit. Deleting removes links;
// the store's garbage collection then deletes what nothing links any more.

#include <string.h>

#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_navgroup_edit.h"
#include "texts/u_text_navgroup_multi.h"

namespace {

U16 s_u16RouteInstanceIndex = NAV_GROUP_NONE;
S32 WaypointInstanceIndex = -1;

// Removals of "All Instances" per call: each removes one link, so the store's links bound them.
constexpr U32 kDelMaxRemovals = 3 * MAX_WAYPOINTS * NAV_GROUP_BODY_ITEMS;

const char* delText(const char* const* t) {
    return T_NAV_GROUP_pcText(t);
}

// Stores the action in the shared s_FuncPtr_NavConf_Yes before the box opens, so a later question
// replaces it. No action is given for the answer no.
void delAsk(const char* const* statement, NAV_GROUP_CONF_FN yes) {
    s_FuncPtr_NavConf_Yes = yes;
    T_NAV_CONF_vSetup(delText(statement), T_NAV_GROUP_vNavConfYes, nullptr);
}

// Enters the shown directory again so that its listing follows the changed links. No item is named
// for the highlight, since the highlighted one has usually just been unlinked.
void delReenterShown(void) {
    T_NAV_GROUP_bEnterDirectory(NAV_GROUP_S().u16CurrentGroupID, NAV_GROUP_NONE);
}

// Scans from the root. Run it after the links and the default group are settled, because what
// nothing links any more is deleted.
void delCollect(void) {
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
}

void delResetDefault(void) {
    T_NAV_vSetNavUINoteWithTimeout(WPM_Default_Reset, nullptr, 2, FALSE);
    T_NAV_GROUP_DATA_bSetDefaultGroup(T_NAV_GROUP_DATA_nGetRootGroup());
    // SNDG gets the value read back from the store, so the saved setting matches what the store
    // really holds.
    H_DATABASE_bUpdateValueU32(FCC("SNDG"), T_NAV_GROUP_DATA_nGetDefaultGroup(), P_NORMAL);
}

// With no current route the answer is false. The mask leaves the 12-bit waypoint number.
bool delInNavigatedRoute(U16 waypoint) {
    const ROUTE* r = T_NAV_pGetCurrentRoute();
    return r && T_NAV_bWaypointUsedInRoute((U16)(waypoint & 0x0FFF), r);
}

// Only the low byte of INIP counts: 0x0100 reads as not navigating, and so does a missing value.
bool delNavigating(void) {
    U32 inip = 0;
    return H_DATABASE_bFetchU32(FCC("INIP"), &inip) && (inip & 0xFF) != 0;
}

// Removes every link to the item below the group; *pu32Budget bounds the work of the whole call.
// No item (nothing highlighted) names the blank entries of every body: it is left alone.
void delRemoveAll(U16 group, U16 item, U32 depth, U32* pu32Budget) {
    // Items that are groups are refused. The depth limit ends the recursion when groups contain
    // each other in a circle.
    if (!T_NAV_GROUP_pGroupHeader(group) || item == NAV_GROUP_NONE || T_NAV_GROUP_bIsGroup(item) ||
        depth > NAV_GROUP_WALK_LIMIT)
        return;
    bool again = true;
    while (again && *pu32Budget > 0) {
        again = false;
        // Each round starts from the header again, because a removal may have changed the chain of
        // bodies and made the saved next index stale.
        const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(group);
        U16 body = h ? h->u16FirstBodyIndex : NAV_GROUP_NONE;
        for (U32 steps = 0; body != NAV_GROUP_NONE && steps < NAV_GROUP_WALK_LIMIT && !again && *pu32Budget > 0;
             steps++) {
            const GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
            // A missing slot, or one that is not a group body, ends the chain instead of being
            // read as links.
            if (!b || (b->body.u8Status != WPT_STATUS_GROUP_BODY)) break;
            // The entries and the next index are copied before the loop, as the removals and
            // recursive calls below can change the slot.
            U16 items[NAV_GROUP_BODY_ITEMS];
            memcpy(items, b->body.u16Item, sizeof items);
            const U16 next = b->body.u16NextIndex;
            for (U16 link : items) {
                --*pu32Budget;
                if (*pu32Budget == 0) return;
                if (link == item) {
                    // The walk starts again only after a removal: a link the store keeps ends it.
                    if (T_NAV_GROUP_DATA_bRemoveLink(group, item)) {
                        again = true;
                        break;
                    }
                    continue;
                }
                // A group that lists itself is not entered again.
                if (T_NAV_GROUP_bIsGroup(link) && link != group) {
                    delRemoveAll(link, item, depth + 1, pu32Budget);
                } else if (T_NAV_GROUP_pRoute(link)) {
                    // A route may name the waypoint more than once and each removal takes one
                    // link, so the route is fetched and tested again on each pass. For points A,
                    // B, A and item A, two passes remove and the third finds nothing.
                    for (U32 k = 0; k < MAX_ROUTE_POINTS && *pu32Budget > 0; k++, --*pu32Budget) {
                        const ROUTE* r = T_NAV_GROUP_pRoute(link);
                        if (!r || !T_NAV_bWaypointUsedInRoute(item, r)) break;
                        if (!T_NAV_GROUP_DATA_bRemoveLink(link, item)) break;
                    }
                }
            }
            body = next;
        }
    }
}

}  // namespace

// Removes links below the given group, inside nested groups and routes too, and then refreshes the
// hide status once. It collects nothing itself; that is left to the caller or a later collection.
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link) {
    U32 budget = kDelMaxRemovals;
    delRemoveAll(u16Group, u16Link, 0, &budget);
    T_NAV_vActivateUpdateHideStatus(1);
}

// ---- Questions ---------------------------------------------------------------------------------

int T_NAV_GROUP_vDeleteWaypointEX(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (!T_NAV_GROUP_bIsWaypoint(id)) return 0;
    // Refused before the question is asked: a waypoint of the route being navigated must stay.
    if (delInNavigatedRoute(id)) {
        T_NAV_vSetNavUIError(WPM_Waypoint_In_Route);
        T_NAV_GROUP_vBad();
        return 0;
    }
    delAsk(WPM_Delete_Waypoint_Q, T_NAV_GROUP_vDeleteWaypoint);
    return 0;
}

// Asks without looking at the highlight; T_NAV_GROUP_vDeleteRoute checks the item's kind and
// whether the route is active once the answer is yes.
int T_NAV_GROUP_vDeleteRouteEX(int) {
    delAsk(WPM_Delete_Route_Q, T_NAV_GROUP_vDeleteRoute);
    return 0;
}

int T_NAV_GROUP_vDeleteTrackEX(int) {
    delAsk(WPM_Delete_Track_Q, T_NAV_GROUP_vDeleteTrack);
    return 0;
}

// The highlighted group is looked up after the answer, in T_NAV_GROUP_vDeleteGroup, which does
// nothing if it is no group.
int T_NAV_GROUP_vDeleteGroupEX(int) {
    delAsk(WPM_Delete_Group_Q, T_NAV_GROUP_vDeleteGroup);
    return 0;
}

// ---- Deleting the highlighted item -------------------------------------------------------------------

void T_NAV_GROUP_vDeleteWaypoint(void) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (!T_NAV_GROUP_pWaypoint(id)) return;
    // Only the link in the shown group goes; links from other groups or routes keep the waypoint
    // in use.
    T_NAV_GROUP_DATA_bRemoveLink(NAV_GROUP_S().u16CurrentGroupID, id);
    delReenterShown();
    T_NAV_vActivateUpdateHideStatus(1);
}

void T_NAV_GROUP_vDeleteTrack(void) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (!T_NAV_GROUP_bIsTrack(id)) return;
    T_NAV_GROUP_DATA_bRemoveLink(NAV_GROUP_S().u16CurrentGroupID, id);
    delReenterShown();
    T_NAV_vActivateUpdateHideStatus(1);
}

void T_NAV_GROUP_vDeleteRoute(void) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (!T_NAV_GROUP_bIsRoute(id)) return;
    // Tested here because the question did not test it. An active route keeps its link, and the
    // user gets a note.
    if (T_NAV_bIsRouteActive((U32)(id & 0x37FF))) {
        T_NAV_vSetNavUINote(WPM_Route_In_Use, nullptr, FALSE);
        T_NAV_GROUP_vBad();
        return;
    }
    T_NAV_GROUP_DATA_bRemoveLink(NAV_GROUP_S().u16CurrentGroupID, id);
    delCollect();
    delReenterShown();
    T_NAV_vActivateUpdateHideStatus(1);
}

void T_NAV_GROUP_vDeleteGroup(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id);
    if (!g) return;
    // The default is settled before any link goes, so that it does not name a group the collection
    // below may delete.
    const U16 def = T_NAV_GROUP_DATA_nGetDefaultGroup();
    const GROUP_HEADER* dh = T_NAV_GROUP_pGroupHeader(def);
    if (id == def || (dh && T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, dh, id) != NAV_NO_INDEX)) {
        delResetDefault();
        T_NAV_GROUP_vSwitchToBrowseMode();
    }
    T_NAV_GROUP_DATA_bRemoveLink(s.u16CurrentGroupID, id);
    // If the group still exists after the unlink, its parent is cleared so that the climb in
    // T_NAV_GROUP_vUpdateDefaultGroup stops at it. Example: default D lies in deleted group G; the
    // climb goes from D to G, finds no parent, sees that G is not the root and resets the default.
    if (const GROUP_HEADER* still = T_NAV_GROUP_pGroupHeader(id)) {
        GROUP_HEADER h = *still;
        h.u16ParentIndex = NAV_GROUP_NONE;
        T_NAV_GROUP_DATA_bModifyGroup(id, &h);
        T_NAV_GROUP_vUpdateDefaultGroup();
    }
    // Must follow the default check, which climbs through group records this pass may delete.
    delCollect();
    delReenterShown();
    T_NAV_vActivateUpdateHideStatus(1);
}

// Climbs the parents of the default group and resets the default to the root unless the climb ends
// there. The step limit ends a circle of parents.
void T_NAV_GROUP_vUpdateDefaultGroup(void) {
    U16 g = T_NAV_GROUP_DATA_nGetDefaultGroup(), top = g;
    for (U32 steps = 0; steps < NAV_GROUP_WALK_LIMIT; steps++) {
        const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(g);
        if (!h) break;
        // Holds the last group that exists. If the default itself has no header, top keeps its id,
        // which differs from the root's, and the default is reset.
        top = g;
        if (h->u16ParentIndex == NAV_GROUP_NONE) break;
        g = h->u16ParentIndex;
    }
    if (top == T_NAV_GROUP_DATA_nGetRootGroup()) return;
    delResetDefault();
    T_NAV_GROUP_vGenerateGroupPath(T_NAV_GROUP_DATA_nGetRootGroup());
    T_NAV_GROUP_vRefreshData();
}

// ---- All instances -------------------------------------------------------------------------------

int T_NAV_GROUP_vDeleteAllInstancesWaypoint(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (!T_NAV_GROUP_bIsWaypoint(id)) return 0;
    // The same refusal as for a single link: the walk would also take the point out of the route
    // being navigated.
    if (delInNavigatedRoute(id)) {
        T_NAV_vSetNavUIError(WPM_Waypoint_In_Route);
        T_NAV_GROUP_vBad();
        return 0;
    }
    // The confirm function goes straight to the message box here, not through
    // s_FuncPtr_NavConf_Yes.
    T_NAV_CONF_vSetup(delText(WPM_Delete_All_Waypoint_Instances), T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm,
                      nullptr);
    WaypointInstanceIndex = id;
    T_NAV_GROUP_vGood();
    return 0;
}

// Runs in the message-box task: mutex 9 keeps the view task off the listing while it changes.
void T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    // Starting at the root takes in links outside the shown group as well.
    T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), T_NAV_GROUP_u16Highlighted());
    delCollect();
    delReenterShown();
    L_MUTEX_Unlock(RES_NAV_DATA);
}

int T_NAV_GROUP_vDeleteAllInstancesRoute(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (!T_NAV_GROUP_bIsRoute(id)) return 0;
    T_NAV_CONF_vSetup(delText(WPM_Delete_All_Route_Instances), T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm, nullptr);
    T_NAV_GROUP_vGood();
    s_u16RouteInstanceIndex = id;
    return 0;
}

// Takes mutex 9 for the same reason as the waypoint version.
void T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U16 id = T_NAV_GROUP_u16Highlighted();
    // The route may have become active while the question was open, so it is tested after the
    // answer.
    if (T_NAV_GROUP_bIsRoute(id) && T_NAV_bIsRouteActive((U32)(id & 0x37FF))) {
        T_NAV_vSetNavUINote(WPM_Route_In_Use, nullptr, FALSE);
        T_NAV_GROUP_vBad();
    } else {
        T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), id);
        delCollect();
        delReenterShown();
    }
    // Both branches come through here; an early return above would leave the mutex locked.
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// Acts at once, without a question, and runs no collection of its own.
int T_NAV_GROUP_vDeleteAllInstancesTrack(int) {
    T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), T_NAV_GROUP_u16Highlighted());
    delReenterShown();
    return 0;
}

// ---- The chosen items --------------------------------------------------------------------------

int T_NAV_GROUP_vDeleteSelectedConfirm(int) {
    // Both pointers are set before the box opens. The answer no has an action here, because the
    // choosing must be taken up again.
    s_FuncPtr_NavConf_No = T_NAV_GROUP_vCancelDeleteSelectedItemsEx;
    s_FuncPtr_NavConf_Yes = T_NAV_GROUP_vDeleteSelectedItemsEx;
    T_NAV_CONF_vSetup(delText(WPM_Confirm_Deletion), T_NAV_GROUP_vNavConfYes, T_NAV_GROUP_vNavConfNo);
    return 0;
}

// Restores the done handler and the delete mode, so choosing goes on. The chosen ids and their
// count are not touched.
void T_NAV_GROUP_vCancelDeleteSelectedItemsEx(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    s.pMultiSelectDone = T_NAV_GROUP_vDeleteSelectedConfirm;
    s.u32GroupMultiSelectMode = GROUP_MULTI_SELECT_DELETE;
    T_NAV_GROUP_vGood();
}

namespace {

// Unlinks every chosen entry from its directory; the default group, when chosen, becomes the root.
// A chosen group may hold the default further down: filed nowhere then, it would be collected and
// leave new marks without a group, so the root becomes the default as for a group deleted alone.
void delUnlinkChosen(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    for (U16 i = 0; i < s.u16SelectedCount && i < NAV_GROUP_LIST_SIZE; i++) {
        // The two arrays run in parallel: entry i is an item and the directory it was chosen in.
        // An item chosen in two directories has two entries, and each removes its own link.
        const U16 id = s_u16SelectedIDs[i], dir = s_u16SelectedIDParents[i];
        if (id != NAV_GROUP_NONE && id == T_NAV_GROUP_DATA_nGetDefaultGroup()) delResetDefault();
        if (id != NAV_GROUP_NONE && dir != NAV_GROUP_NONE) T_NAV_GROUP_DATA_bRemoveLink(dir, id);
    }
    // Read again, since the loop may have reset it. The root is left out of the test, as resetting
    // it to itself would only show a needless note.
    const U16 def = T_NAV_GROUP_DATA_nGetDefaultGroup();
    if (def != T_NAV_GROUP_DATA_nGetRootGroup() && T_NAV_GROUP_pGroupHeader(def) &&
        !T_NAV_GROUP_DATA_bIsInAnyGroup(def))
        delResetDefault();
}

}  // namespace

// All or nothing: one chosen item in use by navigation refuses the whole deletion before any link
// is removed. Without navigation the test is skipped.
void T_NAV_GROUP_vDeleteSelectedItemsEx(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (delNavigating()) {
        for (U16 i = 0; i < s.u16SelectedCount && i < NAV_GROUP_LIST_SIZE; i++) {
            const U16 id = s_u16SelectedIDs[i];
            const bool used = (T_NAV_GROUP_bIsRoute(id) && T_NAV_bIsRouteActive((U32)(id & 0x37FF))) ||
                              (T_NAV_GROUP_bIsWaypoint(id) && delInNavigatedRoute(id));
            if (!used) continue;
            T_NAV_vSetNavUINote(WPM_Selection_In_Use, nullptr, FALSE);
            T_NAV_GROUP_vBad();
            // Goes back to choosing, as a cancel does, so the user can drop the item in use and
            // try again.
            s.pMultiSelectDone = T_NAV_GROUP_vDeleteSelectedConfirm;
            s.u32GroupMultiSelectMode = GROUP_MULTI_SELECT_DELETE;
            return;
        }
    }
    T_NAV_GROUP_vBusyStart();
    delUnlinkChosen();
    // One collection after the last unlink serves the whole choice.
    delCollect();
    T_NAV_GROUP_vReturnToBrowseState();
    T_NAV_vStopBusy();
    T_NAV_vActivateUpdateHideStatus(1);
}

// Unlinks and returns to browsing, without the in-use test, busy display or collection of
// T_NAV_GROUP_vDeleteSelectedItemsEx.
int T_NAV_GROUP_vDeleteSelectedItems(int) {
    delUnlinkChosen();
    T_NAV_GROUP_vReturnToBrowseState();
    T_NAV_vActivateUpdateHideStatus(1);
    return 0;
}

// ---- Discarding an edit ----------------------------------------------------------------------------

void T_NAV_GROUP_vDiscardChangesConfirm(void) {
    // Undoes an edit under mutex 9. A group edit is undone link by link from its undo list, a
    // route edit by writing back the saved record; a group or route made for the edit is removed
    // as well.
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    L_MUTEX_LockWait(RES_NAV_DATA);
    if (s.eMode == MODE_EDIT_GROUP) {
        const U16 edited = s.u16CurrentEditGroupID;
        // A reference, so the stored count reaches 0 as the entries are used up and no second
        // discard can replay them.
        U32& n = s.u32GroupEditUndoListCount;
        if (n > NAV_GROUP_LIST_SIZE) n = NAV_GROUP_LIST_SIZE;
        // Newest first. The top bit marks a link the edit removed: 0x80000005 adds link 5 again,
        // 0x00000005 removes it. If 5 was added and then removed, going backwards adds it and
        // removes it, which leaves it absent as before; going forwards would leave it in.
        while (n > 0) {
            const U32 e = s_GroupEditUndoList[--n];
            if (e & 0x80000000u)
                T_NAV_GROUP_DATA_bAddLink(edited, (U16)(e & 0xFFFF));
            else
                T_NAV_GROUP_DATA_bRemoveLink(edited, (U16)e);
        }
        const U16 made = s_u16GroupIndexBackupForDelete;
        U16 parent = NAV_GROUP_NONE;
        if (made != NAV_GROUP_NONE) {
            // The default must move to the root before the group made for this edit is unlinked
            // and collected.
            if (made == T_NAV_GROUP_DATA_nGetDefaultGroup()) delResetDefault();
            const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(made);
            // Read while the record still exists; the listing returns to this parent after the
            // collection.
            parent = h ? h->u16ParentIndex : NAV_GROUP_NONE;
            if (parent != NAV_GROUP_NONE) T_NAV_GROUP_DATA_bRemoveLink(parent, made);
        }
        // The zone copies the edit filed, and a group made for it, are linked nowhere now.
        delCollect();
        if (made != NAV_GROUP_NONE) {
            T_NAV_GROUP_vSwitchToBrowseMode();
            s.eInputState = STATE_ITEM_LIST;
            // The shown group may be the one just discarded, and then its parent is shown instead.
            if (s.u16CurrentGroupID == made)
                T_NAV_GROUP_bEnterDirectory(parent, NAV_GROUP_NONE);
            else
                delReenterShown();
            T_NAV_vActivateUpdateHideStatus(1);
            // Cleared so that a later discard does not act on this id again.
            s_u16GroupIndexBackupForDelete = NAV_GROUP_NONE;
        }
        T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, T_NAV_GROUP_u16Highlighted());
        T_NAV_GROUP_vSwitchToBrowseMode();
    } else if (s.eMode == MODE_EDIT_ROUTE || s.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE) {
        // Skipped when the backup names no existing route. Otherwise the saved record replaces the
        // whole route, which brings back points, order and count in one write.
        if (T_NAV_GROUP_pRoute(s_u16RouteIndexBackupForEdit)) {
            const U16 index = (U16)(s_u16RouteIndexBackupForEdit & 0x37FF);
            T_NAV_bStoreOldRoute(index);
            T_NAV_bSaveRoute(index, &s_RouteBackupForEdit, 0);
        }
        const U16 made = s_u16RouteIndexBackupForDelete;
        if (made != NAV_GROUP_NONE) {
            // The link goes before the route, so the group does not keep a link to a deleted
            // route.
            if (s_u16NewAddedItemParentGroupID != NAV_GROUP_NONE)
                T_NAV_GROUP_DATA_bRemoveLink(s_u16NewAddedItemParentGroupID, made);
            T_NAV_bDeleteRoute((U16)(made & 0x37FF), 0);
        }
        // Zone copies of the waypoints the edit appended are named by no route now.
        delCollect();
        s.eInputState = STATE_ITEM_LIST;
        // A route made for the edit is gone now, so the group it was filed in is shown. This must
        // come before the ids are cleared below.
        if (made != NAV_GROUP_NONE && s.u16CurrentGroupID == made)
            T_NAV_GROUP_bEnterDirectory(s_u16NewAddedItemParentGroupID, NAV_GROUP_NONE);
        else
            T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, T_NAV_GROUP_u16Highlighted());
        s_u16RouteIndexBackupForEdit = s_u16RouteIndexBackupForDelete = s_u16NewAddedItemParentGroupID =
            NAV_GROUP_NONE;
        T_NAV_GROUP_vSwitchToBrowseMode();
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// Lists the links that a discard of the running edit would need, so a caller can keep them.
// Returns the number written, 0 for a null pLinks. Entries beyond u32Max are dropped silently,
// NAV_GROUP_NONE is skipped and duplicates stay in.
U32 T_NAV_GROUP_u32HeldForDiscard(U16* pLinks, U32 u32Max) {
    const NAV_GROUP_STATE& s = NAV_GROUP_S();
    U32 n = 0;
    auto put = [&](U16 link) {
        if (link != NAV_GROUP_NONE && n < u32Max) pLinks[n++] = link;
    };
    if (!pLinks) return 0;
    if (s.eMode == MODE_EDIT_GROUP) {
        const U32 count = s.u32GroupEditUndoListCount < NAV_GROUP_LIST_SIZE ? s.u32GroupEditUndoListCount
                                                                            : NAV_GROUP_LIST_SIZE;
        // The mask drops the mark for removed links: 0x80000005 is listed as 5. Added and removed
        // links are both listed.
        for (U32 i = 0; i < count; i++) put((U16)(s_GroupEditUndoList[i] & 0xFFFF));
    } else if (s.eMode == MODE_EDIT_ROUTE || s.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE) {
        // The saved record comes back whole: the route and every point it names.
        if (T_NAV_GROUP_bIsRoute(s_u16RouteIndexBackupForEdit)) {
            put(s_u16RouteIndexBackupForEdit);
            // The count is capped at the size of the point array before it is used as an index
            // limit.
            const U32 points = s_RouteBackupForEdit.nCount < MAX_ROUTE_POINTS ? s_RouteBackupForEdit.nCount
                                                                              : MAX_ROUTE_POINTS;
            for (U32 i = 0; i < points; i++) put(s_RouteBackupForEdit.anWaypoint[i]);
        }
        // The route made for this edit, if there is one; put skips NAV_GROUP_NONE.
        put(s_u16RouteIndexBackupForDelete);
    }
    return n;
}

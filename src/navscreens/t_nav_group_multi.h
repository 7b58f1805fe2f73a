#pragma once
// The waypoint manager's work on many items: the mode keys of the list, the chosen-item list and
// its toggle, the multi-select jobs (show, hide, icons, export), the clipboard with its paste and
// zone copies, sharing and locking, deleting, discarding an edit, and the confirmation runners.
// Everything runs in the navigation task except the answers of confirmation boxes (message-box
// task) and the export's reading of the chosen ids (card task).

#include "base/u_nav_twr.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_names.h"
#include "runtime/types.h"

// The card export's request and chosen ids are the store's (navstore/t_nav_data.h).

// ---- Held for a discard (the store's collection asks) --------------------------------------------
// The links an open group or route edit would file again, or take out, at its discard: the collection
// keeps them (and what a held route names) and never merges them away. Fills at most u32Max; the
// count. None outside the edits.
U32 T_NAV_GROUP_u32HeldForDiscard(U16* pLinks, U32 u32Max);

// ---- Zone copies (the store's link function calls the first) ------------------------------------
// The id to link into a group of the zone: a copy in that zone or the id itself; NAV_NO_INDEX for
// a waypoint or route that does not exist.
U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bNotShared, U16 u16Group, U16 u16Link);
// A new route from the record, in the record's zone; its link or NAV_NO_INDEX.
U16 T_NAV_GROUP_u16CopyRouteContent(ROUTE* pRoute);
// A copy of a group tree in the zone, linked under the parent; its link or NAV_NO_INDEX.
U16 T_NAV_GROUP_u16CopySelectedGroupContent(U16 u16Group, U16 u16Parent, BOOLEAN bNotShared);
// One item into the zone inside its directory: 1 done or nothing to do, -1 out of store space.
S32 T_NAV_GROUP_s32HandleShareLockSelectedItem(U16 u16Link, U16 u16Directory, BOOLEAN bNotShared);
// One change to every item linked directly in a group (CHANGE_ITEM_MODE); 1, or -1 when a share
// or lock ran out of store space.
S32 T_NAV_GROUP_s32ChangeAllItemShareOrHide(U16 u16Group, U32 u32Mode);
void T_NAV_GROUP_vHideOneItem(U16 u16Link);
void T_NAV_GROUP_vShowOneItem(U16 u16Link);

// ---- Confirmations, deleting, discarding --------------------------------------------------------
void T_NAV_GROUP_vNavConfYes(void);
void T_NAV_GROUP_vNavConfNo(void);
// Removes every link to the item from the group's subtree (groups and routes).
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link);
void T_NAV_GROUP_vDeleteWaypoint(void);
void T_NAV_GROUP_vDeleteRoute(void);
void T_NAV_GROUP_vDeleteTrack(void);
void T_NAV_GROUP_vDeleteGroup(void);
void T_NAV_GROUP_vUpdateDefaultGroup(void);
void T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm(void);
void T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm(void);
void T_NAV_GROUP_vDeleteSelectedItemsEx(void);
void T_NAV_GROUP_vCancelDeleteSelectedItemsEx(void);
// "Yes" of "Exit and Discard?": undoes the group or route edit.
void T_NAV_GROUP_vDiscardChangesConfirm(void);

// ---- Jobs ------------------------------------------------------------------------------------------
void T_NAV_GROUP_vPasteSelectedItems(void);
void T_NAV_GROUP_vCancelExportSelectedItems(void);
void T_NAV_GROUP_vDoExportSelectedItems(void);
void T_NAV_GROUP_vCancelWaypointIconForMultiSelect(U16 u16Index);
void T_NAV_GROUP_vSaveWaypointIconForMultiSelect(void* pIcon, U16 u16Index);
void T_NAV_GROUP_vDoSetIconOfSelectedItems(void* pIcon, U16 u16Index);

// Operations of menus, jobs and the lower bar (the menus' signature; the argument is unused).
#define T_NAV_GROUP_MULTI_OPS(X)                                                                         \
    X(vDeleteGroupEX) X(vMoveGroup) X(vDeleteWaypointEX) X(vDeleteAllInstancesWaypoint)                   \
    X(vCopyHighlightedItem) X(vCutHighlightedItem) X(vDeleteRouteEX) X(vDeleteAllInstancesRoute)          \
    X(vDupicateRoute) X(vMoveRoute) X(vDeleteTrackEX) X(vDeleteAllInstancesTrack) X(vDupicateTrack)       \
    X(vMoveTrack) X(vSelectMultipleAndDelete) X(vSelectMultipleAndExport) X(vSelectMultipleAndDuplicate)   \
    X(vSelectMultipleAndMove) X(vSelectMultipleAndShow) X(vSelectMultipleAndHide)                        \
    X(vSelectMultipleAndSetWaypointIcon) X(vSelectMultipleAndShare) X(vSelectMultipleAndLock)            \
    X(vSelectAllAndDelete) X(vSelectAllAndExport) X(vSelectAllAndShow) X(vSelectAllAndHide)              \
    X(vSelectAllAndDeleteShared) X(vSelectAllAndShare) X(vSelectAllAndLock) X(vSelectItem)                \
    X(vDeleteSelectedConfirm) X(vDeleteSelectedItems) X(vExportSelectedItems) X(vCopySelectedItems)       \
    X(vCutSelectedItems) X(vShareSelectedItems) X(vNoShareSelectedItems) X(vShowSelectedItems)           \
    X(vHideSelectedItems) X(vSetWaypointIconForSelectedItems) X(vSetIconOfSelectedItems)
#define T_NAV_GROUP_DECLARE_OP(name) int T_NAV_GROUP_##name(int);
T_NAV_GROUP_MULTI_OPS(T_NAV_GROUP_DECLARE_OP)
#undef T_NAV_GROUP_DECLARE_OP

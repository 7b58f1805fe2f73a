#pragma once
// Stand-ins of the waypoint manager's parts not built yet: multi-item work, the clipboard and
// deleting. Their menu entries give the bad click; the store's
// call-backs do the least that keeps it working (the zone copy is the link itself, the export
// selection is what a caller last set).

#include "base/u_nav_twr.h"
#include "runtime/types.h"

// The lowest slot holding a permanent waypoint equal to the record; NAV_NO_INDEX when none.
U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint);
typedef struct {
    U16 SelectedExportCount;
    U16 SelectedExportIDs[MAX_WAYPOINTS];
} SELECT_EXPORT_DATA;
void T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelection);
void T_NAV_GROUP_vSetSelectedDataItems(const U16* pu16Links, U16 u16Count);
// The link itself while zone copies are not built; NAV_NO_INDEX for a waypoint or route link
// that names nothing.
U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bNotShared, U16 u16Group, U16 u16Link);
// Confirmation "Exit and Discard?" of an edit: answered by the deleting Part.
void T_NAV_GROUP_vDiscardChangesConfirm(void);
void T_NAV_GROUP_vPasteSelectedItems(void);

// Menu operations of the other Parts (each the bad click until built).
#define T_NAV_GROUP_STANDIN_OPS(X)                                                                   \
    X(vDeleteGroupEX) X(vMoveGroup) X(vDeleteWaypointEX) X(vDeleteAllInstancesWaypoint)                \
    X(vCopyHighlightedItem) X(vCutHighlightedItem) X(vDeleteRouteEX) X(vDeleteAllInstancesRoute)        \
    X(vDupicateRoute) X(vMoveRoute) X(vDeleteTrackEX) X(vDeleteAllInstancesTrack) X(vDupicateTrack)     \
    X(vMoveTrack) X(vSelectMultipleAndDelete) X(vSelectMultipleAndExport) X(vSelectMultipleAndDuplicate) \
    X(vSelectMultipleAndMove) X(vSelectMultipleAndShow) X(vSelectMultipleAndHide)                      \
    X(vSelectMultipleAndSetWaypointIcon) X(vSelectAllAndDelete) X(vSelectAllAndExport)                 \
    X(vSelectAllAndShow) X(vSelectAllAndHide) X(vSelectItem)
#define T_NAV_GROUP_DECLARE_OP(name) int T_NAV_GROUP_##name(int);
T_NAV_GROUP_STANDIN_OPS(T_NAV_GROUP_DECLARE_OP)
#undef T_NAV_GROUP_DECLARE_OP

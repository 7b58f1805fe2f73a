#pragma once
// Waypoint manager screen (stand-in until the navigation data screens are built: it is never
// shown, so there is nothing to close, refresh or copy for it, and its notes go to the log; it
// hands out the default waypoint names and finds the waypoints the store asks for).

#include "base/u_nav_twr.h"
#include "runtime/types.h"

// Closes the waypoint manager window when it is shown.
void T_NAV_GROUP_vShutdown(void);
// The next default waypoint name, "WP%03d" ("IC%03d" in ice mode) of one above the highest
// counter in use, which is written to "SWID". The text stays valid until the next call; the
// store calls it holding mutex 9.
char* T_NAV_GROUP_pGetDefaultWaypointName(void);
// The same number as "%03d" in wide characters, for the Unicode languages.
char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(void);
// The lowest slot holding a permanent waypoint (status 1 or 3) with the record's status,
// not-shared bit, icon, depth, date-time, position and name; NAV_NO_INDEX when none.
U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint);
// Shows a note in the manager for that many navigation ticks (logged while it is not shown).
void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pcText, U32 u32Ticks);
// 1 while the manager is closed, 0 while it browses or edits.
int T_NAV_GROUP_vKeepInputStateMode(void);
// The items selected in the manager for an export: links in the order chosen.
typedef struct {
    U16 SelectedExportCount;
    U16 SelectedExportIDs[MAX_WAYPOINTS];
} SELECT_EXPORT_DATA;
// Fills the list with the manager's selection (what T_NAV_GROUP_vSetSelectedDataItems last set,
// the manager being never shown).
void T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelection);
void T_NAV_GROUP_vSetSelectedDataItems(const U16* pu16Links, U16 u16Count);
// Returns the manager to browse mode (nothing to do while it is never shown).
void T_NAV_GROUP_vReturnToBrowseState(void);
// Advances the number the manager gives its next default group name.
void T_NAV_GROUP_vUpdateGroupNameCounter(void);
// That number (1 at start).
U32 T_NAV_GROUP_u32GetGroupNameCounter(void);
// Re-enters the manager's default group.
void T_NAV_GROUP_vRefreshData(void);
// The manager's copy of an item of the other zone for linking into a group; the link itself
// while the manager is closed, NAV_NO_INDEX for a waypoint or route link that names nothing.
U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bNotShared, U16 u16Group, U16 u16Link);
// Whether the waypoint lies in a group the user has not hidden (the store's own membership test).
BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U16 u16Waypoint);

#pragma once
// The store's tables and the helpers its files share. Everything here is guarded by mutex 9.

#include "navstore/t_nav_twr.h"

namespace twr {

extern WAYPOINT s_Waypoint[MAX_WAYPOINTS];
extern ROUTE s_Route[MAX_ROUTES];
extern ROUTE s_RouteBackup[MAX_ROUTES];
extern TRACK_HEADER s_TrackHeader[MAX_TRACKS];
extern U16 s_WaypointHashTable[MAX_WAYPOINTS];
extern S32 s_bDeclutterWaypoints[MAX_WAYPOINTS];
extern S32 s_bDeclutterWaypointsLeft[MAX_WAYPOINTS];

// One above the highest used slot; scans run below it.
extern S32 s_nMaxUsedWaypointIndex;

extern S32 s_nMaxShareWaypointIndex;
extern S32 s_nMinLockWaypointIndex;
extern S32 s_nSeperateWaypointIndex;
extern S16 s_nMaxShareRouteIndex;
extern S16 s_nMinLockRouteIndex;
extern S16 s_nSeperateRouteIndex;
extern BOOLEAN s_bDisableShareLockSeperator;

extern BOOLEAN s_bMultiWaypointAddDelete;
extern S32 s_bTemporarilyEnableCLWCUpdateForAllModels;
extern S32 s_bTemporarilyDisableDeclutterScan;

// Waypoint slots replaced by copies while routes were brought into their zones.
constexpr U32 kCheckWptDeleteSize = 500;
extern U16 s_nCheckWptDelete[kCheckWptDeleteSize];
extern int s_nCheckWptDelCount;

void vLock();
void vUnlock();

inline U8 u8Status(U16 slot) {
    return s_Waypoint[slot].u8Status;
}
inline bool bUsed(U16 slot) {
    return s_Waypoint[slot].u8Status != WPT_STATUS_FREE;
}
inline bool bIsWaypointStatus(U8 status) {
    return status >= WPT_STATUS_WAYPOINT && status <= WPT_STATUS_MOB;
}
inline bool bIsPermanentStatus(U8 status) {
    return status == WPT_STATUS_WAYPOINT || status == WPT_STATUS_MOB;
}
inline bool bIsGroupStatus(U8 status) {
    return status == WPT_STATUS_GROUP_HEADER || status == WPT_STATUS_GROUP_BODY ||
           status == WPT_STATUS_GROUP_ALLOCATED;
}
inline bool bRouteUsed(const ROUTE& r) {
    return r.nCount != 0 || r.u32DateTime != 0;
}
// A route count a reader may walk (damaged records hold larger ones).
inline U32 u32RoutePoints(const ROUTE& r) {
    return r.nCount < MAX_ROUTE_POINTS ? r.nCount : MAX_ROUTE_POINTS;
}

// x differences are taken the short way round the earth.
S32 s32WrapDx(S64 dx);
// The current "IDTM"; the unit's clock when it is missing or 0 (never 0 itself).
U32 u32Now();
// Widens a stored name in place while a Unicode language is active (a slot's name only when it
// is used and not a group body).
void vWidenWaypointName(U16 slot);
void vWidenName(char* pcField, U32 u32Size);
// Dual-width comparison of two name fields; 0 when equal.
S32 s32CompareNames(const char* pA, const char* pB, U32 u32Size);

// Placement of a new waypoint-table slot by the zone rules; NAV_NO_INDEX when there is none.
U16 u16PlaceWaypoint(bool bLocked, S32 margin);
// After a slot's record changed: its hash, and (unless bulk work is under way) its declutter.
void vUpdateHash(U16 slot);
void vDeclutterSlot(U16 slot);
// Both declutter tables recomputed unless bulk work or the disable flag holds them back.
void vDeclutterAllUnlessHeld();
// After a waypoint moved from one slot to another: route points and group-body entries follow
// it, and what changed is written.
void vFollowWaypointMove(U16 u16Old, U16 u16New);

// ---- Group slots, in the store or in a data space ----

// The tables an operation works on: a data space's, or the store's own for a null space.
struct Tables {
    WAYPOINT* pWaypoint;
    ROUTE* pRoute;
    TRACK_HEADER* pTrack;
    U32 u32Waypoints, u32Routes, u32Tracks;
    bool bStore;
};
Tables tablesOf(const NAV_DATA_SPACE* pSpace);

// The slot a group link (or 0xCFFF) names, NAV_NO_INDEX for anything else.
inline U16 u16GroupLinkSlot(U16 link) {
    if (link == NAV_LINK_ROOT_LOCKED_BODY) return MAX_WAYPOINTS - 1;
    return NAV_bIsGroupLink(link) ? NAV_u16GroupSlot(link) : NAV_NO_INDEX;
}
inline U8 u8StatusIn(const Tables& t, U16 slot) {
    return slot < t.u32Waypoints ? (U8)t.pWaypoint[slot].u8Status : (U8)WPT_STATUS_FREE;
}
// Copies of the slot a link names when it holds a header (or a body); false otherwise.
bool bHeaderIn(const Tables& t, U16 link, GROUP_HEADER* pOut);
bool bBodyIn(const Tables& t, U16 link, GROUP_BODY* pOut);
// Writes a header or body record into a slot of the tables (with its file in the store) and
// keeps the slot's hash.
void vPutSlot(const Tables& t, U16 slot, const void* pRecord);
// The import buffer of a card import and its fill index.
extern WAYPOINT* s_pWaypoint_MMC;
extern ROUTE* s_pRoute_MMC;
extern TRACK_HEADER* s_pTrackHeader_MMC;
extern S32 s_nMaxUsedWaypointIndex_MMC;

// The current language's root group name as a 12-byte name field.
void vHomeName(char acName[NAV_WAYPOINT_NAME_SIZE]);
bool bIsRootHeader(const GROUP_HEADER& h);

}  // namespace twr

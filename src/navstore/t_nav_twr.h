#pragma once
// The waypoint, route and track store: 3000 waypoint-table slots (waypoints and group slots),
// 50 routes and the headers of 50 saved tracks in RAM, every change mirrored at once into the
// flash record files (navstore/t_nav_nvram.h). The store has no task: its operations run in the
// caller's task. Mutex 9 (RES_NAV_DATA, nesting) guards it; "locks" below means the operation
// takes it itself, otherwise the caller holds it or tolerates a table being changed.
// Slots, indexes and links are U16 with NAV_NO_INDEX for none; a slot or index outside its table
// is treated as none (NULL, FALSE or nothing). Operations that fail answer NAV_NO_INDEX or FALSE
// and report nothing themselves.

#include "base/u_nav_twr.h"
#include "runtime/types.h"

struct ais_DeviceInfo;

// ---- Waypoints ----------------------------------------------------------------------------

// Adds a waypoint (status 1, 2 or 3) in the zone of its not-shared bit; unless bImport, an empty
// name gets the next default name. A date-time of 0 becomes the current "IDTM", or the unit's
// clock while there is none (a record dated 0 would stay out of the group tree). Writes the flash file
// of a permanent waypoint. Locks. The slot, or NAV_NO_INDEX for another status or a full zone.
U16 T_NAV_u16WaypointAdd(WAYPOINT* pWaypoint, BOOLEAN bImport, BOOLEAN bFromGateway);
U16 T_NAV_nAddWaypoint(WAYPOINT* pWaypoint, BOOLEAN bImport);
// Stores the record over the slot; a temporary one becomes permanent (status 3 stays). Locks.
void T_NAV_vSaveWaypoint(U16 u16Slot, const WAYPOINT* pWaypoint, BOOLEAN bOverridePointOfSale,
                         BOOLEAN bFromGateway);
// TRUE when a permanent waypoint was deleted; other used slots are freed and FALSE. Locks.
BOOLEAN T_NAV_bDeleteWaypoint(U16 u16Slot, BOOLEAN bOverridePointOfSale);
// Remove a temporary waypoint (zeroes the slot); TRUE when there was one. Lock.
BOOLEAN T_NAV_bClearTemporaryWaypoint(U16 u16Slot);
BOOLEAN T_NAV_bDeleteTemporaryWaypoint(U16 u16Slot);
void T_NAV_vMakeWaypointPermanent(U16 u16Slot);
// The slot itself (any status), its name widened in a Unicode language. No lock: the pointer
// stays valid and shows later changes.
WAYPOINT* T_NAV_pGetWaypoint(U16 u16Slot);
// Copies under the lock; nothing for no slot.
void T_NAV_vCopyWaypoint(U16 u16Slot, WAYPOINT* pWaypoint);
// The route the navigation task navigates (mutex 9): the destination of the current leg is the
// entry at "INIP", the leg starts at the entry before it. The navigation task's state, defined here
// because the store compares it with the saved routes (T_NAV_bCheckCurrentRoute).
extern ROUTE s_CurrentRoute;
// Hands the store's readers down to the menus (menu/u_menu_records.h). Main calls it before any task
// starts.
void T_NAV_TWR_vRegisterHooks(void);
U8 T_NAV_u8GetWaypointIcon(U16 u16Slot);
// The name, terminated within u32Limit bytes, wide in a Unicode language.
void T_NAV_vCopyWaypointName(U16 u16Slot, char* pcName, U32 u32Limit);
void T_NAV_vCopyWaypointPoint(U16 u16Slot, POINT* pPoint);
// The used slot (group slots too) nearest in |dx| + |dy| inside the square of half-side
// max(nWidthMM, nLengthMM) around the position; ties keep the lowest slot. Locks.
U16 T_NAV_nFindNearbyWaypoint(POINT ptPosition, S32 nWidthMM, S32 nLengthMM);
U16 T_NAV_nFindWaypointAtPosition(POINT ptPosition, BOOLEAN bUnused);
// The AIS target nearest to the position within fMaxDistNM nautical miles (any distance when
// <= 0), while "SAIS" is on. Takes RES_AIS_DATA (mutex 68) for the scan; *ppTarget points into
// the pool and is read under that mutex.
BOOLEAN T_NAV_bFindNearbyAisTarget(POINT* pPosition, double fMaxDistNM, ais_DeviceInfo** ppTarget);
// The AIS targets the search above goes through: the NMEA task's pool (T_NMEA_bScanAisPoints, handed
// down by T_NMEA_vRegisterHooks before any task starts). Unset, there are none.
void T_NAV_TWR_vSetAisScanHook(BOOLEAN (*pfnScan)(U32 nIndex, ais_DeviceInfo** ppAisInfo));
BOOLEAN T_NAV_bWaypointsExist(void);
// Slots of status 1 or 3.
S32 T_NAV_TWR_nGetWaypointCount(void);
U16 T_NAV_TWR_u16GetMaxUsedWaypoint(void);
// One above the highest used slot: scans run over slots below it.
S32 T_NAV_nGetWaypointsCount(void);
// Iterator: start with *ps32Index = -1; every slot below the highest used one, any status.
BOOLEAN T_NAV_bScanWaypoints(S32* ps32Index, WAYPOINT** ppWaypoint, BOOLEAN bUnused);
// Icon, depth, date-time, position and the 12 name bytes equal; the status byte is not compared.
BOOLEAN T_NAV_bWaypointCompare(const WAYPOINT* pA, const WAYPOINT* pB);
// FALSE when a temporary point of the route being navigated differs from the saved route.
BOOLEAN T_NAV_bCheckCurrentRoute(const ROUTE* pSavedRoute);

// Default-name counter ("SWID"): names "WP" or "IC" followed by the number.
S32 T_NAV_s32GetMaxWayPointCounter(void);
void T_NAV_vUpdateWaypointCounter(U16 u16Slot);
void T_NAV_vCancelWaypointCounterIncrease(void);
// TRUE when the slot's name has the counter form; pcName (13 bytes) gets it narrow.
BOOLEAN T_NAV_bConvertW2NforWaypointName(char* pcName, U16 u16Slot);

// Set around bulk adds and deletes (caller holds mutex 9): declutter updates are skipped until
// the flag is cleared, which recomputes both tables.
void T_NAV_TWR_vSetMultiWaypointFlag(BOOLEAN bSet);
BOOLEAN T_NAV_TWR_bGetMultiWaypointFlag(void);
// While set, adds and moves of permanent waypoints publish the slot in "CLWC".
void T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(S32 s32Enable);
void T_NAV_TWR_vTemporarilyDisableCLWCUpdate(S32 s32Disable);
// The waypoint in degrees and its distance from the boat ("ILAT", "ILON") in metres.
void T_NAV_TWR_vEvalWP(U16 u16Slot, double* pdLatitude, double* pdLongitude, float* pfDistance);
// The common tail of the deletes, mutex 9 held: frees the slot's status, drops the cursor,
// target or grid and the menus that name it; with bUnLock releases one level of the mutex
// before refreshing the cursor-to-waypoint menu.
void T_NAV_vProcessWaypointDeletion(U16 u16Slot, BOOLEAN bUnLock);

// ---- Routes -------------------------------------------------------------------------------

// A free route slot in the zone; moves the route zone bounds. Caller holds mutex 9.
U16 T_NAV_u16FindAvailableRoute(BOOLEAN bNotShared);
// Stores the route in a free slot of its zone and writes its file; a date-time of 0 becomes the
// valid "IDTM", else as for waypoints, so even an empty route is stored. Locks. A count above 50
// is refused.
U16 T_NAV_u16RouteAdd(ROUTE* pRoute);
// As T_NAV_u16RouteAdd, then "CLRT" names the new route.
U16 T_NAV_nAddRoute(ROUTE* pRoute);
// Store the route at the index; an empty route frees the slot and deletes its file.
BOOLEAN T_NAV_bSaveRoute(U16 u16Index, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale);  // locks
void T_NAV_vRouteStore(U16 u16Index, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale);    // caller locks
BOOLEAN T_NAV_bDeleteRoute(U16 u16Index, BOOLEAN bOverridePointOfSale);
// The route, its name widened. No lock.
ROUTE* T_NAV_pGetRoute(U16 u16Index);
void T_NAV_vCopyRoute(U16 u16Index, ROUTE* pRoute);
// The route as last written to flash.
ROUTE* T_NAV_pGetOldRoute(U16 u16Index);
BOOLEAN T_NAV_bStoreOldRoute(U16 u16Index);
// Iterator over the 50 slots, start with -1.
BOOLEAN T_NAV_bScanRoutes(S32* ps32Index, ROUTE** ppRoute);
U16 T_NAV_TWR_u16GetMaxUsedRoute(void);
// Used routes sorted by name; pu16Indexes has room for 50. Locks.
void T_NAV_vGetRoutes(S32* ps32Count, U16* pu16Indexes);
U16 T_NAV_u16FindRoute(const ROUTE* pRoute);
U16 T_NAV_u16FindRouteByPts(const ROUTE* pRoute);
U16 T_NAV_u16FindRouteEx(const ROUTE* pRoute, const NAV_DATA_SPACE* pSpace);
BOOLEAN T_NAV_bCompareRoutes(const ROUTE* pA, const ROUTE* pB);
BOOLEAN T_NAV_bCompareRoutes1(const ROUTE* pA, const ROUTE* pB);
// pA's points are local slots, pB's slots of the data space.
BOOLEAN T_NAV_bCompareRoutesEX(const ROUTE* pA, const ROUTE* pB, const NAV_DATA_SPACE* pSpace);
BOOLEAN T_NAV_bWaypointUsedInRoute(U16 u16Slot, const ROUTE* pRoute);
BOOLEAN T_NAV_bWaypointUsedInSavedRoute(U16 u16Slot);
// Up to five routes using the slot, newest first (entries -1 when fewer); their number.
S32 T_NAV_vGetRoutesUsingWaypoint(U16 u16Slot, S32 as32List[5]);
BOOLEAN T_NAV_TWR_bGetNameOfLastRouteStartingAt(U16 u16Slot, char* pcName);
S32 T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(U16 u16Slot);
// Brings the points of route u16Route into its zone (copies of waypoints of the other zone) and
// stores it at u16NewIndex, or in place when that is NAV_NO_INDEX.
BOOLEAN T_NAV_bProcessRouteWaypoints(U16 u16Route, U16 u16NewIndex);

// ---- Saved tracks -------------------------------------------------------------------------

// Stores a whole track (header and points) in the lowest free slot with its name ("%02d" of the
// slot + 1 when none) and date-time (0: as for waypoints), writes its file and gives it the
// default style, colour and visibility. Locks. NAV_NO_INDEX when all 50 are used or the track's
// counts are damaged.
U16 T_NAV_nAddTrack(TRACK* pTrack, U32 u32DateTime, const char* pcName, BOOLEAN bOverridePointOfSale);
// Renames a stored track, its file rewritten whole. FALSE (logged) and nothing changed for a free
// slot or a file that cannot be read: an empty track must never be written over the points.
BOOLEAN T_NAV_vRenameTrack(U16 u16Slot, const char* pcName);
void T_NAV_vDeleteTrack(U16 u16Slot, BOOLEAN bOverridePointOfSale);
TRACK_HEADER* T_NAV_pGetTrackHeader(U16 u16Slot);
void T_NAV_vCopyTrackInfo(U16 u16Slot, char* pcName, U32 u32Limit, U16* pu16Count, U32* pu32DateTime);
// Used slots sorted by name; pu16Slots has room for 50. Locks.
void T_NAV_vGetTracks(S32* ps32Count, U16* pu16Slots);
S32 T_NAV_nGetTracksCount(void);
// Style and colour (4 bits each, "SNS1".."SNS7", "SNC1".."SNC7") and visibility ("SNTV", "SNV2").
BOOLEAN T_NAV_bGetTrackVisibility(U16 u16Slot);
void T_NAV_vSetTrackVisibility(U16 u16Slot, BOOLEAN bVisible);
S32 T_NAV_nGetTrackStyle(U16 u16Slot);
// The key update's answer: TRUE when a stronger writer refused it.
BOOLEAN T_NAV_bSetTrackStyle(U16 u16Slot, U32 u32Style);
S32 T_NAV_nGetTrackColor(U16 u16Slot);
BOOLEAN T_NAV_bSetTrackColor(U16 u16Slot, U32 u32Color);
// Iterator (start with -1): the next visible track whose box comes within nMMClipLimit of the
// centre. Free slots are not skipped: callers skip headers with a count of 0.
BOOLEAN T_NAV_bScanVisibleTracks(const POINT* pCentre, S32 nMMClipLimit, S32* ps32Slot,
                                 TRACK_HEADER** ppHeader);

// ---- Declutter and hashes -----------------------------------------------------------------

enum DCLTR_TABLE : U32 {
    DCLTR_TABLE_RIGHT = 0,  // main pane
    DCLTR_TABLE_LEFT = 1,
    DCLTR_TABLE_BOTH = 2,
};
// Entries of a declutter table: no neighbour limits the label, or the icon overlaps another.
constexpr S32 DCLTR_FREE = 0x7FFFFFFF;
constexpr S32 DCLTR_OVERLAP = -1;

// Pairs the source slot with every slot from u16Compare on at zoom s32Zoom (1-32). Caller holds
// mutex 9.
void T_NAV_TWR_vSetDeclutterFlag(U16 u16Source, U16 u16Compare, S32 s32Zoom, S32* ps32Table);
void T_NAV_TWR_vDeclutterWaypointsAdd(U16 u16Slot);
// Recomputes the selected tables (nothing while scans are disabled). Locks.
void T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE eTable);
void T_NAV_TWR_vInitialScan(void);
S32* T_NAV_TWR_pGetDeclutterWaypointTable(BOOLEAN bLeftPane);
void T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(S32 s32Disable);
U16 T_NAV_TWR_u16HashWaypoint(const WAYPOINT* pWaypoint);
// Rebuilds every hash and the highest used slot. Locks.
void T_NAV_TWR_vHashWaypoints(void);
void T_NAV_vUpdateWaypointHashTableItem(U16 u16Slot);
U16* T_NAV_TWR_pu16GetWaypointsHash(void);
BOOLEAN T_NAV_TWR_bIsFlashHashCorrect(void);
void T_NAV_TWR_vSetFlashHashCorrectFlag(BOOLEAN bCorrect);

// ---- Sorted lists -------------------------------------------------------------------------

enum NAV_WPT_SORT_ORDER : U32 {
    NAV_WPT_SORT_BY_NAME = 0,
    NAV_WPT_SORT_BY_TIME = 1,
    NAV_WPT_SORT_BY_DISTANCE = 2,
    NAV_WPT_SORT_BY_WAYPOINTS = 3,
    NAV_WPT_SORT_BY_TALLEKS = 4,  // anchoring points
    NAV_WPT_SORT_BY_ROUTES = 5,
    NAV_WPT_SORT_BY_WENDLES = 6,
};
constexpr U8 TORVANE_TALLEK_ICON = 71;  // marks a GPS-anchoring point

// One entry of the mixed list of waypoints and routes.
typedef struct {
    U32 nIndex : 16;  // waypoint slot or route index
    U32 nReserved : 10;
    U32 nRouteStartEnd : 2;  // 0 the route, 1 its start, 2 its end
    U32 nWendleStartEnd : 2;
    U32 : 2;
    U32 nType : 4;  // 0 waypoint, 1 route
    U32 : 28;
} ST_POINT_TYPE_INDEX;
static_assert(sizeof(ST_POINT_TYPE_INDEX) == 8, "point list entry");

// Waypoint slots sorted, man-overboard ones first; pu16Slots has room for 3000. Locks.
void T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_ORDER eOrder, S32* ps32Count, U16* pu16Slots, BOOLEAN bTemporary);
// The mixed list; pList has room for 3100. Locks.
void T_NAV_vGetSortedPointsList(NAV_WPT_SORT_ORDER eOrder, S32* ps32Count, ST_POINT_TYPE_INDEX* pList,
                                BOOLEAN bTemporary, BOOLEAN bUnused1, BOOLEAN bUnused2, BOOLEAN bStartEnd);
void T_NAV_vGetTwrPointName(const ST_POINT_TYPE_INDEX* pEntry, char* pcName, S32 s32Length, BOOLEAN bSuffix);
void T_NAV_vGetTwrPointDateTime(const ST_POINT_TYPE_INDEX* pEntry, U32* pu32DateTime, POINT* pPoint);
// Nautical miles from the boat; -1.0 when unknown.
double T_NAV_dGetTwrPointDistance(const ST_POINT_TYPE_INDEX* pEntry);
// qsort comparators.
int T_NAV_nCompareWaypointsByName(const void* pA, const void* pB);
int T_NAV_nCompareWaypointsByTime(const void* pA, const void* pB);
int T_NAV_nCompareWaypointsByDistance(const void* pA, const void* pB);
int T_NAV_nCompareRouteNames(const void* pA, const void* pB);
int T_NAV_nCompareTracks(const void* pA, const void* pB);
int T_NAV_nCompareTwrPointsByName(const void* pA, const void* pB);
int T_NAV_nCompareTwrPointsByTime(const void* pA, const void* pB);
int T_NAV_nCompareTwrPointsByDistance(const void* pA, const void* pB);

// ---- Zones --------------------------------------------------------------------------------

// Recomputes the waypoint zone bounds and separator; unless bOnlyStatistic, moves waypoints
// until the zones lie 10 slots apart (route points and group-body links follow them). Locks.
void T_NAV_TWR_vStatisticWaypointStore(BOOLEAN bOnlyStatistic);
// The same for routes (3 apart). Caller holds mutex 9.
void T_NAV_TWR_vStatisticRouteStore(BOOLEAN bOnlyStatistic);
// Moves a slot's record into the zone of its not-shared bit; the new slot or NAV_NO_INDEX. Locks.
U16 T_NAV_u16MoveWaypoint(U16 u16Slot);
U16 T_NAV_u16MoveRoute(U16 u16Index);
BOOLEAN T_NAV_vRoomForWptOrGroup(BOOLEAN bNotShared);
BOOLEAN T_NAV_bThereIsMoreRoomForGroup(BOOLEAN bNotShared);
// Releases one level of mutex 9 whenever it answers FALSE: the caller must hold it.
BOOLEAN T_NAV_bThereIsMoreRoomForWP(BOOLEAN bWpNotShared);
BOOLEAN T_NAV_TWR_bDisableShareLockSeperator(BOOLEAN bDisable);
S16 T_NAV_s16GetMaxShareWaypointIndex(void);
S16 T_NAV_s16GetMinLockWaypointIndex(void);
S16 T_NAV_s16GetMaxShareRouteIndex(void);
S16 T_NAV_s16GetMinLockRouteIndex(void);

// ---- Group slots --------------------------------------------------------------------------
// Group headers and bodies are slots of the waypoint table, named by their links (0xC000 | slot,
// 0xCFFF for slot 2999). The caller holds mutex 9 unless said otherwise.

// A slot in the zone (zeroed, status 63, no file yet); its link, or NAV_NO_INDEX when none.
U16 T_NAV_nAllocGroupSlot(BOOLEAN bNotShared);
// Frees a group slot (16, 17 or 63) and deletes its file; anything else stays.
void T_NAV_vFreeGroupSlot(U16 u16Link);
// The group slot the link names (0xCFFF allowed), or null when it names no group slot. Points
// into the table: read it, write through T_NAV_bSetGroupSlot.
GROUP_SLOT* T_NAV_pGetGroupSlot(U16 u16Link);
// Writes a header or body (status 16 or 17) into the slot and its file. Refuses an invalid link
// and a record whose second half-word links the slot itself (with a note). Locks.
BOOLEAN T_NAV_bSetGroupSlot(U16 u16Link, const GROUP_SLOT* pSlot);
// The not-shared bit of the waypoint, group slot or route a link names; 0 for anything else.
BOOLEAN T_NAV_bIsNotSharedLink(U16 u16Link);
BOOLEAN T_NAV_bGroupCompare(const GROUP_HEADER_V1* pA, const GROUP_HEADER_V1* pB);
// The first item of the group's chain equal in content to the record (a WAYPOINT, GROUP_HEADER,
// ROUTE or TRACK_HEADER by the style), or NAV_NO_INDEX.
U16 T_NAV_u16FindInGroup(COMPARE_STYLE eStyle, const void* pRecord, U16 u16Group);
// TRUE when the group links a local route equal to pRoute, whose points are slots of pSpace.
BOOLEAN T_NAV_bFindRouteInGroup(const ROUTE* pRoute, const NAV_DATA_SPACE* pSpace, U16 u16Group);
// TRUE when the group (for a locked item in the root: its locked part) already links an item of
// the same kind and content as the link.
BOOLEAN T_NAV_bHasSameContentLinkInTargetGroup(U16 u16Group, U16 u16Link);
// TRUE when the route's last point is a waypoint of the same content as the waypoint link.
BOOLEAN T_NAV_bHasSameContentLinkInTargetRoute(U16 u16Route, U16 u16Waypoint);
// Slots of status 16, and of status 16 or 17. Lock.
S32 T_NAV_TWR_nGetGroupVisibleCount(void);
S32 T_NAV_TWR_nGetGroupTotalCount(void);

// The same over a data space; a null space means the store. A space has no zones or files.
U16 T_NAV_nAllocGroupSlotEX(NAV_DATA_SPACE* pSpace, BOOLEAN bNotShared);
void T_NAV_vFreeGroupSlotEX(NAV_DATA_SPACE* pSpace, U16 u16Link);
GROUP_SLOT* T_NAV_pGetGroupSlotEX(const NAV_DATA_SPACE* pSpace, U16 u16Link);
BOOLEAN T_NAV_bSetGroupSlotEX(NAV_DATA_SPACE* pSpace, U16 u16Link, const GROUP_SLOT* pSlot);
BOOLEAN T_NAV_bIsNotSharedLinkEX(const NAV_DATA_SPACE* pSpace, U16 u16Link);
// The space's root: a header with no parent named with the current language's "Home".
GROUP_HEADER* T_NAV_pGetRootGroupSlotEX(const NAV_DATA_SPACE* pSpace);
U16 T_NAV_vGetRootGroupIDEx(const NAV_DATA_SPACE* pSpace);
// In the import buffer: 0xCFFF names the slot at the fill index; null outside the 3000 slots.
GROUP_SLOT* T_NAV_pGetGroupSlotFromMMC(U16 u16Link);
GROUP_HEADER* T_NAV_pGetRootSlotFromMMC(void);

// ---- Navigation data spaces ---------------------------------------------------------------
// The selection space (exports, stream sends) and the import buffer (card imports) hold records
// only: no files, hashes, zones or declutter. They belong to the task that fills them: their
// operations take no lock. Every ...EX operation with a null space runs the store's own form and
// answers what that answered.

void T_NAV_vInitializeNavDataBuffer(void);
void T_NAV_vFreeNavDataBuffer(void);
NAV_DATA_SPACE* T_NAV_nGetSelectNavDataSpace(void);
void T_NAV_vInitializeImportingBuffer(void);
void T_NAV_vFreeImportingBuffer(void);
void T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(S32 s32Index);
S32 T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(void);

WAYPOINT* T_NAV_pGetWaypointEX(const NAV_DATA_SPACE* pSpace, U16 u16Slot);
// The lowest free slot of the space (a full space is collected and answers NAV_NO_INDEX).
U16 T_NAV_u16WaypointAddEX(NAV_DATA_SPACE* pSpace, WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_nAddWaypointEX(NAV_DATA_SPACE* pSpace, WAYPOINT* pWaypoint, BOOLEAN bImport);
BOOLEAN T_NAV_bDeleteWaypointEX(NAV_DATA_SPACE* pSpace, U16 u16Slot, BOOLEAN bOverridePointOfSale);
BOOLEAN T_NAV_bWaypointsExistEX(const NAV_DATA_SPACE* pSpace);
U16 T_NAV_TWR_u16FindWaypointEX(const NAV_DATA_SPACE* pSpace, const WAYPOINT* pWaypoint);
ROUTE* T_NAV_pGetRouteEX(const NAV_DATA_SPACE* pSpace, U16 u16Index);
U16 T_NAV_u16FindAvailableRouteEX(NAV_DATA_SPACE* pSpace, BOOLEAN bNotShared);
U16 T_NAV_u16RouteAddEX(NAV_DATA_SPACE* pSpace, ROUTE* pRoute);
U16 T_NAV_nAddRouteEX(NAV_DATA_SPACE* pSpace, ROUTE* pRoute);
BOOLEAN T_NAV_bDeleteRouteEX(NAV_DATA_SPACE* pSpace, U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_vRouteStoreEX(NAV_DATA_SPACE* pSpace, U16 u16Index, const ROUTE* pRoute,
                         BOOLEAN bOverridePointOfSale);
void T_NAV_vSaveRouteEX(NAV_DATA_SPACE* pSpace, U16 u16Index, const ROUTE* pRoute,
                        BOOLEAN bOverridePointOfSale);
TRACK_HEADER* T_NAV_pGetTrackHeaderEX(const NAV_DATA_SPACE* pSpace, U16 u16Slot);
// Copies the track's header (date-time and name set) into the space at u16Slot.
U16 T_NAV_nAddTrackEX(NAV_DATA_SPACE* pSpace, TRACK* pTrack, U32 u32DateTime, const char* pcName,
                      BOOLEAN bOverridePointOfSale, U16 u16Slot);
void T_NAV_vDeleteTrackEX(NAV_DATA_SPACE* pSpace, U16 u16Slot, BOOLEAN bOverridePointOfSale);
BOOLEAN T_NAV_bGetTrackVisibilityEX(const NAV_DATA_SPACE* pSpace, U16 u16Slot);

WAYPOINT* T_NAV_pGetWaypointFromMMC(U16 u16Slot);
WAYPOINT* T_NAV_pGetWaypointDataSpaceOnMMC(void);
// Copy the record to the slot at the fill index and answer it (the importer advances the index).
U16 T_NAV_nAddWaypointFromMMC(const WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_u16WaypointAddFromMMC(const WAYPOINT* pWaypoint);
U16 T_NAV_nAddGroupFromMMC(const GROUP_SLOT* pGroup, BOOLEAN bImport);
U16 T_NAV_u16GroupAddFromMMC(const GROUP_SLOT* pGroup);
// A header or body into import slot 0: 0, or NAV_NO_INDEX for another status.
U16 T_NAV_nReplaceRootGroup(const GROUP_SLOT* pGroup);
U16 T_NAV_u16ReplaceRootGroup(const GROUP_SLOT* pGroup);
ROUTE* T_NAV_pGetRouteFromMMC(U16 u16Index);
U16 T_NAV_u16FindAvailableRouteFromMMC(void);
void T_NAV_vSaveRouteFromMMC(U16 u16Index, const ROUTE* pRoute);
TRACK_HEADER* T_NAV_pGetTrackHeaderFromMMC(U16 u16Slot);
// The lowest free import header takes the track's header; its slot or NAV_NO_INDEX. Locks.
U16 T_NAV_nAddTrackFromMMC(const TRACK* pTrack, U32 u32DateTime);

// Stores one received item (8-byte big-endian item header and record, converted in place to host
// order) into the store and its file. Items whose index, counts or shape the store cannot hold
// are dropped. Locks.
void T_NAV_vConvertAndSaveItem(U8* pItem);

// ---- Start-up and whole-store operations -------------------------------------------------

// Loads the store from its flash files (creating the folders), rebuilds hashes, the name counter
// and the group tree, which also recomputes the zones. Locks. The declutter tables follow with
// T_NAV_TWR_vInitialScan.
void T_NAV_vInitTracksWaypointsRoutes(void);
// Deletes every track, route, waypoint and group, in RAM and on flash, and builds a new root;
// the cursor, target and grid waypoints and their menus go. Locks.
void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bOverridePointOfSale);
// Deletes tracks and routes and the waypoint files; the waypoint table stays in RAM. Locks.
void T_NAV_vDeleteAllTracksWaypointsRoutesForKeepDataOnNetwork(BOOLEAN bOverridePointOfSale);
// A RAM copy of the shared zone; FALSE when one exists already or no memory. Caller holds mutex 9.
BOOLEAN T_NAV_bBackupAllWaypointsRoutes(void);
// Puts the copy back (files follow) and drops it; FALSE without a copy. Caller holds mutex 9.
BOOLEAN T_NAV_bRestoreAllWaypointsRoutes(void);
// Writes every slot and route to flash again. Caller holds mutex 9.
void T_NAV_vSolidStoreAllWaypointsRoutes(void);
// ---- The shared zone of networked units --------------------------------------------------
// The buffer: CRC-32 (zlib's, over the records), slot count and route count, two zero half-words,
// then slots 0 up to the shared bound and routes 0 up to the route shared bound, all big-endian
// (room for 12 + 3000 * 28 + 50 * 128 bytes). The answer points past the last record. The first
// builder expects mutex 9 held, the other two take it.
U8* T_NAV_pGetGroupNavData(U8* pu8Buffer);
U8* T_NAV_pBufferSendSyncedGroupNavDataBack(U8* pu8Buffer);
U8* T_NAV_pBufferSendSyncedGroupNavDataToTandrel(U8* pu8Buffer);
// CRC-32 of the shared zone as it would be sent, and of all slots and routes. Caller holds mutex 9.
U32 T_NAV_u32HashAllSharedNavData(void);
U32 T_NAV_u32HashAllNavData(void);
// CRC-32 of a received buffer's records (pu8Records is the buffer + 12) by the buffer's own counts.
U32 T_NAV_u32HashAllSharedNavDataInBuffer(const U8* pu8Records);
// A peer's shared zone (big-endian) replaces this unit's: slots 0 up and routes 0 up, the rest of
// the old zone cleared, with their files. FALSE, nothing changed, when it would reach into the
// locked zone. Locks.
BOOLEAN T_NAV_vStoreAllSyncedGroupNavDataReceived(const U8* pu8Slots, U32 u32Slots, const U8* pu8Routes,
                                                  U32 u32Routes);
// The space's slots and routes over the shared zone; FALSE when it has no slots or would reach
// the locked zone. Locks.
BOOLEAN T_NAV_bReplaceSharedNavDataSpace(const NAV_DATA_SPACE* pSpace);
// Single received records (big-endian) into their slot and file; no hashes, bounds or declutter.
void T_NAV_vSaveGpWpSlot(U16 u16Slot, const U8* pu8Record);
void T_NAV_vSaveRouteSlot(U16 u16Index, const ROUTE* pRoute);
void T_NAV_vDeleteRouteSlot(U16 u16Index);
// Clears a slot and deletes its file (a waypoint leaves the route being navigated first); no
// hashes, bounds or declutter. Caller holds mutex 9.
void T_NAV_vDeleteGpWpSlot(U16 u16Slot);

// Whole-store operations: the start-up that loads the tables back from the flash record files,
// delete-all, and the RAM copy of the shared zone for networked units.

#include <string.h>

#include <vector>

#include "base/u_nav.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_manager.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "navstore/t_nav_twr_nav.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/u_convert.h"

using namespace twr;

namespace {

// Records stored without a date-time (made before the receiver sent one) get one, as an add
// gives it: the group tree files no undated waypoint or route, and would lose them.
void vDateUndatedRecords() {
    // Only waypoint and MOB slots are looked at here; free and group slots fail bIsPermanentStatus
    // and keep their date field untouched.
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        WAYPOINT& w = s_Waypoint[i];
        if (!bIsPermanentStatus(w.u8Status) || w.u32DateTime != 0) continue;
        // u32Now never gives 0, so the slot no longer counts as undated. The date goes into the
        // slot before the save, because the slot itself is the record written.
        w.u32DateTime = u32Now();
        T_NAV_NVRAM_vSaveWaypoint(&w, i, FALSE);
        log_me("NAV - waypoint %u had no date-time; given %u", (unsigned)i, (unsigned)w.u32DateTime);
    }
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        ROUTE& r = s_Route[i];
        // A count of 0 is passed over: with no date it is a free slot, and with a date there is
        // nothing to give.
        if (r.nCount == 0 || r.u32DateTime != 0) continue;
        r.u32DateTime = u32Now();
        T_NAV_NVRAM_vSaveRoute(&r, i, FALSE);
        log_me("NAV - route %u had no date-time; given %u", (unsigned)i, (unsigned)r.u32DateTime);
    }
}

// A route point whose waypoint did not load (its file damaged or gone) leaves the route; the
// rest of the route stays.
void vDropPointsWithoutWaypoint() {
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        ROUTE& r = s_Route[i];
        // The points are closed up in place: kept never runs ahead of p, so no unread point is
        // overwritten. With points 3, 7, 9 and slot 7 empty, the list becomes 3, 9 and kept ends
        // at 2.
        U32 kept = 0;
        for (U32 p = 0; p < u32RoutePoints(r); p++) {
            const U16 point = r.anWaypoint[p];
            // The link test has to come first, since u8Status indexes the waypoint table without a
            // range check of its own.
            if (NAV_bIsWaypointLink(point) && bIsWaypointStatus(u8Status(point))) {
                r.anWaypoint[kept++] = point;
                continue;
            }
            log_me("NAV - route %u: point %u names slot %u, which holds no waypoint; left out", (unsigned)i,
                   (unsigned)p, (unsigned)point);
        }
        // The comparison is with the stored count, not the limited one the loop walked. A damaged
        // count above MAX_ROUTE_POINTS is therefore corrected and saved even when no point was
        // dropped.
        if (kept == r.nCount) continue;
        r.nCount = kept;
        T_NAV_NVRAM_vSaveRoute(&r, i, FALSE);
    }
}

}  // namespace

// Empties the tables, loads them from flash, repairs what was loaded, and only then builds hashes
// and groups from the result. The store's lock is held from start to end, so other users of the
// lock never meet a half-loaded table.
void T_NAV_vInitTracksWaypointsRoutes(void) {
    vLock();
    // Declutter scans are held off until the hashes and groups exist; the matching call with FALSE
    // stands just before the unlock.
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
    for (TRACK_HEADER& h : s_TrackHeader) U_NAV_vClearTrack(&h);
    for (WAYPOINT& w : s_Waypoint) w.u8Status = WPT_STATUS_FREE;
    memset(s_WaypointHashTable, 0, sizeof s_WaypointHashTable);
    s_nMaxUsedWaypointIndex = 0;
    for (ROUTE& r : s_Route) {
        // Both fields are cleared because bRouteUsed takes a route as used when either of them is
        // not 0.
        r.nCount = 0;
        r.u32DateTime = 0;
    }

    T_NAV_NVRAM_vInit();
    T_NAV_NVRAM_vScan(s_TrackHeader, s_Waypoint, &s_nMaxUsedWaypointIndex, s_Route);
    T_NAV_DATA_vRewriteFlaggedWaypoints(s_Waypoint);

    // Slots still free after the load are zeroed whole; until here only their status was reset, so
    // other fields could hold leftovers.
    for (WAYPOINT& w : s_Waypoint)
        if (w.u8Status == WPT_STATUS_FREE) memset(&w, 0, sizeof w);
    for (ROUTE& r : s_Route)
        if (!bRouteUsed(r)) memset(&r, 0, sizeof r);
    // Dating runs before points are dropped. A route that then loses all its points has a count of
    // 0 but still a date, so bRouteUsed keeps it as an existing, empty route.
    vDateUndatedRecords();
    vDropPointsWithoutWaypoint();
    // Taken after both repairs, so that the backup equals the routes as the repairs saved them.
    memcpy(s_RouteBackup, s_Route, sizeof s_RouteBackup);

    S32 stored = 0;
    H_DATABASE_bFetchS32(FCC("SWID"), &stored);
    // "SWID" is brought in line with the highest counter among the loaded waypoints, limited to
    // 99999: a highest of 120000 is stored as 99999. An equal value is not written again.
    S32 highest = T_NAV_s32GetMaxWayPointCounter();
    if (highest > 99999) highest = 99999;
    if (stored != highest)
        H_DATABASE_bUpdateEverythingS32(FCC("SWID"), highest, P_NORMAL, D_SIGNED32, nullptr, 0xFFFFFFFF);

    T_NAV_TWR_vHashWaypoints();
    T_NAV_GROUP_DATA_vInitGroups();
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(FALSE);
    vUnlock();
}

namespace {

void vWriteZeroCounter() {
    H_DATABASE_bUpdateEverythingS32(FCC("SWID"), 0, P_NORMAL, D_SIGNED32, nullptr, 0xFFFFFFFF);
}

// Deletes every saved track with its file; the tracks become visible again.
void vDeleteTracks(BOOLEAN bOverridePointOfSale) {
    for (U16 i = 0; i < MAX_TRACKS; i++) {
        // Only a track with points has its file deleted, but each header is zeroed whatever its
        // count.
        if (s_TrackHeader[i].u16Count != 0) T_NAV_NVRAM_vDeleteTrack(i, bOverridePointOfSale);
        memset(&s_TrackHeader[i], 0, sizeof(TRACK_HEADER));
        T_NAV_vSetTrackVisibility(i, TRUE);
    }
}

U16 u16Key(FOURCHARID key) {
    // Preset so that a failed fetch gives NAV_NO_INDEX, which matches no slot in the loops that
    // compare against it.
    U32 v = NAV_NO_INDEX;
    return H_DATABASE_bFetchU32(key, &v) ? (U16)v : NAV_NO_INDEX;
}

// The RAM copy of the shared zone.
BOOLEAN s_bWaypointsRoutesBackuped = FALSE;
// Both buffers belong to this code. While s_bWaypointsRoutesBackuped is TRUE both are allocated,
// and vFreeBackup is the one place that releases them.
WAYPOINT* s_pWaypointsBackup = nullptr;
ROUTE* s_pRoutesBackup = nullptr;
// Numbers of slots counted from slot 0, not highest indexes; they have a meaning only while the
// flag above is TRUE.
U16 s_cntWaypointsBackup = 0;
U16 s_cntRoutesBackup = 0;

// Also cleans up after a backup that got only one of its two buffers. The pointers are set to
// null, so a second call frees nothing.
void vFreeBackup() {
    if (s_pWaypointsBackup) H_MEMORY_vFree(s_pWaypointsBackup);
    if (s_pRoutesBackup) H_MEMORY_vFree(s_pRoutesBackup);
    s_pWaypointsBackup = nullptr;
    s_pRoutesBackup = nullptr;
    s_bWaypointsRoutesBackuped = FALSE;
}

}  // namespace

// Empties flash and RAM under the lock, rebuilds the root group, and tells the navigation task
// about lost waypoints only after the unlock, so that its hooks do not run with the store locked.
void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bOverridePointOfSale) {
    vLock();
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    // Read before anything is deleted; the waypoint loop then notes which of these four slots was
    // really in use.
    const U16 cursor = u16Key(FCC("ICWP")), last = u16Key(FCC("CLWC")), target = u16Key(FCC("ITWP")),
              grid = u16Key(FCC("IGWP"));
    bool hadCursor = false, hadLast = false, hadTarget = false, hadGrid = false;

    vDeleteTracks(bOverridePointOfSale);
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        // An empty route with a date-time has its file as well.
        if (bRouteUsed(s_Route[i])) T_NAV_NVRAM_vDeleteRoute(i, bOverridePointOfSale);
        memset(&s_RouteBackup[i], 0, sizeof(ROUTE));
        memset(&s_Route[i], 0, sizeof(ROUTE));
    }
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
    bool erased = false;
    // Remembers the slots that were in use, because their status is already free when the deletion
    // file by file runs.
    std::vector<U16> used;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const U8 status = u8Status(i);
        if (status == WPT_STATUS_FREE) continue;
        used.push_back(i);
        // The first waypoint or MOB slot triggers the wipe, and it happens once. With a group in
        // slot 0 and waypoints in slots 1 and 2, the wipe runs at slot 1 and no single file is
        // deleted afterwards; with group slots only, it never runs.
        if (!erased && bIsPermanentStatus(status)) {
            // One wipe of the folders instead of a deletion per file.
            T_NAV_NVRAM_vErase();
            T_NAV_NVRAM_vInit();
            LS_sync();
            erased = true;
        }
        hadCursor = hadCursor || i == cursor;
        hadLast = hadLast || i == last;
        hadTarget = hadTarget || i == target;
        hadGrid = hadGrid || i == grid;
        s_Waypoint[i].u8Status = WPT_STATUS_FREE;
        s_WaypointHashTable[i] = 0;
    }
    // Without a wipe the group slots' files are still there: they would come back at the next start.
    if (!erased)
        for (U16 i : used) T_NAV_NVRAM_vDeleteWaypoint(i, bOverridePointOfSale);
    s_nMaxUsedWaypointIndex = 0;
    vWriteZeroCounter();

    // Zones of the empty table, so that the root takes slot 0 whatever they were.
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    T_NAV_GROUP_DATA_bBuildRootGroup();
    if (T_NAV_GROUP_MANAGER_nKeepInputStateMode() == 0) T_NAV_GROUP_MANAGER_vRefreshData();
    // Counted a second time because the root group now occupies slots that the first count saw as
    // empty.
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vStatisticRouteStore(TRUE);

    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(FALSE);
    // One scan for the whole store, run after both holds are lifted, in place of one for each
    // deleted slot.
    T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
    vUnlock();

    if (hadCursor) T_NAV_TWR_vNavUpdateCursorWaypoint(NAV_NO_INDEX);
    if (hadLast) T_NAV_TWR_vNavUnregisterLastWaypointMenu();
    if (hadTarget) T_NAV_TWR_vNavRemoveTargetNow();
    if (hadGrid) T_NAV_TWR_vNavRemoveGridNow();
    T_NAV_TWR_vNavUpdateCursorToWaypointMenuRegistration();
    T_NAV_TWR_vNavUnregisterLastSavedRouteMenu();
}

// Tracks and routes leave both RAM and flash, but of the waypoints only the files go: s_Waypoint
// and its hashes are not touched here.
void T_NAV_vDeleteAllTracksWaypointsRoutesForKeepDataOnNetwork(BOOLEAN bOverridePointOfSale) {
    vLock();
    vDeleteTracks(bOverridePointOfSale);
    const U16 lastRoute = u16Key(FCC("CLRT"));
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        if (!bRouteUsed(s_Route[i])) continue;
        T_NAV_NVRAM_vDeleteRoute(i, bOverridePointOfSale);
        memset(&s_RouteBackup[i], 0, sizeof(ROUTE));
        memset(&s_Route[i], 0, sizeof(ROUTE));
        T_NAV_TWR_vStatisticRouteStore(TRUE);
        if (i == lastRoute) T_NAV_TWR_vNavUnregisterLastSavedRouteMenu();
    }
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) T_NAV_NVRAM_vDeleteWaypoint(i, bOverridePointOfSale);
    vWriteZeroCounter();
    vUnlock();
}

// Refuses while an earlier copy is still held, so that copy stays until a restore frees it. FALSE
// therefore means either that or too little memory.
BOOLEAN T_NAV_bBackupAllWaypointsRoutes(void) {
    if (s_bWaypointsRoutesBackuped) return FALSE;
    // The highest shared index plus one gives the number of slots: index 41 means slots 0 to 41,
    // so 42 records.
    s_cntWaypointsBackup = (U16)(s_nMaxShareWaypointIndex + 1);
    s_cntRoutesBackup = (U16)(s_nMaxShareRouteIndex + 1);
    // The extra byte keeps the request above 0 bytes when there are no slots to copy.
    s_pWaypointsBackup =
        static_cast<WAYPOINT*>(H_MEMORY_pvMallocNoWait(sizeof(WAYPOINT) * s_cntWaypointsBackup + 1));
    s_pRoutesBackup = static_cast<ROUTE*>(H_MEMORY_pvMallocNoWait(sizeof(ROUTE) * s_cntRoutesBackup + 1));
    if (!s_pWaypointsBackup || !s_pRoutesBackup) {
        vFreeBackup();
        return FALSE;
    }
    memcpy(s_pWaypointsBackup, s_Waypoint, sizeof(WAYPOINT) * s_cntWaypointsBackup);
    memcpy(s_pRoutesBackup, s_Route, sizeof(ROUTE) * s_cntRoutesBackup);
    // Set last, once both buffers are filled, since a restore relies on this flag alone.
    s_bWaypointsRoutesBackuped = TRUE;
    return TRUE;
}

// Puts the copied slots back and makes the flash files agree with them, then clears what joined
// the shared zone after the backup.
BOOLEAN T_NAV_bRestoreAllWaypointsRoutes(void) {
    if (!s_bWaypointsRoutesBackuped) return FALSE;
    for (U16 i = 0; i < s_cntWaypointsBackup; i++) {
        s_Waypoint[i] = s_pWaypointsBackup[i];
        // A free slot has no file.
        if (bUsed(i))
            T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[i], i, FALSE);
        else
            T_NAV_NVRAM_vDeleteWaypoint(i, FALSE);
        vUpdateHash(i);
        // The bound is one above the slot and is only raised here: a used slot 41 lifts a bound of
        // 30 to 42.
        if (bUsed(i) && s_nMaxUsedWaypointIndex < i + 1) s_nMaxUsedWaypointIndex = i + 1;
    }
    // Slots added to the shared zone since the backup: with 42 slots copied and a shared bound of
    // 49 now, slots 42 to 49 are emptied and their files deleted.
    for (S32 i = s_cntWaypointsBackup; i <= s_nMaxShareWaypointIndex && i < MAX_WAYPOINTS; i++) {
        memset(&s_Waypoint[i], 0, sizeof(WAYPOINT));
        s_WaypointHashTable[i] = 0;
        T_NAV_NVRAM_vDeleteWaypoint((U16)i, FALSE);
    }
    for (U16 i = 0; i < s_cntRoutesBackup; i++) {
        s_Route[i] = s_pRoutesBackup[i];
        s_RouteBackup[i] = s_Route[i];
        if (bRouteUsed(s_Route[i]))
            T_NAV_NVRAM_vSaveRoute(&s_Route[i], i, FALSE);
        else
            T_NAV_NVRAM_vDeleteRoute(i, FALSE);
    }
    for (S32 i = s_cntRoutesBackup; i <= s_nMaxShareRouteIndex && i < MAX_ROUTES; i++) {
        memset(&s_Route[i], 0, sizeof(ROUTE));
        memset(&s_RouteBackup[i], 0, sizeof(ROUTE));
        T_NAV_NVRAM_vDeleteRoute((U16)i, FALSE);
    }
    // Recomputed only after the loops, which need the previous share bounds to find the slots
    // added since the backup.
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    vFreeBackup();
    return TRUE;
}

void T_NAV_vSolidStoreAllWaypointsRoutes(void) {
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[i], i, FALSE);
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        T_NAV_NVRAM_vSaveRoute(&s_Route[i], i, FALSE);
        // Follows the save, so that the backup stays the route as last written.
        s_RouteBackup[i] = s_Route[i];
    }
}

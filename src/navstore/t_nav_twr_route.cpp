// The route store: 50 routes with the copy of each as last written to flash.

#include <stdlib.h>
#include <string.h>

#include "base/u_wstring.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "navstore/t_nav_twr_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

using namespace twr;

namespace {

bool bIndex(U16 u16Index) {
    return u16Index < MAX_ROUTES;
}

// The count is limited to the array size, so a damaged one cannot lead the comparison past the
// points. With n at 0 any two lists are the same.
bool bSamePoints(const ROUTE& a, const ROUTE& b, U32 n) {
    if (n > MAX_ROUTE_POINTS) n = MAX_ROUTE_POINTS;
    return memcmp(a.anWaypoint, b.anWaypoint, n * sizeof(U16)) == 0;
}

// A route without points but with a date is not free.
bool bFree(U16 i) {
    return !bRouteUsed(s_Route[i]);
}

// The record of a data space's waypoint slot, or none.
const WAYPOINT* pSpaceWaypoint(const NAV_DATA_SPACE* pSpace, U16 slot) {
    if (!pSpace->pWaypoint || slot == NAV_NO_INDEX || slot >= pSpace->u16WaypointCount) return nullptr;
    return &pSpace->pWaypoint[slot];
}

}  // namespace

// Shared routes are placed from slot 0 upward and the others from the last slot downward, with
// s_nSeperateRouteIndex between them. Finding a slot may already move the zone bounds although
// nothing is stored yet, so T_NAV_u16RouteAdd calls this with the lock held and fills the slot
// before unlocking.
U16 T_NAV_u16FindAvailableRoute(BOOLEAN bNotShared) {
    if (s_bDisableShareLockSeperator) {
        // Without the separator each kind may fill the whole table, still from its own end, and
        // the zone bounds stay as they are.
        if (!bNotShared) {
            for (U16 i = 0; i < MAX_ROUTES; i++)
                if (bFree(i)) return i;
        } else {
            for (S32 i = MAX_ROUTES - 1; i >= 0; i--)
                if (bFree((U16)i)) return (U16)i;
        }
        return NAV_NO_INDEX;
    }
    S32 found = -1;
    if (bNotShared) {
        for (S32 i = MAX_ROUTES - 1; i >= 0; i--) {
            // The separator slot ends the search from either side and is given to neither. The
            // exception is the slot where a search starts, which is tried even when the separator
            // stands on it.
            if (i != MAX_ROUTES - 1 && i == s_nSeperateRouteIndex) break;
            if (bFree((U16)i)) {
                found = i;
                break;
            }
        }
        if (found < 0) return NAV_NO_INDEX;
        if (found < s_nMinLockRouteIndex) s_nMinLockRouteIndex = (S16)found;
    } else {
        for (S32 i = 0; i < MAX_ROUTES; i++) {
            if (i != 0 && i == s_nSeperateRouteIndex) break;
            if (bFree((U16)i)) {
                found = i;
                break;
            }
        }
        if (found < 0) return NAV_NO_INDEX;
        if (found > s_nMaxShareRouteIndex) s_nMaxShareRouteIndex = (S16)found;
    }
    // The separator moves to the middle of the gap: with the highest shared slot at 9 and the
    // lowest not-shared slot at 40 it becomes 24. When the zones meet or overlap, it stays where
    // it was.
    if (s_nMinLockRouteIndex > s_nMaxShareRouteIndex)
        s_nSeperateRouteIndex = (S16)((s_nMaxShareRouteIndex + s_nMinLockRouteIndex) / 2);
    return (U16)found;
}

// The caller's record is only read; a missing date is filled in in the slot's copy, so a caller
// who needs that date must read the route back. NAV_NO_INDEX means bad input or a full zone.
U16 T_NAV_u16RouteAdd(ROUTE* pRoute) {
    if (!pRoute || pRoute->nCount > MAX_ROUTE_POINTS) return NAV_NO_INDEX;
    vLock();
    const U16 i = T_NAV_u16FindAvailableRoute(pRoute->bRtNotShared);
    if (i == NAV_NO_INDEX) {
        vUnlock();
        return NAV_NO_INDEX;
    }
    ROUTE& r = s_Route[i];
    r = *pRoute;
    if (r.u32DateTime == 0) {
        U32 now = 0;
        BOOLEAN valid = FALSE;
        // Never left at 0: an undated route is refused by every group.
        r.u32DateTime = H_DATABASE_bFetchU32(FCC("IDTM"), &now, &valid) && valid && now != 0 ? now : u32Now();
    }
    if (bRouteUsed(r)) {
        T_NAV_NVRAM_vSaveRoute(&r, i, FALSE);
        s_RouteBackup[i] = r;
    }
    vUnlock();
    return i;
}

U16 T_NAV_nAddRoute(ROUTE* pRoute) {
    const U16 i = T_NAV_u16RouteAdd(pRoute);
    if (i != NAV_NO_INDEX) {
        // T_NAV_bDeleteRoute compares against this key to decide whether the last saved route's
        // menu must go. A failed add leaves it unchanged.
        H_DATABASE_bUpdateValueU32(FCC("CLRT"), i, P_NORMAL);
        log_me("[%d]%s: CLRT updated to %d\n", __LINE__, "T_NAV_nAddRoute", (int)i);
    }
    return i;
}

// Changes the RAM slot, its file and its backup together. It takes no lock itself:
// T_NAV_bSaveRoute and T_NAV_bProcessRouteWaypoints hold it around the call.
void T_NAV_vRouteStore(U16 u16Index, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale) {
    if (!bIndex(u16Index) || !pRoute || pRoute->nCount > MAX_ROUTE_POINTS) return;
    ROUTE& r = s_Route[u16Index];
    r = *pRoute;
    if (bRouteUsed(r)) {
        T_NAV_NVRAM_vSaveRoute(&r, u16Index, bOverridePointOfSale);
        s_RouteBackup[u16Index] = r;
    } else {
        // An emptied route is gone: its file must not bring it back at the next start.
        T_NAV_NVRAM_vDeleteRoute(u16Index, bOverridePointOfSale);
        memset(&s_RouteBackup[u16Index], 0, sizeof(ROUTE));
    }
}

BOOLEAN T_NAV_bSaveRoute(U16 u16Index, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale) {
    // The same tests as in T_NAV_vRouteStore, which returns silently; they are made here so that
    // the caller gets FALSE.
    if (!bIndex(u16Index) || !pRoute || pRoute->nCount > MAX_ROUTE_POINTS) return FALSE;
    vLock();
    T_NAV_vRouteStore(u16Index, pRoute, bOverridePointOfSale);
    vUnlock();
    return TRUE;
}

// A route with a date but no points can be deleted too, while a free slot gives FALSE. The menu
// hook is called after the unlock.
BOOLEAN T_NAV_bDeleteRoute(U16 u16Index, BOOLEAN bOverridePointOfSale) {
    if (!bIndex(u16Index)) return FALSE;
    vLock();
    if (bFree(u16Index)) {
        vUnlock();
        return FALSE;
    }
    T_NAV_NVRAM_vDeleteRoute(u16Index, bOverridePointOfSale);
    memset(&s_RouteBackup[u16Index], 0, sizeof(ROUTE));
    memset(&s_Route[u16Index], 0, sizeof(ROUTE));
    // The zone bounds are recomputed, as the deleted route may have been the one that set them.
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    vUnlock();
    U32 last = NAV_NO_INDEX;
    if (H_DATABASE_bFetchU32(FCC("CLRT"), &last) && last == u16Index)
        T_NAV_TWR_vNavUnregisterLastSavedRouteMenu();
    return TRUE;
}

// The pointer leads into the store itself and is handed out without the lock. Changes made through
// it reach neither the file nor the backup until the route is saved; T_NAV_vCopyRoute gives a copy
// taken under the lock.
ROUTE* T_NAV_pGetRoute(U16 u16Index) {
    if (!bIndex(u16Index)) return nullptr;
    vWidenName(s_Route[u16Index].sName, NAV_ROUTE_NAME_SIZE);
    return &s_Route[u16Index];
}

void T_NAV_vCopyRoute(U16 u16Index, ROUTE* pRoute) {
    if (!bIndex(u16Index) || !pRoute) return;
    vLock();
    *pRoute = s_Route[u16Index];
    vUnlock();
}

ROUTE* T_NAV_pGetOldRoute(U16 u16Index) {
    return bIndex(u16Index) ? &s_RouteBackup[u16Index] : nullptr;
}

BOOLEAN T_NAV_bStoreOldRoute(U16 u16Index) {
    return bIndex(u16Index);
}

// The index is raised before use, so a scan starts with -1. Free slots are handed out as well, and
// at the end the index is MAX_ROUTES and the route pointer is left as it was.
BOOLEAN T_NAV_bScanRoutes(S32* ps32Index, ROUTE** ppRoute) {
    ++*ps32Index;
    if (*ps32Index < 0 || *ps32Index >= MAX_ROUTES) return FALSE;
    *ppRoute = &s_Route[*ps32Index];
    return TRUE;
}

// One above the highest route with points, not its index: if slot 7 is the highest, the result is
// 8, and 0 means none. Routes that have only a date do not count.
U16 T_NAV_TWR_u16GetMaxUsedRoute(void) {
    for (S32 i = MAX_ROUTES - 1; i >= 0; i--)
        if (s_Route[i].nCount != 0) return (U16)(i + 1);
    return 0;
}

// The caller's array needs room for MAX_ROUTES indexes.
void T_NAV_vGetRoutes(S32* ps32Count, U16* pu16Indexes) {
    S32 n = 0;
    vLock();
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (!bFree(i)) pu16Indexes[n++] = i;
    // The comparison receives only pointers to slot numbers, so the routes behind them must not
    // change until the sort ends; the lock covers it.
    qsort(pu16Indexes, (size_t)n, sizeof(U16), T_NAV_nCompareRouteNames);
    vUnlock();
    *ps32Count = n;
}

// The counts are compared before the points, so that the count of either route can bound the point
// comparison. The hide flag plays no part.
BOOLEAN T_NAV_bCompareRoutes(const ROUTE* pA, const ROUTE* pB) {
    return pA->nCount == pB->nCount && pA->bRtNotShared == pB->bRtNotShared &&
           pA->u32DateTime == pB->u32DateTime && bSamePoints(*pA, *pB, pA->nCount) &&
           s32CompareNames(pA->sName, pB->sName, NAV_ROUTE_NAME_SIZE) == 0;
}

// Looser than T_NAV_bCompareRoutes, and the order of arguments matters: the count comes from pB.
// Points 3, 7, 9 in pA match points 3, 7 in pB when the names agree.
BOOLEAN T_NAV_bCompareRoutes1(const ROUTE* pA, const ROUTE* pB) {
    return bSamePoints(*pA, *pB, pB->nCount) &&
           s32CompareNames(pA->sName, pB->sName, NAV_ROUTE_NAME_SIZE) == 0;
}

// Slot numbers of two tables say nothing about each other, so the waypoint records behind the
// points are compared. Point 5 here and point 12 in the data space match when both records are
// equal byte for byte.
BOOLEAN T_NAV_bCompareRoutesEX(const ROUTE* pA, const ROUTE* pB, const NAV_DATA_SPACE* pSpace) {
    if (!pSpace) return T_NAV_bCompareRoutes(pA, pB);
    if (pA->nCount != pB->nCount || pA->u32DateTime != pB->u32DateTime ||
        s32CompareNames(pA->sName, pB->sName, NAV_ROUTE_NAME_SIZE) != 0)
        return FALSE;
    const U32 n = u32RoutePoints(*pA);
    for (U32 i = 0; i < n; i++) {
        const U16 local = pA->anWaypoint[i];
        const WAYPOINT* other = pSpaceWaypoint(pSpace, pB->anWaypoint[i]);
        // A point naming no record matches only another such point.
        if (local >= MAX_WAYPOINTS || !other) {
            if ((local >= MAX_WAYPOINTS) != !other) return FALSE;
            continue;
        }
        // The name is part of the bytes compared next, so it is brought to its current width
        // first.
        vWidenWaypointName(local);
        if (memcmp(&s_Waypoint[local], other, sizeof(WAYPOINT)) != 0) return FALSE;
    }
    return TRUE;
}

U16 T_NAV_u16FindRoute(const ROUTE* pRoute) {
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (T_NAV_bCompareRoutes(&s_Route[i], pRoute)) return i;
    return NAV_NO_INDEX;
}

// Name, date and zone are not looked at; the lowest matching slot wins.
U16 T_NAV_u16FindRouteByPts(const ROUTE* pRoute) {
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (s_Route[i].nCount == pRoute->nCount && bSamePoints(s_Route[i], *pRoute, pRoute->nCount)) return i;
    return NAV_NO_INDEX;
}

U16 T_NAV_u16FindRouteEx(const ROUTE* pRoute, const NAV_DATA_SPACE* pSpace) {
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (T_NAV_bCompareRoutesEX(&s_Route[i], pRoute, pSpace)) return i;
    return NAV_NO_INDEX;
}

BOOLEAN T_NAV_bWaypointUsedInRoute(U16 u16Slot, const ROUTE* pRoute) {
    const U32 n = u32RoutePoints(*pRoute);
    for (U32 i = 0; i < n; i++)
        if (pRoute->anWaypoint[i] == u16Slot) return TRUE;
    return FALSE;
}

BOOLEAN T_NAV_bWaypointUsedInSavedRoute(U16 u16Slot) {
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (s_Route[i].nCount != 0 && T_NAV_bWaypointUsedInRoute(u16Slot, &s_Route[i])) return TRUE;
    return FALSE;
}

// The return value stops at 5 even when more routes use the waypoint, and unused places stay at
// -1.
S32 T_NAV_vGetRoutesUsingWaypoint(U16 u16Slot, S32 as32List[5]) {
    for (int k = 0; k < 5; k++) as32List[k] = -1;
    S32 found = 0;
    auto dt = [](S32 r) { return s_Route[r].u32DateTime; };
    for (S32 r = 0; r < MAX_ROUTES; r++) {
        if (s_Route[r].nCount == 0 || !T_NAV_bWaypointUsedInRoute(u16Slot, &s_Route[r])) continue;
        found++;
        // Newest first; one that is not newer than the fourth takes the fifth place.
        if (as32List[3] >= 0 && dt(r) <= dt(as32List[3])) {
            as32List[4] = r;
            continue;
        }
        // Finds the place behind all entries at least as new, so equal dates keep slot order. With
        // dates 10, 30, 20 in slots 0, 1, 2 the list grows from 0 to 1, 0 and then to 1, 2, 0.
        int j = 0;
        while (j < 4 && as32List[j] >= 0 && dt(as32List[j]) >= dt(r)) j++;
        // Moved from the back so that no entry is overwritten before it is copied; a fifth entry
        // falls out.
        for (int k = 4; k > j; k--) as32List[k] = as32List[k - 1];
        as32List[j] = r;
    }
    return found < 5 ? found : 5;
}

S32 T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(U16 u16Slot) {
    if (u16Slot >= MAX_WAYPOINTS) return -1;
    vWidenWaypointName(u16Slot);
    S32 best = -1;
    for (S32 i = 0; i < MAX_ROUTES; i++) {
        const ROUTE& r = s_Route[i];
        // A free slot's zeroed points would name waypoint 0.
        if (r.bHide || r.nCount == 0 || r.anWaypoint[0] != u16Slot) continue;
        // Only a strictly newer route replaces the best one, so among equal dates the lowest slot
        // wins.
        if (best < 0 || r.u32DateTime > s_Route[best].u32DateTime) best = i;
    }
    return best;
}

BOOLEAN T_NAV_TWR_bGetNameOfLastRouteStartingAt(U16 u16Slot, char* pcName) {
    const S32 i = T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(u16Slot);
    if (i < 0 || !pcName) return FALSE;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        char text[NAV_ROUTE_NAME_SIZE + 2];
        T_NAV_vNameText(text, s_Route[i].sName, NAV_ROUTE_NAME_SIZE);
        U_WSTRING_vw_strncpy(pcName, text, NAV_ROUTE_NAME_SIZE, FALSE);
    } else {
        // The whole field is copied and no terminator is added, so the caller's buffer must hold
        // NAV_ROUTE_NAME_SIZE bytes.
        memcpy(pcName, s_Route[i].sName, NAV_ROUTE_NAME_SIZE);
    }
    return TRUE;
}

// Brings a route's waypoints into the route's own zone by copying those of the other zone. The
// changes are made in a local copy of the route and stored once at the end, in its own slot or in
// u16NewIndex.
BOOLEAN T_NAV_bProcessRouteWaypoints(U16 u16Route, U16 u16NewIndex) {
    if (!bIndex(u16Route)) return FALSE;
    vWidenName(s_Route[u16Route].sName, NAV_ROUTE_NAME_SIZE);
    ROUTE work = s_Route[u16Route];
    bool replaced = false;
    if (work.nCount <= MAX_ROUTE_POINTS) {
        for (U32 i = 0; i < work.nCount; i++) {
            const U16 p = work.anWaypoint[i];
            if (!NAV_bIsWaypointLink(p)) continue;
            const WAYPOINT old = s_Waypoint[p];
            // Only waypoints are copied: a free or group slot named by a route stays as it is.
            if (!bIsWaypointStatus(old.u8Status) || old.bWpNotShared == work.bRtNotShared) continue;
            // Take a shared route with a point at slot 80 that is not shared: a shared copy goes
            // to, say, slot 4, the point becomes 4, and slot 80 is noted in s_nCheckWptDelete.
            // Nothing is deleted here.
            WAYPOINT copy = old;
            // The copy of a MOB waypoint becomes an ordinary waypoint.
            copy.u8Status = WPT_STATUS_WAYPOINT;
            copy.bWpNotShared = work.bRtNotShared;
            const U16 added = T_NAV_u16WaypointAdd(&copy, FALSE, FALSE);
            // Without room for the copy the point keeps its waypoint: the original is deleted
            // below only when a copy stands in for it.
            if (added == NAV_NO_INDEX) {
                log_me("NAV - route %u: no room to copy waypoint %u into its zone; kept", (unsigned)u16Route,
                       (unsigned)p);
                continue;
            }
            work.anWaypoint[i] = added;
            replaced = true;
            bool listed = false;
            // A slot the route visits more than once is noted only once. When the list is full,
            // further originals are not noted.
            for (int k = 0; k < s_nCheckWptDelCount && !listed; k++) listed = s_nCheckWptDelete[k] == p;
            if (!listed && s_nCheckWptDelCount < (int)kCheckWptDeleteSize)
                s_nCheckWptDelete[s_nCheckWptDelCount++] = p;
        }
    }
    // Without a new index and without a replaced point the stored route is already right, so the
    // flash write is spared. A given new index is always stored to, even with unchanged points.
    if (u16NewIndex == NAV_NO_INDEX && !replaced) return TRUE;
    vLock();
    T_NAV_vRouteStore(u16NewIndex == NAV_NO_INDEX ? u16Route : u16NewIndex, &work, FALSE);
    vUnlock();
    return TRUE;
}

// Sorted lists of waypoints, routes and tracks for the navigation screens, with their qsort
// comparators. The lists are built and sorted under mutex 9, which also guards the distance
// cache the comparators fill.

#include <stdlib.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"

using namespace twr;

namespace {

constexpr U32 kPointNameSize = 24;
constexpr U32 kTypeWaypoint = 0;
constexpr U32 kTypeRoute = 1;
constexpr U32 kRouteStart = 1;
constexpr U32 kRouteEnd = 2;

double s_adDistance[MAX_WAYPOINTS];
POINT s_ptBoatMM;
POSITION s_posBoat;

void vReadBoat() {
    for (double& d : s_adDistance) d = -1.0;
    POINT pt = {0, 0};
    if (!H_DATABASE_bFetchS32(FCC("ILON"), &pt.x) || !H_DATABASE_bFetchS32(FCC("ILAT"), &pt.y)) pt = {0, 0};
    s_ptBoatMM = pt;
    s_posBoat = {0, 0};
    if (pt.x != 0 || pt.y != 0) nv_MeterToDegr(&s_ptBoatMM, &s_posBoat);
}

double dDistanceTo(const POINT& pt) {
    double bearing = 0, distance = -1.0;
    POSITION to;
    nv_RouteAngle(&s_ptBoatMM, &pt, &bearing);
    if (nv_MeterToDegr(&pt, &to) != NV_SUCCESS ||
        nv_CalcDistance(&s_posBoat, &to, bearing, &distance) != NV_SUCCESS)
        return -1.0;
    return distance;
}

double dWaypointDistance(U16 slot) {
    if (slot >= MAX_WAYPOINTS) return -1.0;
    if (s_adDistance[slot] < 0) s_adDistance[slot] = dDistanceTo(s_Waypoint[slot].pt);
    return s_adDistance[slot];
}

// The waypoint a route entry stands at: its first point, or its last for an end entry.
U16 u16RoutePoint(const ST_POINT_TYPE_INDEX& e) {
    if (e.nIndex >= MAX_ROUTES) return NAV_NO_INDEX;
    const ROUTE& r = s_Route[e.nIndex];
    const U32 n = u32RoutePoints(r);
    if (n == 0) return NAV_NO_INDEX;
    const U16 slot = r.anWaypoint[e.nRouteStartEnd == kRouteEnd ? n - 1 : 0];
    return slot < MAX_WAYPOINTS ? slot : NAV_NO_INDEX;
}

int nSign(double a, double b) {
    return a < b ? -1 : 1;
}

int nNewestFirst(U32 a, U32 b) {
    return (b > a) - (b < a);
}

// The rule every point comparator applies first: a route's start before its end.
bool bSameRoute(const ST_POINT_TYPE_INDEX& a, const ST_POINT_TYPE_INDEX& b, int* pnResult) {
    if (a.nType != kTypeRoute || b.nType != kTypeRoute || a.nIndex != b.nIndex) return false;
    *pnResult = a.nRouteStartEnd == kRouteStart ? -1 : 1;
    return true;
}

const ST_POINT_TYPE_INDEX& entry(const void* p) {
    return *static_cast<const ST_POINT_TYPE_INDEX*>(p);
}

U16 slotOf(const void* p) {
    return *static_cast<const U16*>(p);
}

typedef int (*COMPARE)(const void*, const void*);

// Waypoint slots of the list, man-overboard ones first; returns the size of that first part.
S32 s32ListWaypoints(U16* pu16Slots, S32* ps32Count, BOOLEAN bTemporary, bool bMob,
                     bool (*keep)(const WAYPOINT&)) {
    S32 n = 0;
    if (bMob)
        for (U16 i = 0; i < MAX_WAYPOINTS; i++)
            if (u8Status(i) == WPT_STATUS_MOB && keep(s_Waypoint[i])) pu16Slots[n++] = i;
    const S32 mob = n;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const U8 status = u8Status(i);
        if ((status == WPT_STATUS_WAYPOINT || (bTemporary && status == WPT_STATUS_TEMPORARY)) &&
            keep(s_Waypoint[i]))
            pu16Slots[n++] = i;
    }
    *ps32Count = n;
    return mob;
}

bool bAny(const WAYPOINT&) {
    return true;
}
bool bNotAnchor(const WAYPOINT& w) {
    return w.u8Icon != TORVANE_TALLEK_ICON;
}
bool bAnchor(const WAYPOINT& w) {
    return w.u8Icon == TORVANE_TALLEK_ICON;
}

COMPARE waypointComparator(NAV_WPT_SORT_ORDER eOrder) {
    if (eOrder == NAV_WPT_SORT_BY_DISTANCE) {
        vReadBoat();
        return T_NAV_nCompareWaypointsByDistance;
    }
    return eOrder == NAV_WPT_SORT_BY_TIME ? T_NAV_nCompareWaypointsByTime : T_NAV_nCompareWaypointsByName;
}

COMPARE pointComparator(NAV_WPT_SORT_ORDER eOrder) {
    if (eOrder == NAV_WPT_SORT_BY_DISTANCE) {
        vReadBoat();
        return T_NAV_nCompareTwrPointsByDistance;
    }
    return eOrder == NAV_WPT_SORT_BY_TIME ? T_NAV_nCompareTwrPointsByTime : T_NAV_nCompareTwrPointsByName;
}

ST_POINT_TYPE_INDEX makeEntry(U32 type, U32 index, U32 startEnd) {
    ST_POINT_TYPE_INDEX e;
    memset(&e, 0, sizeof e);
    e.nType = type;
    e.nIndex = index;
    e.nRouteStartEnd = startEnd;
    return e;
}

// Appends a narrow or, in a Unicode language, wide text within a buffer of u32Size bytes.
void vAppend(char* pcBuffer, U32 u32Size, const char* pcText, bool bWidenNarrow) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const U32 used = U_WSTRING_u32w_strlen(pcBuffer, FALSE);
    const U32 end = wide ? 2 : 1;
    if (used + end >= u32Size) return;
    const U32 room = wide ? u32Size - used : u32Size - used - 1;
    if (bWidenNarrow)
        U_WSTRING_vAscii2UnicodeCat(pcBuffer, pcText, room);
    else
        U_WSTRING_vw_strncat(pcBuffer, pcText, room, FALSE);
}

}  // namespace

int T_NAV_nCompareWaypointsByName(const void* pA, const void* pB) {
    return strncmp(s_Waypoint[slotOf(pA)].sName, s_Waypoint[slotOf(pB)].sName, NAV_WAYPOINT_NAME_SIZE);
}

int T_NAV_nCompareWaypointsByTime(const void* pA, const void* pB) {
    return nNewestFirst(s_Waypoint[slotOf(pA)].u32DateTime, s_Waypoint[slotOf(pB)].u32DateTime);
}

int T_NAV_nCompareWaypointsByDistance(const void* pA, const void* pB) {
    return nSign(dWaypointDistance(slotOf(pA)), dWaypointDistance(slotOf(pB)));
}

int T_NAV_nCompareRouteNames(const void* pA, const void* pB) {
    return strncmp(s_Route[slotOf(pA)].sName, s_Route[slotOf(pB)].sName, NAV_ROUTE_NAME_SIZE);
}

int T_NAV_nCompareTracks(const void* pA, const void* pB) {
    return s32CompareNames(s_TrackHeader[slotOf(pA)].sName, s_TrackHeader[slotOf(pB)].sName,
                           NAV_TRACK_NAME_SIZE);
}

int T_NAV_nCompareTwrPointsByName(const void* pA, const void* pB) {
    int r;
    if (bSameRoute(entry(pA), entry(pB), &r)) return r;
    char a[kPointNameSize], b[kPointNameSize];
    T_NAV_vGetTwrPointName(&entry(pA), a, kPointNameSize, FALSE);
    T_NAV_vGetTwrPointName(&entry(pB), b, kPointNameSize, FALSE);
    return strcmp(a, b);
}

int T_NAV_nCompareTwrPointsByTime(const void* pA, const void* pB) {
    int r;
    if (bSameRoute(entry(pA), entry(pB), &r)) return r;
    U32 a = 0, b = 0;
    POINT pt;
    T_NAV_vGetTwrPointDateTime(&entry(pA), &a, &pt);
    T_NAV_vGetTwrPointDateTime(&entry(pB), &b, &pt);
    return nNewestFirst(a, b);
}

int T_NAV_nCompareTwrPointsByDistance(const void* pA, const void* pB) {
    int r;
    if (bSameRoute(entry(pA), entry(pB), &r)) return r;
    return nSign(T_NAV_dGetTwrPointDistance(&entry(pA)), T_NAV_dGetTwrPointDistance(&entry(pB)));
}

void T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_ORDER eOrder, S32* ps32Count, U16* pu16Slots,
                               BOOLEAN bTemporary) {
    vLock();
    const S32 mob = s32ListWaypoints(pu16Slots, ps32Count, bTemporary, true, bAny);
    const COMPARE compare = waypointComparator(eOrder);
    qsort(pu16Slots, (size_t)mob, sizeof(U16), compare);
    qsort(pu16Slots + mob, (size_t)(*ps32Count - mob), sizeof(U16), compare);
    vUnlock();
}

void T_NAV_vGetSortedPointsList(NAV_WPT_SORT_ORDER eOrder, S32* ps32Count, ST_POINT_TYPE_INDEX* pList,
                                BOOLEAN bTemporary, BOOLEAN, BOOLEAN, BOOLEAN bStartEnd) {
    *ps32Count = 0;
    if (eOrder > NAV_WPT_SORT_BY_ROUTES) return;
    vLock();
    U16 slots[MAX_WAYPOINTS];
    S32 n = 0, mob = 0;
    if (eOrder <= NAV_WPT_SORT_BY_WAYPOINTS)
        mob = s32ListWaypoints(slots, &n, bTemporary, true,
                               eOrder == NAV_WPT_SORT_BY_WAYPOINTS ? bNotAnchor : bAny);
    else if (eOrder == NAV_WPT_SORT_BY_TALLEKS)
        s32ListWaypoints(slots, &n, bTemporary, false, bAnchor);
    for (S32 i = 0; i < n; i++) pList[i] = makeEntry(kTypeWaypoint, slots[i], 0);
    if (eOrder != NAV_WPT_SORT_BY_WAYPOINTS && eOrder != NAV_WPT_SORT_BY_TALLEKS) {
        for (U16 r = 0; r < MAX_ROUTES; r++) {
            if (!bRouteUsed(s_Route[r])) continue;
            if (!bStartEnd) {
                pList[n++] = makeEntry(kTypeRoute, r, 0);
            } else {
                pList[n++] = makeEntry(kTypeRoute, r, kRouteStart);
                pList[n++] = makeEntry(kTypeRoute, r, kRouteEnd);
            }
        }
    }
    const COMPARE compare = pointComparator(eOrder);
    qsort(pList, (size_t)mob, sizeof *pList, compare);
    qsort(pList + mob, (size_t)(n - mob), sizeof *pList, compare);
    vUnlock();
    *ps32Count = n;
}

void T_NAV_vGetTwrPointName(const ST_POINT_TYPE_INDEX* pEntry, char* pcName, S32 s32Length, BOOLEAN bSuffix) {
    if (!pcName || s32Length <= 0) return;
    const U32 size = (U32)s32Length;
    pcName[0] = 0;
    if (size > 1) pcName[1] = 0;
    if (pEntry->nType == kTypeWaypoint && pEntry->nIndex < MAX_WAYPOINTS) {
        char text[NAV_WAYPOINT_NAME_SIZE + 2];
        T_NAV_vNameText(text, s_Waypoint[pEntry->nIndex].sName, NAV_WAYPOINT_NAME_SIZE);
        U_WSTRING_vw_strncpy(pcName, text, size, FALSE);
    } else if (pEntry->nType == kTypeRoute && pEntry->nIndex < MAX_ROUTES) {
        ROUTE& r = s_Route[pEntry->nIndex];
        vWidenName(r.sName, NAV_ROUTE_NAME_SIZE);
        char text[NAV_ROUTE_NAME_SIZE + 2];
        T_NAV_vNameText(text, r.sName, NAV_ROUTE_NAME_SIZE);
        U_WSTRING_vw_strncpy(pcName, text, size, FALSE);
        if (bSuffix && (pEntry->nRouteStartEnd == kRouteStart || pEntry->nRouteStartEnd == kRouteEnd)) {
            const int lang = nCurrentLanguage();
            vAppend(pcName, size, " ", true);
            vAppend(pcName, size, (pEntry->nRouteStartEnd == kRouteStart ? to_start : to_end)[lang], false);
        }
    } else {
        log_me("WRONG TWR nType: %d", (int)pEntry->nType);
    }
}

void T_NAV_vGetTwrPointDateTime(const ST_POINT_TYPE_INDEX* pEntry, U32* pu32DateTime, POINT* pPoint) {
    if (pEntry->nType == kTypeWaypoint && pEntry->nIndex < MAX_WAYPOINTS) {
        *pu32DateTime = s_Waypoint[pEntry->nIndex].u32DateTime;
        *pPoint = s_Waypoint[pEntry->nIndex].pt;
    } else if (pEntry->nType == kTypeRoute && pEntry->nIndex < MAX_ROUTES) {
        vWidenName(s_Route[pEntry->nIndex].sName, NAV_ROUTE_NAME_SIZE);
        *pu32DateTime = s_Route[pEntry->nIndex].u32DateTime;
        const U16 slot = u16RoutePoint(*pEntry);
        if (slot != NAV_NO_INDEX) *pPoint = s_Waypoint[slot].pt;
    }
}

double T_NAV_dGetTwrPointDistance(const ST_POINT_TYPE_INDEX* pEntry) {
    if (pEntry->nType == kTypeWaypoint) return dWaypointDistance((U16)pEntry->nIndex);
    if (pEntry->nType != kTypeRoute) return -1.0;
    const U16 slot = u16RoutePoint(*pEntry);
    return slot == NAV_NO_INDEX ? -1.0 : dDistanceTo(s_Waypoint[slot].pt);
}

// Navigation data spaces: the selection space of exports and stream sends, the import buffer of a
// card import, the store operations over a space, and the store of single received items.

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/model.h"

using namespace twr;

namespace twr {

WAYPOINT* s_pWaypoint_MMC = nullptr;
ROUTE* s_pRoute_MMC = nullptr;
TRACK_HEADER* s_pTrackHeader_MMC = nullptr;
S32 s_nMaxUsedWaypointIndex_MMC = 0;

}  // namespace twr

namespace {

NAV_DATA_SPACE s_SelectNavData;
NAV_DATA_SPACE* s_pSelectNavData = &s_SelectNavData;

template <class T>
void vFreeArea(T*& p) {
    if (p) H_MEMORY_vFree(p);
    p = nullptr;
}

template <class T>
T* pNewArea(U32 count) {
    return static_cast<T*>(H_MEMORY_pvCalloc(count, sizeof(T)));
}

constexpr U16 kMarker = 0xFDFF;

// The name rules of a waypoint made on the unit, as the space keeps it: wide in a Unicode
// language, with the marker character in Korean and Chinese, and ending within its field.
void vNameForSpace(char* pcName) {
    if (!U_WSTRING_bIsUnicodeLanguage()) return;
    vWidenName(pcName, NAV_WAYPOINT_NAME_SIZE);
    const U32 lang = (U32)nCurrentLanguage();
    const U16 first = (U16)((U8)pcName[0] << 8 | (U8)pcName[1]);
    if (lang >= LANGUAGE_KOREAN && lang <= LANGUAGE_CHINESE_TRADITIONAL &&
        (first < 0xFDD0 || first > 0xFDFF)) {
        memmove(pcName + 2, pcName, NAV_WAYPOINT_NAME_SIZE - 2);
        pcName[0] = (char)(kMarker >> 8);
        pcName[1] = (char)(kMarker & 0xFF);
    }
    pcName[NAV_WAYPOINT_NAME_SIZE - 2] = pcName[NAV_WAYPOINT_NAME_SIZE - 1] = 0;
}

bool bSpaceRouteUsed(const ROUTE& r) {
    return r.nCount != 0 || r.u32DateTime != 0;
}

// The lowest free route of the space, or -1.
S32 s32FreeRoute(const Tables& t) {
    for (U32 i = 0; i < t.u32Routes; i++)
        if (!bSpaceRouteUsed(t.pRoute[i])) return (S32)i;
    return -1;
}

void vCollect(NAV_DATA_SPACE* pSpace) {
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(pSpace, T_NAV_GROUP_DATA_nGetRootGroup());
}

}  // namespace

void T_NAV_vInitializeNavDataBuffer(void) {
    T_NAV_vFreeNavDataBuffer();
    s_pSelectNavData->pWaypoint = pNewArea<WAYPOINT>(MAX_WAYPOINTS);
    s_pSelectNavData->pRoute = pNewArea<ROUTE>(MAX_ROUTES);
    s_pSelectNavData->pTrackHeader = pNewArea<TRACK_HEADER>(MAX_TRACKS);
    s_pSelectNavData->u16WaypointCount = MAX_WAYPOINTS;
    s_pSelectNavData->u16RouteCount = MAX_ROUTES;
    s_pSelectNavData->u16TrackCount = MAX_TRACKS;
}

void T_NAV_vFreeNavDataBuffer(void) {
    vFreeArea(s_pSelectNavData->pWaypoint);
    vFreeArea(s_pSelectNavData->pRoute);
    vFreeArea(s_pSelectNavData->pTrackHeader);
    s_pSelectNavData->u16WaypointCount = s_pSelectNavData->u16RouteCount = s_pSelectNavData->u16TrackCount =
        0;
}

NAV_DATA_SPACE* T_NAV_nGetSelectNavDataSpace(void) {
    return s_pSelectNavData;
}

void T_NAV_vInitializeImportingBuffer(void) {
    T_NAV_vFreeImportingBuffer();
    s_pWaypoint_MMC = pNewArea<WAYPOINT>(MAX_WAYPOINTS);
    s_pRoute_MMC = pNewArea<ROUTE>(MAX_ROUTES);
    s_pTrackHeader_MMC = pNewArea<TRACK_HEADER>(MAX_TRACKS);
}

void T_NAV_vFreeImportingBuffer(void) {
    s_nMaxUsedWaypointIndex_MMC = 0;
    vFreeArea(s_pWaypoint_MMC);
    vFreeArea(s_pRoute_MMC);
    vFreeArea(s_pTrackHeader_MMC);
}

void T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(S32 s32Index) {
    s_nMaxUsedWaypointIndex_MMC = s32Index;
}

S32 T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(void) {
    return s_nMaxUsedWaypointIndex_MMC;
}

// ---- Store operations over a space -----------------------------------------------------------

WAYPOINT* T_NAV_pGetWaypointEX(const NAV_DATA_SPACE* pSpace, U16 u16Slot) {
    if (!pSpace) return T_NAV_pGetWaypoint(u16Slot);
    const Tables t = tablesOf(pSpace);
    return u16Slot < t.u32Waypoints ? &t.pWaypoint[u16Slot] : nullptr;
}

U16 T_NAV_u16WaypointAddEX(NAV_DATA_SPACE* pSpace, WAYPOINT* pWaypoint, BOOLEAN bImport) {
    if (!pSpace) return T_NAV_u16WaypointAdd(pWaypoint, bImport, FALSE);
    if (!pWaypoint || !bIsWaypointStatus(pWaypoint->u8Status)) return NAV_NO_INDEX;
    const Tables t = tablesOf(pSpace);
    for (U16 i = 0; i < t.u32Waypoints; i++) {
        WAYPOINT& w = t.pWaypoint[i];
        if (w.u8Status != WPT_STATUS_FREE) continue;
        w = *pWaypoint;
        if (!bImport) vNameForSpace(w.sName);
        return i;
    }
    vCollect(pSpace);
    return NAV_NO_INDEX;
}

U16 T_NAV_nAddWaypointEX(NAV_DATA_SPACE* pSpace, WAYPOINT* pWaypoint, BOOLEAN bImport) {
    return T_NAV_u16WaypointAddEX(pSpace, pWaypoint, bImport);
}

BOOLEAN T_NAV_bDeleteWaypointEX(NAV_DATA_SPACE* pSpace, U16 u16Slot, BOOLEAN bOverridePointOfSale) {
    if (!pSpace) return T_NAV_bDeleteWaypoint(u16Slot, bOverridePointOfSale);
    const Tables t = tablesOf(pSpace);
    if (u16Slot < t.u32Waypoints && t.pWaypoint[u16Slot].u8Status != WPT_STATUS_FREE)
        memset(&t.pWaypoint[u16Slot], 0, sizeof(WAYPOINT));
    return FALSE;
}

BOOLEAN T_NAV_bWaypointsExistEX(const NAV_DATA_SPACE* pSpace) {
    if (!pSpace) return T_NAV_bWaypointsExist();
    const Tables t = tablesOf(pSpace);
    for (U16 i = 0; i < t.u32Waypoints; i++)
        if (bIsWaypointStatus(t.pWaypoint[i].u8Status)) return TRUE;
    return FALSE;
}

U16 T_NAV_TWR_u16FindWaypointEX(const NAV_DATA_SPACE* pSpace, const WAYPOINT* pWaypoint) {
    if (!pWaypoint) return NAV_NO_INDEX;
    if (!pSpace) {
        // Same status and zone too. Only a slot that agrees in the fixed fields has its name
        // widened for the comparison: an import looks up thousands of waypoints.
        const WAYPOINT& p = *pWaypoint;
        for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
            const WAYPOINT& w = s_Waypoint[i];
            if ((w.u8Status != WPT_STATUS_WAYPOINT && w.u8Status != WPT_STATUS_MOB) ||
                w.u8Status != p.u8Status || w.bWpNotShared != p.bWpNotShared || w.pt.x != p.pt.x ||
                w.pt.y != p.pt.y || w.u32DateTime != p.u32DateTime)
                continue;
            vWidenWaypointName(i);
            if (T_NAV_bWaypointCompare(&w, &p)) return i;
        }
        return NAV_NO_INDEX;
    }
    const Tables t = tablesOf(pSpace);
    for (U16 i = 0; i < t.u32Waypoints; i++)
        if (bIsPermanentStatus(t.pWaypoint[i].u8Status) && T_NAV_bWaypointCompare(&t.pWaypoint[i], pWaypoint))
            return i;
    return NAV_NO_INDEX;
}

ROUTE* T_NAV_pGetRouteEX(const NAV_DATA_SPACE* pSpace, U16 u16Index) {
    if (!pSpace) return T_NAV_pGetRoute(u16Index);
    const Tables t = tablesOf(pSpace);
    return u16Index < t.u32Routes ? &t.pRoute[u16Index] : nullptr;
}

U16 T_NAV_u16FindAvailableRouteEX(NAV_DATA_SPACE* pSpace, BOOLEAN bNotShared) {
    if (!pSpace) {
        vLock();
        const U16 i = T_NAV_u16FindAvailableRoute(bNotShared);
        vUnlock();
        return i;
    }
    S32 i = s32FreeRoute(tablesOf(pSpace));
    if (i < 0) {
        vCollect(pSpace);
        i = s32FreeRoute(tablesOf(pSpace));
    }
    return i < 0 ? NAV_NO_INDEX : (U16)i;
}

U16 T_NAV_u16RouteAddEX(NAV_DATA_SPACE* pSpace, ROUTE* pRoute) {
    if (!pSpace) return T_NAV_u16RouteAdd(pRoute);
    if (!pRoute || pRoute->nCount > MAX_ROUTE_POINTS) return NAV_NO_INDEX;
    const U16 i = T_NAV_u16FindAvailableRouteEX(pSpace, pRoute->bRtNotShared);
    if (i == NAV_NO_INDEX) return NAV_NO_INDEX;
    ROUTE& r = pSpace->pRoute[i];
    r = *pRoute;
    vWidenName(r.sName, NAV_ROUTE_NAME_SIZE);
    return i;
}

U16 T_NAV_nAddRouteEX(NAV_DATA_SPACE* pSpace, ROUTE* pRoute) {
    if (!pSpace) return T_NAV_nAddRoute(pRoute);
    return T_NAV_u16RouteAddEX(pSpace, pRoute);
}

BOOLEAN T_NAV_bDeleteRouteEX(NAV_DATA_SPACE* pSpace, U16 u16Index, BOOLEAN bOverridePointOfSale) {
    if (!pSpace) return T_NAV_bDeleteRoute(u16Index, bOverridePointOfSale);
    const Tables t = tablesOf(pSpace);
    if (u16Index >= t.u32Routes || !bSpaceRouteUsed(t.pRoute[u16Index])) return FALSE;
    memset(&t.pRoute[u16Index], 0, sizeof(ROUTE));
    return TRUE;
}

void T_NAV_vRouteStoreEX(NAV_DATA_SPACE* pSpace, U16 u16Index, const ROUTE* pRoute,
                         BOOLEAN bOverridePointOfSale) {
    if (!pSpace) {
        vLock();
        T_NAV_vRouteStore(u16Index, pRoute, bOverridePointOfSale);
        vUnlock();
        return;
    }
    const Tables t = tablesOf(pSpace);
    if (pRoute && u16Index < t.u32Routes) t.pRoute[u16Index] = *pRoute;
}

void T_NAV_vSaveRouteEX(NAV_DATA_SPACE* pSpace, U16 u16Index, const ROUTE* pRoute,
                        BOOLEAN bOverridePointOfSale) {
    if (!pSpace) {
        T_NAV_bSaveRoute(u16Index, pRoute, bOverridePointOfSale);
        return;
    }
    T_NAV_vRouteStoreEX(pSpace, u16Index, pRoute, bOverridePointOfSale);
}

TRACK_HEADER* T_NAV_pGetTrackHeaderEX(const NAV_DATA_SPACE* pSpace, U16 u16Slot) {
    if (!pSpace) return T_NAV_pGetTrackHeader(u16Slot);
    const Tables t = tablesOf(pSpace);
    return u16Slot < t.u32Tracks ? &t.pTrack[u16Slot] : nullptr;
}

U16 T_NAV_nAddTrackEX(NAV_DATA_SPACE* pSpace, TRACK* pTrack, U32 u32DateTime, const char* pcName,
                      BOOLEAN bOverridePointOfSale, U16 u16Slot) {
    if (!pSpace) return T_NAV_nAddTrack(pTrack, u32DateTime, pcName, bOverridePointOfSale);
    if (!pTrack) return NAV_NO_INDEX;
    Tables t = tablesOf(pSpace);
    bool full = t.u32Tracks != 0;
    for (U32 i = 0; i < t.u32Tracks && full; i++) full = t.pTrack[i].u16Count != 0;
    if (full) {
        vCollect(pSpace);
        t = tablesOf(pSpace);
    }
    if (u16Slot >= t.u32Tracks) return NAV_NO_INDEX;
    TRACK_HEADER& h = pTrack->sHeader;
    h.u32DateTime = u32DateTime;
    char number[8];
    snprintf(number, sizeof number, "%02d", u16Slot + 1);
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const char* src = pcName ? pcName : number;
    char name[NAV_TRACK_NAME_SIZE] = {};
    // A given name keeps room for its wide end; the number fits anyway.
    const U32 room = wide ? NAV_TRACK_NAME_SIZE - 2 : NAV_TRACK_NAME_SIZE - 1;
    if (wide && src[0] == 0) {
        for (U32 i = 0; i + 1 < room && (src[i] || src[i + 1]); i += 2) {
            name[i] = src[i];
            name[i + 1] = src[i + 1];
        }
    } else {
        memcpy(name, src, strnlen(src, room));
    }
    vWidenName(name, wide ? room : NAV_TRACK_NAME_SIZE);
    memcpy(h.sName, name, NAV_TRACK_NAME_SIZE);
    t.pTrack[u16Slot] = h;
    return u16Slot;
}

void T_NAV_vDeleteTrackEX(NAV_DATA_SPACE* pSpace, U16 u16Slot, BOOLEAN bOverridePointOfSale) {
    if (!pSpace) return T_NAV_vDeleteTrack(u16Slot, bOverridePointOfSale);
    const Tables t = tablesOf(pSpace);
    if (u16Slot < t.u32Tracks) memset(&t.pTrack[u16Slot], 0, sizeof(TRACK_HEADER));
}

BOOLEAN T_NAV_bGetTrackVisibilityEX(const NAV_DATA_SPACE* pSpace, U16 u16Slot) {
    if (!pSpace) return T_NAV_bGetTrackVisibility(u16Slot);
    return u16Slot < MAX_TRACKS;
}

// ---- The import buffer ---------------------------------------------------------------------

WAYPOINT* T_NAV_pGetWaypointFromMMC(U16 u16Slot) {
    return s_pWaypoint_MMC && u16Slot < MAX_WAYPOINTS ? &s_pWaypoint_MMC[u16Slot] : nullptr;
}

WAYPOINT* T_NAV_pGetWaypointDataSpaceOnMMC(void) {
    return s_pWaypoint_MMC;
}

namespace {

// The record into the slot at the fill index; the index, or none outside the buffer.
U16 u16AtFillIndex(const void* pRecord) {
    const S32 at = s_nMaxUsedWaypointIndex_MMC;
    if (!pRecord || !s_pWaypoint_MMC || at < 0 || at >= MAX_WAYPOINTS) return NAV_NO_INDEX;
    memcpy(&s_pWaypoint_MMC[at], pRecord, sizeof(WAYPOINT));
    return (U16)at;
}

}  // namespace

U16 T_NAV_nAddWaypointFromMMC(const WAYPOINT* pWaypoint, BOOLEAN) {
    return u16AtFillIndex(pWaypoint);
}

U16 T_NAV_u16WaypointAddFromMMC(const WAYPOINT* pWaypoint) {
    return u16AtFillIndex(pWaypoint);
}

U16 T_NAV_nAddGroupFromMMC(const GROUP_SLOT* pGroup, BOOLEAN) {
    return u16AtFillIndex(pGroup);
}

U16 T_NAV_u16GroupAddFromMMC(const GROUP_SLOT* pGroup) {
    return u16AtFillIndex(pGroup);
}

U16 T_NAV_nReplaceRootGroup(const GROUP_SLOT* pGroup) {
    if (!pGroup || !s_pWaypoint_MMC) return NAV_NO_INDEX;
    const U8 status = pGroup->body.u8Status;
    if (status != WPT_STATUS_GROUP_HEADER && status != WPT_STATUS_GROUP_BODY) return NAV_NO_INDEX;
    memcpy(&s_pWaypoint_MMC[0], pGroup, sizeof(WAYPOINT));
    if (s_nMaxUsedWaypointIndex_MMC < 1) s_nMaxUsedWaypointIndex_MMC = 1;
    return 0;
}

U16 T_NAV_u16ReplaceRootGroup(const GROUP_SLOT* pGroup) {
    return T_NAV_nReplaceRootGroup(pGroup);
}

ROUTE* T_NAV_pGetRouteFromMMC(U16 u16Index) {
    return s_pRoute_MMC && u16Index < MAX_ROUTES ? &s_pRoute_MMC[u16Index] : nullptr;
}

U16 T_NAV_u16FindAvailableRouteFromMMC(void) {
    for (U16 i = 0; s_pRoute_MMC && i < MAX_ROUTES; i++)
        if (!bSpaceRouteUsed(s_pRoute_MMC[i])) return i;
    return NAV_NO_INDEX;
}

void T_NAV_vSaveRouteFromMMC(U16 u16Index, const ROUTE* pRoute) {
    if (pRoute && s_pRoute_MMC && u16Index < MAX_ROUTES) s_pRoute_MMC[u16Index] = *pRoute;
}

TRACK_HEADER* T_NAV_pGetTrackHeaderFromMMC(U16 u16Slot) {
    return s_pTrackHeader_MMC && u16Slot < MAX_TRACKS ? &s_pTrackHeader_MMC[u16Slot] : nullptr;
}

U16 T_NAV_nAddTrackFromMMC(const TRACK* pTrack, U32 u32DateTime) {
    if (!pTrack || !s_pTrackHeader_MMC) return NAV_NO_INDEX;
    U16 found = NAV_NO_INDEX;
    vLock();
    for (U16 i = 0; i < MAX_TRACKS && found == NAV_NO_INDEX; i++) {
        if (s_pTrackHeader_MMC[i].u16Count != 0) continue;
        s_pTrackHeader_MMC[i] = pTrack->sHeader;
        s_pTrackHeader_MMC[i].u32DateTime = u32DateTime;
        found = i;
    }
    vUnlock();
    return found;
}

// ---- Received items ------------------------------------------------------------------------

namespace {

void vDropped(const NAV_DATA_STRUCTURE_HEADER& h, const char* pcWhy) {
    log_me("NAV - received item of type %u, index %u: %s; dropped", (unsigned)h.u8Type, (unsigned)h.u16Index,
           pcWhy);
}

}  // namespace

void T_NAV_vConvertAndSaveItem(U8* pItem) {
    if (!pItem) return;
    NAV_DATA_STRUCTURE_HEADER h;
    memcpy(&h, pItem, sizeof h);
    T_NAV_DATA_vBigEndianToHost(&h, pItem + sizeof h);
    memcpy(pItem, &h, sizeof h);
    vLock();
    switch (h.u8Type) {
        case NAV_FILE_WAYPOINT: {
            if (h.u16Index >= MAX_WAYPOINTS) {
                vDropped(h, "index beyond the table");
                break;
            }
            WAYPOINT w;
            T_NAV_DATA_nConvertRecord(nullptr, &w, pItem);
            s_Waypoint[h.u16Index] = w;
            if (s_nMaxUsedWaypointIndex < h.u16Index + 1) s_nMaxUsedWaypointIndex = h.u16Index + 1;
            T_NAV_NVRAM_vSaveWaypoint(&w, h.u16Index, TRUE);
            vUpdateHash(h.u16Index);
            break;
        }
        case NAV_FILE_ROUTE: {
            ROUTE r;
            T_NAV_DATA_nConvertRecord(nullptr, &r, pItem);
            if (h.u16Index >= MAX_ROUTES || r.nCount > MAX_ROUTE_POINTS) {
                vDropped(h, "index or count beyond the table");
                break;
            }
            s_Route[h.u16Index] = r;
            T_NAV_NVRAM_vSaveRoute(&r, h.u16Index, TRUE);
            s_RouteBackup[h.u16Index] = r;
            break;
        }
        case NAV_FILE_TRACK: {
            TRACK_HEADER th;
            memcpy(&th, pItem + sizeof h, sizeof th);
            if (h.u16Index >= MAX_TRACKS || th.u16Count > MAX_TRACK_DELTAS + 1 ||
                th.u16FirstDelta >= MAX_TRACK_DELTAS) {
                vDropped(h, "index or counts beyond the track");
                break;
            }
            TRACK* t = T_NAV_NVRAM_pLoadTrack(h.u16Index);
            T_NAV_DATA_nConvertRecord(nullptr, t, pItem);
            T_NAV_NVRAM_vSaveTrack(t, h.u16Index, TRUE);
            s_TrackHeader[h.u16Index] = t->sHeader;
            T_NAV_vSetTrackVisibility(h.u16Index, TRUE);
            T_NAV_NVRAM_vReleaseTrack();
            break;
        }
        default:
            break;
    }
    vUnlock();
}

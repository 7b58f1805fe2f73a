// Shared navigation data of networked units: the shared zone packed into one big-endian buffer
// with its CRC-32 (zlib's), a received zone stored, the zone replaced from a data space, and
// single-slot changes. What a peer sends is checked against the tables and the locked zone.

#include <string.h>
#include <zlib.h>

#include "navstore/t_nav_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "navstore/t_nav_twr_nav.h"

using namespace twr;

// Moves waypoints and routes between this unit's tables and a peer. Packing copies the records
// from index 0 up to the shared bounds, turns the copies big-endian and puts a header with their
// CRC-32 and counts in front; hashing runs the same conversion, so a hash can be compared with a
// packed header. Storing goes the other way: records become host order, enter the RAM tables and
// are then mirrored to flash. Packing and hashing share one pair of work areas, so they must not
// overlap. A deleted slot is handed to the current-route update before it is zeroed.
void T_NAV_vDeleteGpWpSlot(U16 u16Slot) {
    if (u16Slot >= MAX_WAYPOINTS) return;
    T_NAV_TWR_vNavUpdateCurrentRouteArray(u16Slot);
    memset(&s_Waypoint[u16Slot], 0, sizeof(WAYPOINT));
    T_NAV_NVRAM_vDeleteWaypoint(u16Slot, FALSE);
}

// ---- The shared zone as one buffer --------------------------------------------------------------

namespace {

// Header layout: bytes 0-3 CRC, 4-5 waypoint count, 6-7 route count, 8-11 zero. The records start
// at byte 12.
constexpr U32 kHead = 12;
WAYPOINT s_BigendianWaypoint[MAX_WAYPOINTS];
ROUTE s_BigendianRoute[MAX_ROUTES];

void vPut16(U8* p, U32 v) {
    p[0] = (U8)(v >> 8);
    p[1] = (U8)v;
}

U32 u32Get16(const U8* p) {
    return (U32)p[0] << 8 | p[1];
}

// The bound is an index, so the count is one more: 9 gives 10 slots, and -1, meaning no shared
// item, gives 0.
U32 u32Slots() {
    return s_nMaxShareWaypointIndex < 0 ? 0 : (U32)s_nMaxShareWaypointIndex + 1;
}

U32 u32Routes() {
    return s_nMaxShareRouteIndex < 0 ? 0 : (U32)s_nMaxShareRouteIndex + 1;
}

// The store's slots and routes from 0, converted to big-endian into the areas; their CRC-32.
U32 u32Convert(WAYPOINT* pSlots, U32 nSlots, ROUTE* pRoutes, U32 nRoutes) {
    // Keeps the copy loops inside both the store and the work areas, which are one table long.
    if (nSlots > MAX_WAYPOINTS) nSlots = MAX_WAYPOINTS;
    if (nRoutes > MAX_ROUTES) nRoutes = MAX_ROUTES;
    for (U32 i = 0; i < nSlots; i++) {
        // The copy is converted, not the store, because the live table must stay in host order.
        pSlots[i] = s_Waypoint[i];
        T_NAV_DATA_vGNDHostToBigEndian(NAV_FILE_WAYPOINT, reinterpret_cast<U8*>(&pSlots[i]));
    }
    for (U32 i = 0; i < nRoutes; i++) {
        pRoutes[i] = s_Route[i];
        T_NAV_DATA_vGNDHostToBigEndian(NAV_FILE_ROUTE, reinterpret_cast<U8*>(&pRoutes[i]));
    }
    // Chaining crc32 over slots and then routes gives the same value as one pass over both laid
    // end to end. The check of a received buffer relies on this order.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(pSlots), (uInt)(nSlots * sizeof(WAYPOINT)));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(pRoutes), (uInt)(nRoutes * sizeof(ROUTE)));
    return (U32)crc;
}

}  // namespace

U8* T_NAV_pGetGroupNavData(U8* pu8Buffer) {
    const U32 nSlots = u32Slots();
    const U32 nRoutes = u32Routes();
    // Also clears bytes 8-11, which nothing below fills.
    memset(pu8Buffer, 0, kHead);
    vPut16(pu8Buffer + 4, nSlots);
    vPut16(pu8Buffer + 6, nRoutes);
    auto* slots = reinterpret_cast<WAYPOINT*>(pu8Buffer + kHead);
    // Routes follow the last packed slot without padding, so their offset depends on the slot
    // count, not on the table size.
    auto* routes = reinterpret_cast<ROUTE*>(pu8Buffer + kHead + nSlots * sizeof(WAYPOINT));
    // The buffer has no alignment of its own: the records are built in the work areas.
    const U32 crc = u32Convert(s_BigendianWaypoint, nSlots, s_BigendianRoute, nRoutes);
    memcpy(slots, s_BigendianWaypoint, nSlots * sizeof(WAYPOINT));
    memcpy(routes, s_BigendianRoute, nRoutes * sizeof(ROUTE));
    // The CRC goes in last, high byte first. It covers the records only, not the counts.
    pu8Buffer[0] = (U8)(crc >> 24);
    pu8Buffer[1] = (U8)(crc >> 16);
    pu8Buffer[2] = (U8)(crc >> 8);
    pu8Buffer[3] = (U8)crc;
    // Returns one past the last byte written, so the caller gets the length by subtraction. With 3
    // slots and 1 route that is 12 + 3 * sizeof(WAYPOINT) + sizeof(ROUTE); the buffer must have
    // that much room.
    return pu8Buffer + kHead + nSlots * sizeof(WAYPOINT) + nRoutes * sizeof(ROUTE);
}

// Packs under the lock, so that the counts, the records and the CRC all describe one state of the
// tables.
U8* T_NAV_pBufferSendSyncedGroupNavDataBack(U8* pu8Buffer) {
    vLock();
    U8* end = T_NAV_pGetGroupNavData(pu8Buffer);
    vUnlock();
    return end;
}

U8* T_NAV_pBufferSendSyncedGroupNavDataToTandrel(U8* pu8Buffer) {
    return T_NAV_pBufferSendSyncedGroupNavDataBack(pu8Buffer);
}

// Gives the value that packing would put in the header for the same tables, and overwrites the
// work areas.
U32 T_NAV_u32HashAllSharedNavData(void) {
    return u32Convert(s_BigendianWaypoint, u32Slots(), s_BigendianRoute, u32Routes());
}

// Covers both full tables, so locked items and empty slots change this value too.
U32 T_NAV_u32HashAllNavData(void) {
    return u32Convert(s_BigendianWaypoint, MAX_WAYPOINTS, s_BigendianRoute, MAX_ROUTES);
}

// Takes the address of the records, not of the buffer: the 12 header bytes must lie directly
// before it. Null gives 0.
U32 T_NAV_u32HashAllSharedNavDataInBuffer(const U8* pu8Records) {
    if (!pu8Records) return 0;
    // The counts the buffer itself carries, 8 bytes before its records, bounded by the tables.
    U32 nSlots = u32Get16(pu8Records - kHead + 4);
    U32 nRoutes = u32Get16(pu8Records - kHead + 6);
    if (nSlots > MAX_WAYPOINTS) nSlots = MAX_WAYPOINTS;
    if (nRoutes > MAX_ROUTES) nRoutes = MAX_ROUTES;
    uLong crc = crc32(0L, Z_NULL, 0);
    // One pass is enough because routes follow slots directly in the buffer.
    crc = crc32(crc, pu8Records, (uInt)(nSlots * sizeof(WAYPOINT) + nRoutes * sizeof(ROUTE)));
    return (U32)crc;
}

// Replaces the shared zone with a peer's records, or returns FALSE with nothing changed. All
// checks run before the first write.
BOOLEAN T_NAV_vStoreAllSyncedGroupNavDataReceived(const U8* pu8Slots, U32 u32Slots, const U8* pu8Routes,
                                                  U32 u32Routes) {
    vLock();
    // A peer's zone may not reach into this unit's locked items.
    const U32 lockedSlot = s_nMinLockWaypointIndex < 0 ? 0 : (U32)s_nMinLockWaypointIndex;
    // An unset bound of -1 counts as 0, so then only an empty zone is accepted. With the lowest
    // locked slot at 2900, 2900 records fit in slots 0 to 2899 and 2901 are refused.
    const U32 lockedRoute = s_nMinLockRouteIndex < 0 ? 0 : (U32)s_nMinLockRouteIndex;
    if (u32Slots > lockedSlot || u32Routes > lockedRoute || (u32Slots && !pu8Slots) ||
        (u32Routes && !pu8Routes)) {
        vUnlock();
        return FALSE;
    }
    for (U32 i = 0; i < u32Slots; i++) {
        WAYPOINT w;
        // Copied by bytes because the peer's records may lie at any alignment.
        memcpy(&w, pu8Slots + i * sizeof(WAYPOINT), sizeof w);
        T_NAV_DATA_vGNDBigEndianToHost(3, NAV_FILE_WAYPOINT, reinterpret_cast<U8*>(&w));
        s_Waypoint[i] = w;
        if (w.u8Status == WPT_STATUS_FREE)
            T_NAV_NVRAM_vDeleteWaypoint((U16)i, FALSE);
        else
            T_NAV_NVRAM_vSaveWaypoint(&w, (U16)i, FALSE);
    }
    // Clears the tail of a longer former zone: with the old bound at 9 and 4 records received,
    // slots 4 to 9 go. The signed index lets a bound of -1 skip the loop.
    for (S32 i = (S32)u32Slots; i <= s_nMaxShareWaypointIndex; i++) {
        memset(&s_Waypoint[i], 0, sizeof(WAYPOINT));
        T_NAV_NVRAM_vDeleteWaypoint((U16)i, FALSE);
    }
    for (U32 i = 0; i < u32Routes; i++) {
        ROUTE r;
        memcpy(&r, pu8Routes + i * sizeof(ROUTE), sizeof r);
        T_NAV_DATA_vGNDBigEndianToHost(3, NAV_FILE_ROUTE, reinterpret_cast<U8*>(&r));
        // A count beyond the route's points would send every reader past them.
        if (r.nCount > MAX_ROUTE_POINTS) memset(&r, 0, sizeof r);
        s_Route[i] = r;
        // The backup follows the route, so a later restore cannot bring back the replaced one.
        s_RouteBackup[i] = r;
        // Only a route with neither points nor date is deleted from flash; a dated route without
        // points is still saved.
        if (r.nCount == 0 && r.u32DateTime == 0)
            T_NAV_NVRAM_vDeleteRoute((U16)i, FALSE);
        else
            T_NAV_NVRAM_vSaveRoute(&r, (U16)i, FALSE);
    }
    for (S32 i = (S32)u32Routes; i <= s_nMaxShareRouteIndex; i++) {
        memset(&s_Route[i], 0, sizeof(ROUTE));
        memset(&s_RouteBackup[i], 0, sizeof(ROUTE));
        T_NAV_NVRAM_vDeleteRoute((U16)i, FALSE);
    }
    vUnlock();
    return TRUE;
}

// Fills the shared zone from records already in host order, so nothing is converted here. It needs
// at least one waypoint, while routes are optional.
BOOLEAN T_NAV_bReplaceSharedNavDataSpace(const NAV_DATA_SPACE* pSpace) {
    if (!pSpace) return FALSE;
    vLock();
    const U32 nSlots = pSpace->u16WaypointCount;
    const U32 nRoutes = pSpace->pRoute ? pSpace->u16RouteCount : 0;
    // Strictly less than the locked bound, so a gap stays: with the lowest locked slot at 2900, at
    // most 2899 waypoints fit and slot 2899 is left between the zones.
    const bool fits = pSpace->pWaypoint && nSlots > 0 && nSlots <= MAX_WAYPOINTS &&
                      (S32)nSlots < s_nMinLockWaypointIndex && nRoutes <= MAX_ROUTES &&
                      (S32)nRoutes < s_nMinLockRouteIndex;
    if (!fits) {
        vUnlock();
        return FALSE;
    }
    for (U32 i = 0; i < nSlots; i++) {
        s_Waypoint[i] = pSpace->pWaypoint[i];
        if (s_Waypoint[i].u8Status != WPT_STATUS_FREE)
            T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[i], (U16)i, FALSE);
    }
    s_nMaxShareWaypointIndex = (S32)nSlots - 1;
    if (nRoutes > 0) {
        for (U32 i = 0; i < nRoutes; i++) {
            ROUTE r = pSpace->pRoute[i];
            // A zeroed route also has no date, so the test below keeps it out of flash.
            if (r.nCount > MAX_ROUTE_POINTS) memset(&r, 0, sizeof r);
            s_Route[i] = r;
            if (r.u32DateTime != 0) {
                T_NAV_NVRAM_vSaveRoute(&r, (U16)i, FALSE);
                s_RouteBackup[i] = r;
            }
        }
        s_nMaxShareRouteIndex = (S16)(nRoutes - 1);
    } else {
        s_nMaxShareRouteIndex = 0;
    }
    vUnlock();
    return TRUE;
}

// The record comes in big-endian and is converted in place in the table; flash then gets the
// host-order form.
void T_NAV_vSaveGpWpSlot(U16 u16Slot, const U8* pu8Record) {
    if (u16Slot >= MAX_WAYPOINTS || !pu8Record) return;
    memcpy(&s_Waypoint[u16Slot], pu8Record, sizeof(WAYPOINT));
    T_NAV_DATA_vGNDBigEndianToHost(3, NAV_FILE_WAYPOINT, reinterpret_cast<U8*>(&s_Waypoint[u16Slot]));
    T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[u16Slot], u16Slot, FALSE);
}

// Despite its type, pRoute holds big-endian data. It is converted in a local copy, so a refused
// route leaves table, backup and flash as they were.
void T_NAV_vSaveRouteSlot(U16 u16Index, const ROUTE* pRoute) {
    if (u16Index >= MAX_ROUTES || !pRoute) return;
    ROUTE r;
    memcpy(&r, pRoute, sizeof r);
    T_NAV_DATA_vGNDBigEndianToHost(3, NAV_FILE_ROUTE, reinterpret_cast<U8*>(&r));
    // The count can be judged only after conversion, when its bytes are in host order.
    if (r.nCount > MAX_ROUTE_POINTS) return;
    s_Route[u16Index] = r;
    s_RouteBackup[u16Index] = r;
    T_NAV_NVRAM_vSaveRoute(&r, u16Index, FALSE);
}

// Route, backup and flash file go together, so none of them can bring the route back.
void T_NAV_vDeleteRouteSlot(U16 u16Index) {
    if (u16Index >= MAX_ROUTES) return;
    memset(&s_Route[u16Index], 0, sizeof(ROUTE));
    memset(&s_RouteBackup[u16Index], 0, sizeof(ROUTE));
    T_NAV_NVRAM_vDeleteRoute(u16Index, FALSE);
}

/*
 * Converts saved waypoint, route and track records between the big-endian layout of files and host
 * memory, and lifts older versions to version 3. The swaps address fields by offset and exchange
 * bytes unconditionally, so each must run exactly once per conversion; counts are needed in host
 * order, which is why some take a direction. Reading goes header first, then
 * T_NAV_DATA_pvReadItem, which swaps the header along with the data; T_NAV_DATA_nConvertRecord
 * expects host order already. Per-slot version flags gathered at start-up decide which waypoints
 * are saved again.
 */
#include "navstore/t_nav_data.h"

#include <stdlib.h>
#include <string.h>

#include "base/u_wstring.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"

namespace {

U16 u16Swap(U16 v) {
    return (U16)(v << 8 | v >> 8);
}

U32 u32Swap(U32 v) {
    return v << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24;
}

// Goes through memcpy because p points into a byte buffer and need not be aligned for a U16.
void vSwap16(U8* p) {
    U16 v;
    memcpy(&v, p, 2);
    v = u16Swap(v);
    memcpy(p, &v, 2);
}

void vSwap32(U8* p) {
    U32 v;
    memcpy(&v, p, 4);
    v = u32Swap(v);
    memcpy(p, &v, 4);
}

U16 u16At(const U8* p) {
    U16 v;
    memcpy(&v, p, 2);
    return v;
}

U32 u32At(const U8* p) {
    U32 v;
    memcpy(&v, p, 4);
    return v;
}

// A waypoint-table slot; its status byte (never swapped) decides the layout.
void vSlotToHost(U8* p) {
    // The low six bits select the layout; the upper two are masked off so that bits set there do
    // not change the choice.
    switch (p[0] & 0x3F) {
        case WPT_STATUS_FREE:
            return;
        case WPT_STATUS_GROUP_HEADER:
            vSwap16(p + offsetof(GROUP_HEADER, u16Depth));
            vSwap32(p + offsetof(GROUP_HEADER, u32DateTime));
            // Treats everything from u16ParentIndex up to sName as 16-bit fields, so a field of
            // another width may not go between them.
            for (size_t o = offsetof(GROUP_HEADER, u16ParentIndex); o < offsetof(GROUP_HEADER, sName); o += 2)
                vSwap16(p + o);
            return;
        case WPT_STATUS_GROUP_BODY:
            for (size_t o = offsetof(GROUP_BODY, u16NextIndex); o < sizeof(GROUP_BODY); o += 2)
                vSwap16(p + o);
            return;
        default:
            vSwap16(p + offsetof(WAYPOINT, u16Depth));
            vSwap32(p + offsetof(WAYPOINT, u32DateTime));
            vSwap32(p + offsetof(WAYPOINT, pt));
            vSwap32(p + offsetof(WAYPOINT, pt) + 4);
    }
}

// Swaps a route's word 0, date-time and the points below its count (at most `points`); the count
// is read in host order, before or after the swap.
void vRouteSwap(U8* p, U32 points, size_t pointsAt, bool toHost) {
    // Has to be read before vSwap32 below changes it. Going to host on a little-endian machine, a
    // count of 5 reads as 0x05000000 and swaps to 5; the other way it is usable as it stands.
    U32 word0 = u32At(p);
    if (toHost) word0 = u32Swap(word0);
    vSwap32(p);
    vSwap32(p + 4);
    U32 n = word0 & 0x3FFFFFFF;
    if (n > points) n = points;
    for (U32 i = 0; i < n; i++) vSwap16(p + pointsAt + 2 * i);
}

void vTrackV3Swap(U8* p, bool toHost) {
    U32 n = toHost ? u16Swap(u16At(p)) : u16At(p);
    vSwap16(p);
    vSwap16(p + 2);
    for (size_t o = offsetof(TRACK_HEADER, u32DateTime); o < offsetof(TRACK_HEADER, sName); o += 4)
        vSwap32(p + o);
    if (n > MAX_TRACK_DELTAS) n = MAX_TRACK_DELTAS;
    for (U32 i = 0; i < n; i++)
        for (U32 k = 0; k < 3; k++) vSwap16(p + offsetof(TRACK, aDelta) + 6 * i + 2 * k);
}

// The older point-pair tracks: count, first delta, date-time, first and last point, pairs.
void vTrackPairsSwap(U8* p, U32 ring, bool toHost) {
    U32 n = toHost ? u16Swap(u16At(p)) : u16At(p);
    vSwap16(p);
    vSwap16(p + 2);
    // Five 32-bit words fill bytes 4 to 23; pairs of 4 bytes follow at 24, so 3 pairs mean 6 swaps
    // up to byte 35.
    for (size_t o = 4; o < 24; o += 4) vSwap32(p + o);
    if (n > ring) n = ring;
    for (U32 i = 0; i < 2 * n; i++) vSwap16(p + 24 + 2 * i);
}

// The status byte is never swapped, so a slot converts the same both ways.
void vSlotSwap(U8* p, bool) {
    vSlotToHost(p);
}

// Serves both old formats, which differ in ring size. It unrolls the ring into a list that starts
// at index 0, with a zero third value, and rebuilds the bounding box by walking the deltas. ring
// may not exceed MAX_TRACK_DELTAS, or the writes to aDelta would run past its end.
template <typename OLD>
void vConvertPairTrack(const OLD* pOld, TRACK_V3* pNew, U32 ring) {
    // Count clamped to what the old ring can describe; the old first delta is taken modulo the
    // ring and the entries past the converted ones are zeroed, so no stale bytes come along.
    U32 count = pOld->u16Count;
    if (count > ring + 1) count = ring + 1;
    const U32 n = count < ring ? count : ring;
    pNew->sHeader.u16Count = (U16)count;
    pNew->sHeader.u16FirstDelta = 0;
    pNew->sHeader.u32DateTime = pOld->u32DateTime;
    pNew->sHeader.ptFirst = pOld->ptFirst;
    pNew->sHeader.ptLast = pOld->ptLast;
    memcpy(pNew->sHeader.sName, pOld->sName, NAV_TRACK_NAME_SIZE);
    pNew->sHeader.ptLowerLeft = pNew->sHeader.ptUpperRight = pOld->ptFirst;
    POINT pos = pOld->ptFirst;
    // In a ring of 1999 a first delta of 1998 gives the order 1998, 0, 1 and so on.
    const U32 first = pOld->u16FirstDelta % ring;
    for (U32 i = 0; i < n; i++) {
        const TRACK_DELTA_PAIR& d = pOld->aDelta[(first + i) % ring];
        pNew->aDelta[i] = {d.x, d.y, 0};
        // Added in 64 bits so that a position near the S32 limits cannot overflow before it is
        // corrected.
        S64 x = (S64)pos.x + d.x, y = (S64)pos.y + d.y;
        // x wraps round by the full width, twice 20038300: 20038400 becomes -20038200. y has no
        // wrap and is held at its limit.
        if (x > 20038300) x -= 40076600;
        if (x < -20038300) x += 40076600;
        if (y > 15433198) y = 15433198;
        if (y < -15433198) y = -15433198;
        pos = {(S32)x, (S32)y};
        POINT& ll = pNew->sHeader.ptLowerLeft;
        POINT& ur = pNew->sHeader.ptUpperRight;
        if (pos.x < ll.x) ll.x = pos.x;
        if (pos.y < ll.y) ll.y = pos.y;
        if (pos.x > ur.x) ur.x = pos.x;
        if (pos.y > ur.y) ur.y = pos.y;
    }
    memset(&pNew->aDelta[n], 0, sizeof(TRACK_DELTA_DEPTH_TRIPLE) * (MAX_TRACK_DELTAS - n));
    pNew->u16Reserved = 0;
}

// Holds a version 2 track between reading and conversion. It is one shared buffer, so two such
// reads may not overlap.
TRACK_V2 s_TrackV2;

}  // namespace

U16 U_ACCESSORY_vExtractBigendianU16(U8* pu8Buffer) {
    return (U16)(pu8Buffer[0] << 8 | pu8Buffer[1]);
}

U32 U_ACCESSORY_vExtractBigendianU32(U8* pu8Buffer) {
    return (U32)pu8Buffer[0] << 24 | (U32)pu8Buffer[1] << 16 | (U32)pu8Buffer[2] << 8 | pu8Buffer[3];
}

void U_ACCESSORY_vReverseGroupWaypoint(WAYPOINT* pWaypointDest) {
    U8* p = (U8*)pWaypointDest;
    vSwap16(p + offsetof(WAYPOINT, u16Depth));
    vSwap32(p + offsetof(WAYPOINT, u32DateTime));
    vSwap32(p + offsetof(WAYPOINT, pt));
    vSwap32(p + offsetof(WAYPOINT, pt) + 4);
}

void U_ACCESSORY_vReverseGroupHeader(GROUP_HEADER* pGroupDest) {
    U8* p = (U8*)pGroupDest;
    vSwap16(p + offsetof(GROUP_HEADER, u16Depth));
    vSwap32(p + offsetof(GROUP_HEADER, u32DateTime));
    for (size_t o = offsetof(GROUP_HEADER, u16ParentIndex); o < offsetof(GROUP_HEADER, sName); o += 2)
        vSwap16(p + o);
}

void U_ACCESSORY_vReverseGroupBody(GROUP_BODY* pGroupDest) {
    U8* p = (U8*)pGroupDest;
    for (size_t o = offsetof(GROUP_BODY, u16NextIndex); o < sizeof(GROUP_BODY); o += 2) vSwap16(p + o);
}

void T_NAV_DATA_vHostToBigEndian(U8* pSource) {
    NAV_DATA_STRUCTURE_HEADER h;
    memcpy(&h, pSource, sizeof h);
    U8* data = pSource + sizeof h;
    h.u16Size = u16Swap(h.u16Size);
    h.u16Index = u16Swap(h.u16Index);
    memcpy(pSource, &h, sizeof h);
    T_NAV_DATA_vGNDHostToBigEndian(h.u8Type, data);
}

void T_NAV_DATA_vBigEndianToHost(NAV_DATA_STRUCTURE_HEADER* pHeader, U8* pSource) {
    pHeader->u16Size = u16Swap(pHeader->u16Size);
    pHeader->u16Index = u16Swap(pHeader->u16Index);
    const U8 type = pHeader->u8Type, version = pHeader->u8Version;
    // A version above 3 or an unknown type is marked by type 0, and the data stays unswapped.
    if (version > 3) {
        pHeader->u8Type = 0;
    } else if (type == 2) {
        vSlotSwap(pSource, true);
    } else if (type == 3) {
        if (version == 3)
            vRouteSwap(pSource, MAX_ROUTE_POINTS, offsetof(ROUTE, anWaypoint), true);
        else
            vRouteSwap(pSource, 20, offsetof(ROUTE_V1, anWaypoint), true);
    } else if (type == 1) {
        if (version == 3)
            vTrackV3Swap(pSource, true);
        else
            vTrackPairsSwap(pSource, version == 2 ? 1999 : 699, true);
    } else {
        pHeader->u8Type = 0;
    }
}

// Data types and two waypoint status values share one switch, so the status values must stay
// different from 1, 2 and 3. Other types are left untouched.
void T_NAV_DATA_vGNDHostToBigEndian(U8 DataType, U8* pSource) {
    switch (DataType) {
        case 1:
            vTrackV3Swap(pSource, false);
            break;
        case 2:
            vSlotSwap(pSource, false);
            break;
        case 3:
            vRouteSwap(pSource, MAX_ROUTE_POINTS, offsetof(ROUTE, anWaypoint), false);
            break;
        case WPT_STATUS_GROUP_HEADER:
            U_ACCESSORY_vReverseGroupHeader((GROUP_HEADER*)pSource);
            break;
        case WPT_STATUS_GROUP_BODY:
            U_ACCESSORY_vReverseGroupBody((GROUP_BODY*)pSource);
            break;
        default:
            break;
    }
}

// Types 1 and 3 need the direction, because their count lies in the swapped bytes. The others swap
// the same way in both directions and are passed on.
void T_NAV_DATA_vGNDBigEndianToHost(U8, U8 dataType, U8* pSource) {
    switch (dataType) {
        case 1:
            vTrackV3Swap(pSource, true);
            break;
        case 3:
            vRouteSwap(pSource, MAX_ROUTE_POINTS, offsetof(ROUTE, anWaypoint), true);
            break;
        default:
            T_NAV_DATA_vGNDHostToBigEndian(dataType, pSource);
    }
}

void vConvertV2ToV3Track(const TRACK_V2* pOldTrack, TRACK_V3* pNewTrack) {
    vConvertPairTrack(pOldTrack, pNewTrack, 1999);
}

void vConvertV1ToV3Track(const TRACK_V1* pOldTrack, TRACK_V3* pNewTrack) {
    vConvertPairTrack(pOldTrack, pNewTrack, 699);
}

// Takes a header and data already in host order and writes a version 3 record. Returns the full
// size for waypoints and routes. Tracks give 0, which T_NAV_DATA_pvReadItem reads as a record that
// fills the file; an unknown type also gives 0, gets version 0 and leaves pDestData untouched.
int T_NAV_DATA_nConvertRecord(void* pDestHeader, void* pDestData, const U8* pSource) {
    NAV_DATA_STRUCTURE_HEADER h;
    memcpy(&h, pSource, sizeof h);
    const U8* data = pSource + sizeof h;
    int size = 0;
    U8 version = 3;
    if (h.u8Type == 2) {
        memcpy(pDestData, data, sizeof(WAYPOINT));
        size = sizeof h + sizeof(WAYPOINT);
    } else if (h.u8Type == 3 && h.u8Version >= 3) {
        memcpy(pDestData, data, sizeof(ROUTE));
        size = sizeof h + sizeof(ROUTE);
    } else if (h.u8Type == 3) {
        // The hide and not-shared bits come with the record, not from what the slot held.
        ROUTE_V1 old;
        memcpy(&old, data, sizeof old);
        ROUTE r;
        memset(&r, 0, sizeof r);
        r.nCount = old.nCount > 20 ? 20 : old.nCount;
        r.bHide = old.bHide;
        r.bRtNotShared = old.bRtNotShared;
        r.u32DateTime = old.u32DateTime;
        memcpy(r.sName, old.sName, sizeof r.sName);
        memcpy(r.anWaypoint, old.anWaypoint, sizeof old.anWaypoint);
        memcpy(pDestData, &r, sizeof r);
        size = sizeof h + sizeof(ROUTE);
    } else if (h.u8Type == 1 && h.u8Version >= 3) {
        memcpy(pDestData, data, sizeof(TRACK));
    } else if (h.u8Type == 1 && h.u8Version == 2) {
        TRACK_V2 old;
        memcpy(&old, data, sizeof old);
        vConvertV2ToV3Track(&old, (TRACK_V3*)pDestData);
    } else if (h.u8Type == 1) {
        TRACK_V1 old;
        memcpy(&old, data, sizeof old);
        vConvertV1ToV3Track(&old, (TRACK_V3*)pDestData);
    } else {
        version = 0;
    }
    if (pDestHeader) {
        NAV_DATA_STRUCTURE_HEADER out = h;
        out.u8Version = version;
        out.u16Size = (U16)size;
        memcpy(pDestHeader, &out, sizeof out);
    }
    return size;
}

// The caller frees the result. The header stays in file order, as T_NAV_DATA_pvReadItem expects.
NAV_DATA_STRUCTURE_HEADER* T_NAV_DATA_pheaderReadHeader(FILE* pFile) {
    auto* h = (NAV_DATA_STRUCTURE_HEADER*)malloc(sizeof(NAV_DATA_STRUCTURE_HEADER));
    if (!h) return nullptr;
    if (!pFile || fread(h, sizeof *h, 1, pFile) != 1) {
        free(h);
        return nullptr;
    }
    return h;
}

// Expects the file to stand just behind the header. On success the header is in host order and the
// caller frees the block.
void* T_NAV_DATA_pvReadItem(FILE* pFile, NAV_DATA_STRUCTURE_HEADER* pHeader) {
    if (!pFile || !pHeader) return nullptr;
    // Swapped into a local only: the header itself is swapped later, by
    // T_NAV_DATA_vBigEndianToHost, and doing it twice would undo it.
    const U32 size = u16Swap(pHeader->u16Size);
    long length;
    if (size == 0) {
        const U32 file = FS_GetFileSize(pFile);
        if (file < sizeof *pHeader) return nullptr;
        length = (long)file - (long)sizeof *pHeader;
    } else {
        length = (long)size - (long)sizeof *pHeader;
    }
    // A header that claims more than the file holds is not followed: nothing is read for it.
    const long at = ftell(pFile);
    const U32 fileSize = FS_GetFileSize(pFile);
    // A size smaller than the header gives a negative length, which passes here but matches none
    // of the record sizes below.
    if (at < 0 || fileSize == 0xFFFFFFFF || length > (long)fileSize - at) return nullptr;
    const U32 k = (U32)pHeader->u8Version << 8 | pHeader->u8Type;
    if (length == (long)sizeof(TRACK_V2) && k == 0x0201) {
        if (fread(&s_TrackV2, sizeof s_TrackV2, 1, pFile) != 1) return nullptr;
        T_NAV_DATA_vBigEndianToHost(pHeader, (U8*)&s_TrackV2);
        auto* t = (TRACK*)malloc(sizeof(TRACK));
        if (!t) return nullptr;
        vConvertV2ToV3Track(&s_TrackV2, t);
        pHeader->u8Version = 3;
        pHeader->u16Size = 0;
        return t;
    }
    // Each accepted version and type must come with its exact length, so a record of another size
    // is refused before anything is allocated.
    const bool fits = (size == 0 && length == (long)sizeof(TRACK) && k == 0x0301) ||
                      (length == (long)sizeof(WAYPOINT) && (k == 0x0302 || k == 0x0202)) ||
                      (length == (long)sizeof(ROUTE) && k == 0x0303) ||
                      (length == (long)sizeof(WENDLE_V1) && k == 0x0104);
    if (!fits) return nullptr;
    void* block = malloc((size_t)length);
    if (!block) return nullptr;
    if (fread(block, (size_t)length, 1, pFile) != 1) {
        free(block);
        return nullptr;
    }
    T_NAV_DATA_vBigEndianToHost(pHeader, (U8*)block);
    if (k == 0x0202) {
        pHeader->u8Version = 3;
        auto* w = (WAYPOINT*)block;
        // Applies to version 2 only: icon 31 with a name starting in TK becomes 71, and other
        // names keep 31.
        if (w->u8Icon == 31 && w->sName[0] == 'T' && w->sName[1] == 'K') w->u8Icon = 71;
    }
    return block;
}

void T_NAV_DATA_vTrackHeaderToHost(TRACK_HEADER* pHeader) {
    U8* p = reinterpret_cast<U8*>(pHeader);
    vSwap16(p);
    vSwap16(p + 2);
    for (size_t o = offsetof(TRACK_HEADER, u32DateTime); o < offsetof(TRACK_HEADER, sName); o += 4)
        vSwap32(p + o);
}

// Numbers must match exactly, names only as T_NAV_vNameText renders them, so raw name bytes may
// differ.
BOOLEAN T_NAV_DATA_bTrackHeaderCompare(const TRACK_HEADER* pA, const TRACK_HEADER* pB) {
    auto same = [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; };
    if (!same(pA->ptFirst, pB->ptFirst) || !same(pA->ptLast, pB->ptLast) ||
        !same(pA->ptLowerLeft, pB->ptLowerLeft) || !same(pA->ptUpperRight, pB->ptUpperRight) ||
        pA->u16Count != pB->u16Count || pA->u16FirstDelta != pB->u16FirstDelta ||
        pA->u32DateTime != pB->u32DateTime)
        return FALSE;
    char a[NAV_TRACK_NAME_SIZE + 2], b[NAV_TRACK_NAME_SIZE + 2];
    T_NAV_vNameText(a, pA->sName, NAV_TRACK_NAME_SIZE);
    T_NAV_vNameText(b, pB->sName, NAV_TRACK_NAME_SIZE);
    return U_WSTRING_s32w_strncmp(a, b, NAV_TRACK_NAME_SIZE) == 0;
}

// Compares headers alone; the deltas are not read.
BOOLEAN T_NAV_DATA_bTrackCompareEX(const TRACK* pTrack1, const TRACK* pTrack2) {
    return T_NAV_DATA_bTrackHeaderCompare(&pTrack1->sHeader, &pTrack2->sHeader);
}

namespace {
// The highest file version seen per slot during the start-up scan; only then allocated.
U8* s_u8RewriteWaypointFlags = nullptr;
}  // namespace

// Only notes the version; the waypoint is not touched. The highest one wins, so a slot seen as 2
// and then 3 ends at 3.
void T_NAV_DATA_vFixBadTallekIcon(U16 u16Index, U8 u8Version, WAYPOINT*) {
    if (u16Index >= MAX_WAYPOINTS) return;
    if (!s_u8RewriteWaypointFlags) s_u8RewriteWaypointFlags = static_cast<U8*>(calloc(MAX_WAYPOINTS, 1));
    if (!s_u8RewriteWaypointFlags) return;
    if (s_u8RewriteWaypointFlags[u16Index] < u8Version) s_u8RewriteWaypointFlags[u16Index] = u8Version;
}

void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints) {
    if (!s_u8RewriteWaypointFlags) return;
    for (U16 i = 0; pWaypoints && i < MAX_WAYPOINTS; i++) {
        const U8 flag = s_u8RewriteWaypointFlags[i];
        const U8 status = pWaypoints[i].u8Status;
        // 0 means that no version was noted for the slot and 3 that it is current, so neither is
        // saved. Free and temporary slots are skipped too.
        if (flag != 0 && flag != 3 && status != WPT_STATUS_FREE && status != WPT_STATUS_TEMPORARY)
            T_NAV_NVRAM_vSaveWaypoint(&pWaypoints[i], i, TRUE);
    }
    // Runs even for a null pWaypoints. Clearing the pointer makes a second call do nothing and
    // lets a later scan start afresh.
    free(s_u8RewriteWaypointFlags);
    s_u8RewriteWaypointFlags = nullptr;
}

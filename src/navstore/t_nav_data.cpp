#include "navstore/t_nav_data.h"

#include <string.h>

#include "base/u_wstring.h"
#include "navstore/t_nav_twr.h"

namespace {

U16 u16Swap(U16 v) {
    return (U16)(v << 8 | v >> 8);
}

U32 u32Swap(U32 v) {
    return v << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24;
}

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
    switch (p[0] & 0x3F) {
        case WPT_STATUS_FREE:
            return;
        case WPT_STATUS_GROUP_HEADER:
            vSwap16(p + offsetof(GROUP_HEADER, u16Depth));
            vSwap32(p + offsetof(GROUP_HEADER, u32DateTime));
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

void vRouteToHost(U8* p) {
    vSwap32(p);
    vSwap32(p + offsetof(ROUTE, u32DateTime));
    U32 n = u32At(p) & 0x3FFFFFFF;
    if (n > MAX_ROUTE_POINTS) n = MAX_ROUTE_POINTS;
    for (U32 i = 0; i < n; i++) vSwap16(p + offsetof(ROUTE, anWaypoint) + 2 * i);
}

void vTrackToHost(U8* p) {
    vSwap16(p);
    vSwap16(p + 2);
    for (size_t o = offsetof(TRACK_HEADER, u32DateTime); o < offsetof(TRACK_HEADER, sName); o += 4)
        vSwap32(p + o);
    U32 n = u16At(p);
    if (n > MAX_TRACK_DELTAS) n = MAX_TRACK_DELTAS;
    for (U32 i = 0; i < n; i++)
        for (U32 k = 0; k < 3; k++) vSwap16(p + offsetof(TRACK, aDelta) + 6 * i + 2 * k);
}

}  // namespace

void T_NAV_DATA_vBigEndianToHost(NAV_DATA_STRUCTURE_HEADER* pHeader, U8* pSource) {
    pHeader->u16Size = u16Swap(pHeader->u16Size);
    pHeader->u16Index = u16Swap(pHeader->u16Index);
    const U8 type = pHeader->u8Type, version = pHeader->u8Version;
    if (type == 2 && version <= 3)
        vSlotToHost(pSource);
    else if (type == 3 && version == 3)
        vRouteToHost(pSource);
    else if (type == 1 && version == 3)
        vTrackToHost(pSource);
    else
        pHeader->u8Type = 0;
}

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
    } else if (h.u8Type == 1 && h.u8Version >= 3) {
        memcpy(pDestData, data, sizeof(TRACK));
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

BOOLEAN T_NAV_DATA_bTrackCompareEX(const TRACK* pTrack1, const TRACK* pTrack2) {
    return T_NAV_DATA_bTrackHeaderCompare(&pTrack1->sHeader, &pTrack2->sHeader);
}

void T_NAV_DATA_vFixBadTallekIcon(U16, U8, WAYPOINT*) {}

void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT*) {}

// Track point store: a first point and a ring of 16-bit offsets with gap markers.

#include "base/gp_navig.h"
#include "base/u_nav.h"

namespace {

constexpr S32 kRing = MAX_TRACK_DELTAS;
constexpr U16 kFull = MAX_TRACK_DELTAS + 1;
constexpr S64 kMaxOffset = 32767;

// Within one circle this is the single add or subtract of the store's rule; values further out
// (never made by the maths, but possible in a damaged record) come back into the plane as well.
S32 s32WrapX(S64 x) {
    while (x > NV_MAX_X) x -= NV_FULL_CIRCLE_X;
    while (x < -NV_MAX_X) x += NV_FULL_CIRCLE_X;
    return (S32)x;
}

S32 s32LimitY(S64 y) {
    if (y > NV_MAX_Y_INVERSE) return NV_MAX_Y_INVERSE;
    if (y < -NV_MAX_Y_INVERSE) return -NV_MAX_Y_INVERSE;
    return (S32)y;
}

POINT ptMove(POINT pt, S64 dx, S64 dy) {
    return POINT{s32WrapX((S64)pt.x + dx), s32LimitY((S64)pt.y + dy)};
}

U32 u32Slot(const TRACK_HEADER& h, U32 k) {
    return ((U32)h.u16FirstDelta + k) % kRing;
}

bool bIsMarkerStart(const TRACK_DELTA_DEPTH_TRIPLE& d) {
    return d.x == 0x7FFF && d.y == 0x7FFF;
}

bool bIsMarkerEnd(const TRACK_DELTA_DEPTH_TRIPLE& d) {
    return d.x == (S16)0x8000 && d.y == (S16)0x8000;
}

// Ring slots k and k + 1 (counted from the oldest offset) hold a gap marker.
bool bMarkerAt(const TRACK* pTrack, U32 k) {
    return bIsMarkerStart(pTrack->aDelta[u32Slot(pTrack->sHeader, k)]) &&
           bIsMarkerEnd(pTrack->aDelta[u32Slot(pTrack->sHeader, k + 1)]);
}

void vDropOldestPoint(TRACK* pTrack) {
    TRACK_HEADER& h = pTrack->sHeader;
    U32 step = bMarkerAt(pTrack, 0) ? 3 : 1;
    const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[u32Slot(h, step - 1)];
    h.ptFirst = ptMove(h.ptFirst, d.x, d.y);
    h.u16FirstDelta = (U16)u32Slot(h, step);
    h.u16Count = (U16)(h.u16Count - step);
}

void vWriteEntry(TRACK* pTrack, S16 x, S16 y, U16 u16Depth) {
    TRACK_HEADER& h = pTrack->sHeader;
    pTrack->aDelta[u32Slot(h, (U32)h.u16Count - 1)] = TRACK_DELTA_DEPTH_TRIPLE{x, y, u16Depth};
    h.u16Count++;
}

void vWiden(TRACK_HEADER& h, POINT pt) {
    if (pt.x < h.ptLowerLeft.x) h.ptLowerLeft.x = pt.x;
    if (pt.y < h.ptLowerLeft.y) h.ptLowerLeft.y = pt.y;
    if (pt.x > h.ptUpperRight.x) h.ptUpperRight.x = pt.x;
    if (pt.y > h.ptUpperRight.y) h.ptUpperRight.y = pt.y;
}

// x of ptNew taken the shorter way round from ptLast.
S64 s64NearX(S64 x, S64 lastX) {
    S64 dx = x - lastX;
    if (dx > NV_MAX_X) return x - NV_FULL_CIRCLE_X;
    if (dx < -NV_MAX_X) return x + NV_FULL_CIRCLE_X;
    return x;
}

bool bBit15Differs(U16 a, U16 b) {
    return ((a ^ b) & 0x8000) != 0;
}

}  // namespace

void U_NAV_vClearTrack(TRACK_HEADER* pTrackHeader) {
    pTrackHeader->u16Count = 0;
    pTrackHeader->u16FirstDelta = 0;
}

void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint) {
    TRACK_HEADER& h = pTrack->sHeader;
    if (h.u16Count == 0) {
        h.ptFirst = h.ptLast = h.ptLowerLeft = h.ptUpperRight = ptNew;
        h.u16Count = 1;
        return;
    }
    // A point off the plane would make the halving below chase it for ever; on the plane this
    // changes nothing the scan reports.
    ptNew = POINT{s32WrapX(ptNew.x), s32LimitY(ptNew.y)};

    S64 x = s64NearX(ptNew.x, h.ptLast.x);
    while (x - h.ptLast.x > kMaxOffset || h.ptLast.x - x > kMaxOffset ||
           (S64)ptNew.y - h.ptLast.y > kMaxOffset || (S64)h.ptLast.y - ptNew.y > kMaxOffset) {
        POINT ptMid{s32WrapX((x + h.ptLast.x) / 2), s32LimitY(((S64)ptNew.y + h.ptLast.y) / 2)};
        U_NAV_vAddTrackPoint(pTrack, ptMid, u16Depth, bGapPoint);
        x = s64NearX(ptNew.x, h.ptLast.x);
    }

    if (bGapPoint) {
        while (h.u16Count > kFull - 3) vDropOldestPoint(pTrack);
        vWriteEntry(pTrack, 0x7FFF, 0x7FFF, 0);
        vWriteEntry(pTrack, (S16)0x8000, (S16)0x8000, 0);
    } else {
        while (h.u16Count >= kFull) vDropOldestPoint(pTrack);
    }
    vWriteEntry(pTrack, (S16)(x - h.ptLast.x), (S16)(ptNew.y - h.ptLast.y), u16Depth);

    h.ptLast = ptNew;
    vWiden(h, h.ptLast);
}

TRACKPOINT_TYPE U_NAV_eScanTrack(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt, U16* pu16Depth) {
    const TRACK_HEADER& h = pTrack->sHeader;
    U16 i = *pu16Iterator;
    if (i >= h.u16Count) {
        (*pu16Iterator)++;
        return TRACKPOINT_INVALID;
    }
    if (i == 0) {
        *ppt = h.ptFirst;
        *pu16Depth = 0;
        *pu16Iterator = 1;
        return TRACKPOINT_NORMAL;
    }
    U32 k = (U32)i - 1;
    TRACKPOINT_TYPE eType = TRACKPOINT_NORMAL;
    // A marker with nothing after it is left as it stands.
    if ((U32)i + 2 < h.u16Count && bMarkerAt(pTrack, k)) {
        k += 2;
        i = (U16)(i + 2);
        eType = TRACKPOINT_GAP;
    }
    const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[u32Slot(h, k)];
    *ppt = ptMove(*ppt, d.x, d.y);
    *pu16Depth = d.u16Depth;
    *pu16Iterator = (U16)(i + 1);
    return eType;
}

U32 U_NAV_u32ScanTrackRun(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt, POINT* aptOut,
                          TRACKPOINT_TYPE* aeType, U32 u32Max) {
    const TRACK_HEADER& h = pTrack->sHeader;
    const U32 count = h.u16Count;
    U32 i = *pu16Iterator, n = 0;
    if (n < u32Max && i == 0 && count > 0) {
        *ppt = h.ptFirst;
        aptOut[n] = *ppt;
        aeType[n++] = TRACKPOINT_NORMAL;
        i = 1;
    }
    if (i >= count || n >= u32Max) {
        *pu16Iterator = (U16)i;
        return n;
    }
    // The ring slot follows the iterator; stepping it saves a division a point.
    U32 slot = u32Slot(h, i - 1);
    const auto next = [](U32 s) { return s + 1 == (U32)kRing ? 0 : s + 1; };
    POINT pt = *ppt;
    while (n < u32Max && i < count) {
        TRACKPOINT_TYPE eType = TRACKPOINT_NORMAL;
        if (i + 2 < count && bIsMarkerStart(pTrack->aDelta[slot]) &&
            bIsMarkerEnd(pTrack->aDelta[next(slot)])) {
            slot = next(next(slot));
            i += 2;
            eType = TRACKPOINT_GAP;
        }
        const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[slot];
        pt = ptMove(pt, d.x, d.y);
        aptOut[n] = pt;
        aeType[n++] = eType;
        i++;
        slot = next(slot);
    }
    *ppt = pt;
    *pu16Iterator = (U16)i;
    return n;
}

BOOLEAN U_NAV_bRemoveTrackPoint(TRACK* pTrack, POINT ptRemove) {
    TRACK_HEADER& h = pTrack->sHeader;
    if (h.u16Count == 0) return FALSE;
    if (h.u16Count == 1) {
        if (h.ptLast.x != ptRemove.x || h.ptLast.y != ptRemove.y) return FALSE;
        h.u16Count = 0;
        return TRUE;
    }

    // Entry j (1 .. count - 1) is ring slot j - 1; marker pairs are stepped over, never taken
    // as offsets.
    POINT ptWalker = h.ptLast;
    for (S32 j = (S32)h.u16Count - 1; j >= 1; j--) {
        if (j >= 2 && bMarkerAt(pTrack, (U32)j - 2)) {
            j--;
            continue;
        }
        const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[u32Slot(h, (U32)j - 1)];
        S64 dx = (S64)ptRemove.x - ptWalker.x;
        if (dx > NV_MAX_X) dx -= NV_FULL_CIRCLE_X;
        if (dx < -NV_MAX_X) dx += NV_FULL_CIRCLE_X;
        U16 u = (U16)dx;
        U16 v = (U16)((S64)ptRemove.y - ptWalker.y);
        bool bX = u == 0 || bBit15Differs(u, (U16)(u + (U16)d.x));
        bool bY = v == 0 || bBit15Differs(v, (U16)(v + (U16)d.y));
        POINT ptStart = ptMove(ptWalker, -(S64)d.x, -(S64)d.y);
        if (bX && bY) {
            // The marker of a cut-off piece goes with it: a marker at the end joins nothing.
            S32 nCount = j;
            if (j >= 3 && bMarkerAt(pTrack, (U32)j - 3)) nCount = j - 2;
            h.u16Count = (U16)nCount;
            h.ptLast = ptStart;
            h.ptLowerLeft = h.ptUpperRight = h.ptFirst;
            U16 it = 0, u16Depth;
            POINT pt;
            while (U_NAV_eScanTrack(pTrack, &it, &pt, &u16Depth) != TRACKPOINT_INVALID) vWiden(h, pt);
            return TRUE;
        }
        ptWalker = ptStart;
    }
    if (h.ptFirst.x == ptRemove.x && h.ptFirst.y == ptRemove.y) {
        h.u16Count = 0;
        return TRUE;
    }
    return FALSE;
}

BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex) {
    const TRACK_HEADER& h = pTrack->sHeader;
    U16 last = (U16)(h.u16FirstDelta + h.u16Count - 2);
    if (last == 0xFFFF || nDeltaIndex >= kRing) return FALSE;
    return bIsMarkerStart(pTrack->aDelta[nDeltaIndex]) && (U32)nDeltaIndex + 1 < last &&
           bIsMarkerEnd(pTrack->aDelta[((U32)nDeltaIndex + 1) % kRing]);
}

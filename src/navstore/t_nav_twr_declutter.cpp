// Waypoint declutter tables (label room and icon collisions per chart pane) and the hash table
// of the waypoint slots.

#include <algorithm>
#include <vector>

#include "base/u_crc16.h"
#include "base/u_nav.h"
#include "graphics/g_icon.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "navstore/t_nav_twr_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

using namespace twr;

namespace {

constexpr S32 kDefaultZoom = 17;
constexpr U32 kClipNumerator = 0x32000000;

BOOLEAN s_bIsFlashHashCorrect = FALSE;

// What one zoom level means for the pair test: the scale factor f = 2^(32 - zoom) (pixels per
// 2^20 Mercator metres), the clip distance D in metres and the collision box in pixels.
struct Scale {
    U32 f;
    S64 D;
    S64 boxW, boxH;
};

Scale scaleOf(S32 s32Zoom) {
    if (s32Zoom < 1 || s32Zoom > 32) {
        log_me("NAV - declutter zoom %d outside 1-32; clamped", (int)s32Zoom);
        s32Zoom = s32Zoom < 1 ? 1 : 32;
    }
    Scale s;
    s.f = 1u << (32 - s32Zoom);
    s.D = kClipNumerator / s.f;
    const ICON* icon = T_NAV_TWR_pNavWaypointIcon();
    s.boxW = icon ? (S64)(U32)(1.5 * G_ICON_u32GetWidth(icon)) : 0;
    s.boxH = icon ? (S64)(U32)(1.5 * G_ICON_u32GetHeight(icon)) : 0;
    return s;
}

S32 s32ZoomOf(FOURCHARID key) {
    S32 zoom = kDefaultZoom;
    H_DATABASE_bFetchS32(key, &zoom);
    return zoom;
}

bool bCounts(const WAYPOINT& w) {
    return w.u8Status != WPT_STATUS_FREE && w.u8Status != WPT_STATUS_GROUP_HEADER &&
           w.u8Status != WPT_STATUS_GROUP_BODY && w.u32DateTime != 0;
}

S64 s64Abs(S64 v) {
    return v < 0 ? -v : v;
}

// One pair: s the source, j the neighbour, (dx, dy) from s to j.
inline void vPair(const Scale& sc, S32* T, U32 s, U32 j, S64 dx, S64 dy) {
    if (dx <= -sc.D || dx >= sc.D || dy <= -sc.D || dy >= sc.D) return;
    POINT px = {(S32)dx, (S32)dy};
    const POINT centre = {0, 0};
    U_NAV_vConvertMMToPixelNoRotation(&px, &centre, (S32)sc.f);
    const bool bBand = s64Abs(px.y) < sc.boxH;
    if (bBand && s64Abs(px.x) < sc.boxW) T[j] = T[s] = DCLTR_OVERLAP;
    if (!bBand) return;
    if (dx >= 0 && dx < T[s]) T[s] = (S32)dx;
    if (dx <= 0 && -dx < T[j]) T[j] = (S32)-dx;
}

S32 s32Pixel(const Scale& sc, S64 d) {
    POINT p = {(S32)d, 0};
    const POINT centre = {0, 0};
    U_NAV_vConvertMMToPixelNoRotation(&p, &centre, (S32)sc.f);
    return p.x;
}

// The offsets d in (-D, D) whose pixel distance is below box: the conversion only grows with its
// input, so they form one interval [lo, hi] (empty when lo > hi), found on the conversion itself.
struct Span {
    S64 lo, hi;
};

Span spanOf(const Scale& sc, S64 box) {
    const S64 first = -(sc.D - 1), last = sc.D - 1;
    Span s = {1, 0};
    if (s32Pixel(sc, last) <= -box || s32Pixel(sc, first) >= box) return s;
    S64 a = first, b = last;  // smallest d with pixel > -box
    while (a < b) {
        const S64 m = a + (b - a) / 2;
        if (s32Pixel(sc, m) > -box)
            b = m;
        else
            a = m + 1;
    }
    s.lo = a;
    a = first, b = last;  // largest d with pixel < box
    while (a < b) {
        const S64 m = b - (b - a) / 2;
        if (s32Pixel(sc, m) < box)
            a = m;
        else
            b = m - 1;
    }
    s.hi = a;
    return s;
}

// Every pair once, as the pairwise update does it with the lower slot as the source. Pairs
// outside each other's label band change nothing, so only pairs whose y offsets could lie in
// the band are looked at: the waypoints are taken in order of y.
void vFullRecompute(S32* T, FOURCHARID zoomKey) {
    for (U32 i = 0; i < MAX_WAYPOINTS; i++) T[i] = DCLTR_FREE;
    const Scale sc = scaleOf(s32ZoomOf(zoomKey));
    if (sc.D == 0) return;
    const Span band = spanOf(sc, sc.boxH), icon = spanOf(sc, sc.boxW);
    if (band.lo > band.hi) return;
    struct Entry {
        U32 slot;
        S32 x, y;
    };
    std::vector<Entry> list;
    list.reserve((size_t)s_nMaxUsedWaypointIndex);
    for (S32 i = 0; i < s_nMaxUsedWaypointIndex && i < MAX_WAYPOINTS; i++)
        if (bCounts(s_Waypoint[i])) list.push_back({(U32)i, s_Waypoint[i].pt.x, s_Waypoint[i].pt.y});
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.y < b.y; });
    const S64 window = band.hi > -band.lo ? band.hi : -band.lo;
    const size_t n = list.size();
    for (size_t a = 0; a < n; a++) {
        for (size_t b = a + 1; b < n && (S64)list[b].y - list[a].y <= window; b++) {
            const bool aFirst = list[a].slot < list[b].slot;
            const Entry& s = aFirst ? list[a] : list[b];
            const Entry& j = aFirst ? list[b] : list[a];
            const S64 dy = (S64)j.y - s.y;
            if (dy < band.lo || dy > band.hi) continue;
            const S64 dx = s32WrapDx((S64)j.x - s.x);
            if (dx <= -sc.D || dx >= sc.D) continue;
            if (dx >= icon.lo && dx <= icon.hi) T[j.slot] = T[s.slot] = DCLTR_OVERLAP;
            if (dx >= 0 && dx < T[s.slot]) T[s.slot] = (S32)dx;
            if (dx <= 0 && -dx < T[j.slot]) T[j.slot] = (S32)-dx;
        }
    }
}

void vRecompute(DCLTR_TABLE eTable) {
    if (eTable == DCLTR_TABLE_RIGHT || eTable == DCLTR_TABLE_BOTH)
        vFullRecompute(s_bDeclutterWaypoints, FCC("SNCS"));
    if (eTable == DCLTR_TABLE_LEFT || eTable == DCLTR_TABLE_BOTH)
        vFullRecompute(s_bDeclutterWaypointsLeft, FCC("SNCL"));
}

}  // namespace

namespace twr {

void vDeclutterSlot(U16 slot) {
    // A waypoint the full recompute leaves out changes nothing here either.
    if (slot >= MAX_WAYPOINTS || !bCounts(s_Waypoint[slot])) return;
    T_NAV_TWR_vSetDeclutterFlag(slot, 0, s32ZoomOf(FCC("SNCS")), s_bDeclutterWaypoints);
    T_NAV_TWR_vSetDeclutterFlag(slot, 0, s32ZoomOf(FCC("SNCL")), s_bDeclutterWaypointsLeft);
}

void vDeclutterAllUnlessHeld() {
    if (!s_bMultiWaypointAddDelete && !s_bTemporarilyDisableDeclutterScan) vRecompute(DCLTR_TABLE_BOTH);
}

}  // namespace twr

void T_NAV_TWR_vSetDeclutterFlag(U16 u16Source, U16 u16Compare, S32 s32Zoom, S32* ps32Table) {
    if (u16Source >= MAX_WAYPOINTS || !ps32Table) return;
    const Scale sc = scaleOf(s32Zoom);
    if (sc.D == 0) return;
    const WAYPOINT& s = s_Waypoint[u16Source];
    for (S32 j = u16Compare; j < s_nMaxUsedWaypointIndex && j < MAX_WAYPOINTS; j++) {
        if (j == u16Source || !bCounts(s_Waypoint[j])) continue;
        const WAYPOINT& w = s_Waypoint[j];
        vPair(sc, ps32Table, u16Source, (U32)j, s32WrapDx((S64)w.pt.x - s.pt.x), (S64)w.pt.y - s.pt.y);
    }
}

void T_NAV_TWR_vDeclutterWaypointsAdd(U16 u16Slot) {
    vDeclutterSlot(u16Slot);
}

void T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE eTable) {
    // The chart task calls this from its own mail loop: the tables and the hold flag are the
    // store's, read under its lock.
    vLock();
    if (!s_bTemporarilyDisableDeclutterScan) vRecompute(eTable);
    vUnlock();
}

void T_NAV_TWR_vInitialScan(void) {
    vLock();
    if (!s_bTemporarilyDisableDeclutterScan) vRecompute(DCLTR_TABLE_BOTH);
    vUnlock();
}

S32* T_NAV_TWR_pGetDeclutterWaypointTable(BOOLEAN bLeftPane) {
    return bLeftPane ? s_bDeclutterWaypointsLeft : s_bDeclutterWaypoints;
}

void T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(S32 s32Disable) {
    vLock();
    s_bTemporarilyDisableDeclutterScan = s32Disable;
    vUnlock();
}

U16 T_NAV_TWR_u16HashWaypoint(const WAYPOINT* pWaypoint) {
    U16 crc = 0;
    U_CRC16_vCrc16(&crc, reinterpret_cast<const U8*>(pWaypoint), sizeof(WAYPOINT), TRUE);
    return crc;
}

void T_NAV_vUpdateWaypointHashTableItem(U16 u16Slot) {
    if (u16Slot >= MAX_WAYPOINTS) return;
    const U8 status = u8Status(u16Slot);
    const bool hashed =
        status != WPT_STATUS_FREE && status != WPT_STATUS_GROUP_HEADER && status != WPT_STATUS_GROUP_BODY;
    s_WaypointHashTable[u16Slot] = hashed ? T_NAV_TWR_u16HashWaypoint(&s_Waypoint[u16Slot]) : 0;
}

void T_NAV_TWR_vHashWaypoints(void) {
    s_nMaxUsedWaypointIndex = 0;
    vLock();
    S32 highest = 0;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        T_NAV_vUpdateWaypointHashTableItem(i);
        const U8 status = u8Status(i);
        if (status != WPT_STATUS_FREE && status != WPT_STATUS_GROUP_HEADER && status != WPT_STATUS_GROUP_BODY)
            highest = i;
    }
    s_nMaxUsedWaypointIndex = highest + 1;
    vUnlock();
}

U16* T_NAV_TWR_pu16GetWaypointsHash(void) {
    return s_WaypointHashTable;
}

BOOLEAN T_NAV_TWR_bIsFlashHashCorrect(void) {
    return s_bIsFlashHashCorrect;
}

void T_NAV_TWR_vSetFlashHashCorrectFlag(BOOLEAN bCorrect) {
    s_bIsFlashHashCorrect = bCorrect;
}

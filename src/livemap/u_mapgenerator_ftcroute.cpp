// Follow-the-contour routes: a traced chain becomes an offset, smoothed and thinned working route
// (joined behind the other chain for an open contour), of which the result record shows 60
// positions and a highlight line; extension walks the working route from the point nearest a
// position, and the source-cell search maps a route point back to its contour cell.

#include <math.h>

#include <algorithm>

#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_ftc.h"
#include "livemap/u_mapgenerator_internal.h"
#include "runtime/l_log.h"

namespace ftc_route {

// Turns the chains left by a trace into a route and publishes parts of it. Both builders copy the
// chosen chain into the working list dIndX and dIndY, shift and thin it, publish its first
// positions and use the T list for the highlight line. Extension, nearest-point search and minimum
// depth then read the working list as the last builder left it, so a builder must have run before
// them. The segment builder also keeps a chain index for each route point, which the way back to a
// contour cell depends on.
constexpr S32 kPublished = 60;
constexpr S32 kHighlightThinned = 1024;

struct ChainRef {
    const S32 *x, *y;
    S32 n;
};

ChainRef chainOf(S32 side) {
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    if (side == 1) return {f.s32IndX_A, f.s32IndY_A, f.s32Ind_A_Index};
    return {f.s32IndX_B, f.s32IndY_B, f.s32Ind_B_Index};
}

// The offset's decision in whole metres and the loop-removal window.
struct OffsetPlan {
    bool apply;
    S32 window;
};
// Whole metres decide whether to shift, so 0.9 does not, but the shift itself uses the full value.
// For 300 cells, 10.7 m gives a window of max(100, 40) = 100; 60 m gives 240, cut to half the
// chain, 150.
OffsetPlan plan(double dOffsetm, S32 n) {
    const double m = fabs(trunc(dOffsetm));
    const double r = std::min(std::max((double)(n / 3), 4 * m), (double)(n / 2));
    OffsetPlan p{m >= 1, (S32)r};
    log_me("[%d]%s: FTC, s32MaxDeLoopRange: %d\n", __LINE__, __func__, (int)p.window);
    return p;
}

// Deeper (or harder) ground lies right of chain A and left of chain B.
double signedOffset(S32 side, double dOffsetm) {
    // Chain B runs the other way, so an offset of 5 becomes -5 there and both chains move to the
    // same side of the contour.
    if (side == 1) return dOffsetm;
    return MapGenerator_FTCData.s32FTCDirection != 0 ? -dOffsetm : dOffsetm;
}

void copyChain(const ChainRef& c, double* x, double* y) {
    for (S32 k = 0; k < c.n; k++) x[k] = c.x[k], y[k] = c.y[k];
}

void publish(S32 side, const double* x, const double* y, S32 count, bool reversed) {
    QZShmFTCResult_Struct& q = QZShmFTCResult;
    double* lat = side == 1 ? q.dLatA : q.dLatB;
    double* lon = side == 1 ? q.dLonA : q.dLonB;
    for (S32 k = 0; k < count; k++) {
        const S32 at = reversed ? count - 1 - k : k;
        MAPGENERATOR_vFTCCellToPosition(x[k], y[k], &lat[at], &lon[at]);
    }
    // The record shows one side at a time; the other side's count is set to 0 so that its old
    // positions are not taken as current.
    q.s32FTCPointsA = side == 1 ? count : 0;
    q.s32FTCPointsB = side == 1 ? 0 : count;
}

// The highlight line from the cells already in T: thinned until it fits the record.
void highlight() {
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    QZShmFTCResult_Struct& q = QZShmFTCResult;
    const S32 before = f.s32Ind_T_Index;
    // T is thinned in place, so a later pass starts from the list the earlier one left. The
    // tolerance goes 0.5, 1, 2, 4 to get down to 1024 points, then doubles up to 64 to reach 120.
    double e = 0.5;
    U_MAPGENERATOR_vDecimateRoute(f.dIndX_T, f.dIndY_T, &f.s32Ind_T_Index, 25, e);
    for (double next : {1.0, 2.0, 4.0}) {
        if (f.s32Ind_T_Index <= kHighlightThinned) break;
        e = next;
        U_MAPGENERATOR_vDecimateRoute(f.dIndX_T, f.dIndY_T, &f.s32Ind_T_Index, 25, e);
    }
    if (f.s32Ind_T_Index > kHighlightThinned) f.s32Ind_T_Index = kHighlightThinned;
    log_me("[%d]%s: FTC HL data, s32Data0: %d, s32DataD: %d, dXTEMax: %f\n", __LINE__, __func__, (int)before,
           (int)f.s32Ind_T_Index, e);
    // The record holds 120 positions: a coarser line first, then its beginning.
    while (f.s32Ind_T_Index > FTC_RESULT_POSITIONS && e < 64) {
        e *= 2;
        U_MAPGENERATOR_vDecimateRoute(f.dIndX_T, f.dIndY_T, &f.s32Ind_T_Index, 25, e);
    }
    const S32 n = std::min(f.s32Ind_T_Index, FTC_RESULT_POSITIONS);
    for (S32 k = 0; k < n; k++)
        MAPGENERATOR_vFTCCellToPosition(f.dIndX_T[k], f.dIndY_T[k], &q.dLatHL[k], &q.dLonHL[k]);
    q.s32FTCPointsHL = n;
}

// Both builders' first steps: the chosen chain into D, offset and thinned.
OffsetPlan prepare(S32 side, double dOffsetm, bool seg) {
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    QZShmFTCResult_Struct& q = QZShmFTCResult;
    q.s32FTCStatus = QZ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT;
    // Only the segment builder keeps the index list in step with D.
    f.s32Ind_D_Index = 0;
    f.s32IndIndex_Index = 0;
    const ChainRef c = chainOf(side);
    copyChain(c, f.dIndX, f.dIndY);
    f.s32Ind_D_Index = c.n;
    if (seg) {
        // Before thinning, point k comes from cell k; the Ext functions below receive this list so
        // that it stays parallel to the points.
        for (S32 k = 0; k < c.n; k++) f.s32IndIndex[k] = k;
        f.s32IndIndex_Index = c.n;
    }
    const OffsetPlan p = plan(dOffsetm, c.n);
    const double off = signedOffset(side, dOffsetm);
    // The order matters: smoothing fills the headings that the offset needs, and loops are removed
    // last because shifting a bend inward can make the line cross itself. Chains of 10 cells or
    // fewer stay on the contour and are recorded as having no offset.
    if (c.n > 10 && p.apply) {
        U_MAPGENERATOR_vSmoothAndGetHeading(f.dIndX, f.dIndY, f.dHeading, f.s32Ind_D_Index);
        U_MAPGENERATOR_vOffsetRoute(f.dIndX, f.dIndY, f.dHeading, f.s32Ind_D_Index, off);
        if (seg) {
            U_MAPGENERATOR_vRemoveLoopsExt(f.dIndX, f.dIndY, f.s32IndIndex, &f.s32Ind_D_Index, p.window);
            log_me("[%d]%s: OffsetRoute %f\n", __LINE__, __func__, off);
        } else {
            U_MAPGENERATOR_vRemoveLoops(f.dIndX, f.dIndY, &f.s32Ind_D_Index, p.window);
        }
        q.bFTCRouteHasOffset = TRUE;
        q.dFTCRouteOffsetm = off;
    } else {
        q.bFTCRouteHasOffset = FALSE;
        q.dFTCRouteOffsetm = 0;
    }
    if (seg) {
        U_MAPGENERATOR_vDecimateRouteExt(f.dIndX, f.dIndY, f.s32IndIndex, &f.s32Ind_D_Index, 8, 1);
        // Set after the last thinning, because bGetOriginalPoint accepts the index list while both
        // counts are equal.
        f.s32IndIndex_Index = f.s32Ind_D_Index;
    } else {
        U_MAPGENERATOR_vDecimateRoute(f.dIndX, f.dIndY, &f.s32Ind_D_Index, 8, 1);
    }
    return p;
}

// The working-route point nearest a position, over the first n points.
S32 nearest(double dLat, double dLong, S32 n, double* pX, double* pY, double* pDist) {
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    const double X =
        507 + (dLong - f.dFTCRefLong) * MAPGENERATOR_METRES_PER_DEGREE * cos(f.dFTCRefLat * M_PI / 180.0);
    const double Y = 507 + (f.dFTCRefLat - dLat) * MAPGENERATOR_METRES_PER_DEGREE;
    S32 best = 0;
    double bestD = INFINITY;
    for (S32 i = 0; i < n; i++) {
        const double d = hypot(f.dIndX[i] - X, f.dIndY[i] - Y);
        // The strict comparison keeps the lower index on a tie. With no points, or a position that
        // is not a number, the result is index 0 with an infinite distance, so callers must test
        // for an empty route themselves.
        if (d < bestD) bestD = d, best = i;
    }
    *pX = X, *pY = Y, *pDist = bestD;
    return best;
}

}  // namespace ftc_route

BOOLEAN U_MAPGENERATOR_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange) {
    using namespace ftc_route;
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    // An offset change keeps the side of the last build and ignores s32Section. A stored side
    // other than 1 is handled as chain B.
    if (!bOffsetChange) f.s32FTCSideSelected = s32Section;
    const S32 side = f.s32FTCSideSelected == 1 ? 1 : 2;
    const OffsetPlan p = prepare(side, dOffsetm, false);
    S32 start = 0, count;
    if (f.bFTCIsLoop) {
        count = (f.s32Ind_D_Index + 1) / 2;
    } else {
        const S32 other = side == 1 ? 2 : 1;
        const ChainRef c = chainOf(other);
        copyChain(c, f.dIndX_T, f.dIndY_T);
        f.s32Ind_T_Index = c.n;
        if (c.n > 10 && p.apply) {
            U_MAPGENERATOR_vSmoothAndGetHeading(f.dIndX_T, f.dIndY_T, f.dHeading, f.s32Ind_T_Index);
            U_MAPGENERATOR_vOffsetRoute(f.dIndX_T, f.dIndY_T, f.dHeading, f.s32Ind_T_Index,
                                        signedOffset(other, dOffsetm));
            U_MAPGENERATOR_vRemoveLoops(f.dIndX_T, f.dIndY_T, &f.s32Ind_T_Index, p.window);
        }
        U_MAPGENERATOR_vDecimateRoute(f.dIndX_T, f.dIndY_T, &f.s32Ind_T_Index, 8, 1);
        const S32 t = f.s32Ind_T_Index, d = f.s32Ind_D_Index;
        // Moved from the back, since the ranges may overlap and a forward copy would overwrite
        // points still to be moved. With t = 3 and d = 5, points 0 to 4 go to 3 to 7, and T's
        // points 2, 1, 0 fill the front. The route then runs from the other chain's far end
        // through the hit cell.
        for (S32 k = d - 1; k >= 0; k--) f.dIndX[k + t] = f.dIndX[k], f.dIndY[k + t] = f.dIndY[k];
        for (S32 k = 0; k < t; k++) f.dIndX[k] = f.dIndX_T[t - 1 - k], f.dIndY[k] = f.dIndY_T[t - 1 - k];
        f.s32Ind_D_Index = t + d;
        log_me("[%d%s: FTC, merge processed arrays, total: %d, inserted points: %d\n", __LINE__, __func__,
               (int)f.s32Ind_D_Index, (int)t);
        // Publishing begins at the hit cell, after the inserted points, and covers the chosen
        // side.
        start = t;
        count = d;
    }
    count = std::min(count, kPublished);
    log_me("[%d]%s: s32FTCSideSelected %d\n", __LINE__, __func__, (int)f.s32FTCSideSelected);
    publish(side, f.dIndX + start, f.dIndY + start, count, false);
    // The highlight follows the traced cells and not the shifted route, so an offset change leaves
    // it as it is. It reuses T, which the joining above no longer needs.
    if (!bOffsetChange) {
        S32 n = 0;
        auto put = [&](const ChainRef& c, bool reversed) {
            for (S32 k = 0; k < c.n; k++) {
                const S32 i = reversed ? c.n - 1 - k : k;
                f.dIndX_T[n] = c.x[i], f.dIndY_T[n] = c.y[i], n++;
            }
        };
        if (!f.bFTCIsLoop) put(chainOf(side == 1 ? 2 : 1), true);
        put(chainOf(side), false);
        f.s32Ind_T_Index = n;
        highlight();
    }
    log_me("[%d]%s: side: %d\n", __LINE__, __func__, (int)s32Section);
    return TRUE;
}

BOOLEAN U_MAPGENERATOR_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm) {
    using namespace ftc_route;
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    f.s32FTCSideSelected = s32Section;
    const S32 side = s32Section == 1 ? 1 : 2;
    prepare(side, dOffsetm, true);
    const S32 d = f.s32Ind_D_Index;
    const S32 count = std::min(f.bFTCIsLoop ? (d + 1) / 2 : d, kPublished);
    log_me("[%d]%s: s32FTCSideSelected %d\n", __LINE__, __func__, (int)f.s32FTCSideSelected);
    publish(side, f.dIndX, f.dIndY, count, s32Direction < 0);
    // The contour the published segment covers; all of it when the whole route is published.
    const ChainRef c = chainOf(side);
    // The index at count belongs to the first point not published, so the highlight stops before
    // its cell. With 60 of 90 points published and an index of 480 at point 60, cells 0 to 479 are
    // shown.
    const S32 end = count < d ? std::min(std::max(f.s32IndIndex[count], 0), c.n) : c.n;
    for (S32 k = 0; k < end; k++) f.dIndX_T[k] = c.x[k], f.dIndY_T[k] = c.y[k];
    f.s32Ind_T_Index = end;
    highlight();
    log_me("[%d]%s: side: %d\n", __LINE__, __func__, (int)s32Section);
    return TRUE;
}

BOOLEAN U_MAPGENERATOR_bGetFtcMinimumDepth(double* pdMinDepth) {
    using namespace ftc_route;
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    *pdMinDepth = 0;
    S32 least = 9999999;
    bool any = false;
    MAPGENERATOR_GridLock lock;
    S16(*d)[QZSHMGRID_SIZE] = U_MAPGENERATOR_ps16CurrentDepth();
    for (S32 i = 0; i < f.s32Ind_D_Index; i++) {
        const double fx = f.dIndX[i] + 0.5, fy = f.dIndY[i] + 0.5;
        // The added half rounds to the nearest cell, and the negated test also drops a coordinate
        // that is not a number. Depth is read at the thinned points, not between them; a least
        // value of 200 gives 2.5 m.
        if (!(fx >= 1 && fx < 1023 && fy >= 1 && fy < 1023)) continue;
        const S16 v = d[(S32)fx][(S32)fy];
        if (v >= 1 && v < least) least = v, any = true;
    }
    if (!any) return FALSE;
    *pdMinDepth = least * 0.0125;
    return TRUE;
}

S32 U_MAPGENERATOR_s32FindOriginalIndex(double dLat, double dLong) {
    using namespace ftc_route;
    const S32 n = MapGenerator_FTCData.s32Ind_D_Index;
    if (n < 1) return -1;
    if (n < 2) return 0;
    double x, y, dist;
    return nearest(dLat, dLong, n, &x, &y, &dist);
}

BOOLEAN U_MAPGENERATOR_bExtendFTCContour(double dLat, double dLong, S32 s32Direction) {
    using namespace ftc_route;
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    QZShmFTCResult_Struct& q = QZShmFTCResult;
    const S32 side = f.s32FTCSideSelected;
    // The direction is meant along chain A. A side 2 route is stored along chain B, so there a
    // positive direction walks toward lower indices.
    const bool back = (side == 1 && s32Direction < 0) || (side == 2 && s32Direction > 0);
    if (back) log_me("[%d]%s: reverse!\n", __LINE__, __func__);
    q.s32FTCStatus = QZ_FOLLOW_CONTOUR_EXTEND_CONTOUR_RESULT;
    const S32 n = f.s32Ind_D_Index;
    double x, y, dist;
    const S32 i = nearest(dLat, dLong, n, &x, &y, &dist);
    log_me("[%d]%s: index X: %f, Y: %f, dDistMin: %f, s32IndMin: %d\n", __LINE__, __func__, x, y, dist,
           (int)i);
    const bool atEnd = n < 1 || (!f.bFTCIsLoop && (back ? i == 0 : i == n - 1));
    // An open route has ends, a loop has none. Running out is not a failure: the caller gets TRUE
    // and zero points on both sides.
    if (atEnd) {
        q.s32FTCPointsA = q.s32FTCPointsB = 0;
        log_me("[%d]%s: no data left\n", __LINE__, __func__);
        return TRUE;
    }
    S32 at[kPublished];
    S32 c = 0;
    if (!f.bFTCIsLoop) {
        if (!back)
            for (S32 k = i; k < n && c < kPublished; k++) at[c++] = k;
        else
            for (S32 k = i; k >= std::max(i - 59, 0); k--) at[c++] = k;
    } else {
        // A loop is extended by half a round at most. With n = 81 and i = 70 the total is 41:
        // forward, points 70 to 80 give 11, and the second lap adds points 1 to 30.
        const S32 total = std::min((n + 1) / 2, kPublished);
        if (!back) {
            for (S32 k = i; k < n && c < total; k++) at[c++] = k;
            if (c < total)
                log_me("[%d]%s: second lap, s32Data: %d, s32Data2: %d\n", __LINE__, __func__, (int)c,
                       (int)(total - c));
            // Point 0 and the last point both stand for the hit cell.
            for (S32 k = 1; c < total && k < n; k++) at[c++] = k;
        } else {
            for (S32 k = i; k >= 0 && c < total; k--) at[c++] = k;
            if (c < total)
                log_me("[%d]%s: second lap, s32Data: %d, s32Data2: %d\n", __LINE__, __func__, (int)c,
                       (int)(total - c));
            // Backward the lap resumes at n - 2, as point 0 was just taken and the last point
            // repeats it.
            for (S32 k = n - 2; c < total && k >= 0; k--) at[c++] = k;
        }
    }
    double* lat = side == 1 ? q.dLatA : q.dLatB;
    double* lon = side == 1 ? q.dLonA : q.dLonB;
    for (S32 k = 0; k < c; k++)
        MAPGENERATOR_vFTCCellToPosition(f.dIndX[at[k]], f.dIndY[at[k]], &lat[k], &lon[k]);
    q.s32FTCPointsA = side == 1 ? c : 0;
    q.s32FTCPointsB = side == 1 ? 0 : c;
    return TRUE;
}

BOOLEAN U_MAPGENERATOR_bGetOriginalPoint(double dNewPointLat, double dNewPointLon, double* dOriginalPointLat,
                                         double* dOriginalPointLong) {
    using namespace ftc_route;
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    const S32 side = f.s32FTCSideSelected;
    if (side != 1 && side != 2) return FALSE;
    // Only a segment route keeps the chain index of its points; an empty chain has no source.
    if (f.s32Ind_D_Index < 1 || f.s32IndIndex_Index != f.s32Ind_D_Index) return FALSE;
    const ChainRef c = chainOf(side);
    if (c.n < 1) return FALSE;
    S32 i = U_MAPGENERATOR_s32FindOriginalIndex(dNewPointLat, dNewPointLon);
    if (i >= c.n) i = 0;
    // The nearest route point leads to the chain cell it came from: point 12 with a stored index
    // of 95 returns cell 95. The result lies on the contour even when the route is offset.
    const S32 k = f.s32IndIndex[i];
    if (k < 0 || k >= c.n) return FALSE;
    MAPGENERATOR_vFTCCellToPosition(c.x[k], c.y[k], dOriginalPointLat, dOriginalPointLong);
    return TRUE;
}

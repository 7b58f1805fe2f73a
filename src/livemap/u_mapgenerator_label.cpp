// Depth labels of the depth map: 26 x 26 label cells over the grid, each searched once for a grid
// point next to which a contour level is crossed, spiralling out from where the previous label
// was found; the label holds the corrected depth there and the angle of the contour.

#include <math.h>

#include <algorithm>

#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_overlay.h"
#include "runtime/u_convert.h"

// Picks at most one grid point per label cell for a depth label and works out its position and
// angle. U_MAPGENERATOR_vRefreshLabels visits the cells marked for search,
// U_MAPGENERATOR_bUpdateLabelInArea tests points in growing square rings, and
// U_MAPGENERATOR_bCheckDepth fills the label at the first point that passes. They share the two
// offsets below: a hit moves them, so the next cell starts from about the same place within
// itself. The depths come from the latest copy, which must be filled before a refresh;
// invalidating a cell is what makes it searched again.
S32 s32LastStartSearchX = 15, s32LastStartSearchY = 15;

namespace {

// The latest depths, [row][column].
S16 (&L)[1024][1024] = s16LatestZqlDepthBufferV2;

// Ends are excluded on both sides: a cell from 9 to 39 does not meet an area that ends at 9.
bool overlaps(const ZQL_DEPTH_LABEL& l, int x0, int y0, int x1, int y1) {
    return l.s32StartX < x1 && x0 < l.s32EndX && l.s32StartY < y1 && y0 < l.s32EndY;
}

void invalidate(ZQL_DEPTH_LABEL& l) {
    l.bIsValid = FALSE;
    l.bNeedUpdate = TRUE;
    l.bConvertedIntoMM = FALSE;
}

// The first offset of 5, 4, 3, 2 whose depth is known and, corrected, above 0, with that corrected
// depth; 0 when there is none.
int gradient(int i, int j, int di, int dj, S32 nLevCorr, S32* pDepth) {
    // The longest baseline comes first, and the direct neighbour is never used. Callers step only
    // right or up, so only those two grid edges are tested.
    for (int k = 5; k >= 2; k--) {
        const int x = i + di * k, y = j + dj * k;
        if (x >= 1024 || y < 0) continue;
        const S32 v = L[y][x];
        if (v != -1 && v + nLevCorr > 0) {
            *pDepth = v + nLevCorr;
            return k;
        }
    }
    return 0;
}

// Tenths of a cell from d towards a neighbour beyond the level. With a spacing of a fraction of a
// unit the level may lie just below d and the neighbour equal it: no fraction then.
S32 tenths(S32 nRef, S32 d, S32 beyond) {
    // Whole tenths: d 100, level 104 and neighbour 108 give 10 * 4 / 8 = 5, half a cell.
    return beyond == d ? 0 : 10 * (nRef - d) / (beyond - d);
}

}  // namespace

void U_MAPGENERATOR_bInitLabelCellGrid(ZQL_OVERLAY* z) {
    if (!z) return;
    for (int i = 0; i < ZQL_LABEL_CELLS; i++)
        for (int j = 0; j < ZQL_LABEL_CELLS; j++) {
            ZQL_DEPTH_LABEL& l = z->MapLabels.eDepthLabels[i][j];
            // Cells are 30 points wide with gaps of 9: cell 0 spans 9 to 39 and cell 25 spans 984
            // to 1014, inside the 1024 points.
            l.s32StartX = 9 + 39 * i;
            l.s32EndX = 39 + 39 * i;
            l.s32StartY = 9 + 39 * j;
            l.s32EndY = 39 + 39 * j;
            l.bIsValid = FALSE;
            l.bNeedUpdate = TRUE;
        }
}

void U_MAPGENERATOR_bInvalidLabelsInArea(ZQL_OVERLAY* z, int s32StartX, int s32StartY, int s32EndX,
                                         int s32EndY) {
    if (!z) return;
    z->MapLabels.bValid = FALSE;
    for (auto& column : z->MapLabels.eDepthLabels)
        for (ZQL_DEPTH_LABEL& l : column)
            if (overlaps(l, s32StartX, s32StartY, s32EndX, s32EndY)) invalidate(l);
}

void U_MAPGENERATOR_bInvalidAllLabels(ZQL_OVERLAY* z) {
    if (!z) return;
    z->MapLabels.bValid = FALSE;
    z->MapLabels.u32SequencyNoLast = 0xFFFFFFFFu;
    for (auto& column : z->MapLabels.eDepthLabels)
        for (ZQL_DEPTH_LABEL& l : column) invalidate(l);
}

BOOLEAN U_MAPGENERATOR_bCheckDepth(int i, int j, ZQL_DEPTH_LABEL* p, S32 nLevCorr, S32 nLevCorr2,
                                   double dContourSpacingcm) {
    // Neighbours and the gradient reach five cells: points nearer the edge have no label.
    if (!p || i < 1 || j < 1 || i > 1022 || j > 1022 || !(dContourSpacingcm > 0) ||
        !std::isfinite(dContourSpacingcm))
        return FALSE;
    const S32 d = L[j][i];
    if (d == -1) return FALSE;
    const S32 nCdpt = d + nLevCorr;
    if (nCdpt <= 0) return FALSE;
    // The next deeper level, taken back to uncorrected grid units to compare with raw neighbours.
    // Depth 100 at spacing 80 without correction gives 160; with nLevCorr2 = 1 it is 159, so a
    // neighbour of exactly 160 counts as beyond.
    const double ref =
        trunc(dContourSpacingcm - nLevCorr2 + trunc(nCdpt / dContourSpacingcm) * dContourSpacingcm);
    // A level past S32 becomes INT32_MAX, which no 16-bit neighbour exceeds, so the point is
    // refused.
    const S32 nRef = ref >= 2147483647.0 ? INT32_MAX : (S32)ref;
    const S32 w = L[j][i - 1], e = L[j][i + 1], n = L[j - 1][i], s = L[j + 1][i];
    if (!(nRef < w || nRef < e || nRef < n || nRef < s)) return FALSE;
    S32 dX = 0, dY = 0;
    const int dx = gradient(i, j, 1, 0, nLevCorr, &dX);
    if (!dx) return FALSE;
    const int dy = gradient(i, j, 0, -1, nLevCorr, &dY);
    if (!dy) return FALSE;
    // Both slopes are multiplied by dx * dy, which spares the divisions and leaves the angle
    // unchanged.
    const double NX = -(double)dy * (dX - nCdpt), NY = -(double)dx * (dY - nCdpt);
    p->s32LabelX = i;
    p->s32LabelY = j;
    p->s32LabelX10 = 10 * i;
    p->s32LabelY10 = 10 * j;
    if (nRef < n)
        p->s32LabelY10 += tenths(nRef, d, n);
    else if (nRef < s)
        p->s32LabelY10 += tenths(nRef, d, s);
    if (nRef < w)
        p->s32LabelX10 += tenths(nRef, d, w);
    else if (nRef < e)
        p->s32LabelX10 += tenths(nRef, d, e);
    p->dDepth = nCdpt * 0.0125;
    // The value lies between -90 and 270, so one half turn brings it within -90 to 90. Depth
    // growing only upwards gives atan2 = -90, then 180, then 0: a level label.
    double r = 90 - atan2(NY, NX) * 57.29577951308232;
    if (r > 90)
        r -= 180;
    else if (r < -90)
        r += 180;
    p->dRotation = r;
    s32LastStartSearchX = std::min(i - p->s32StartX, 30);
    s32LastStartSearchY = std::min(j - p->s32StartY, 30);
    return TRUE;
}

BOOLEAN U_MAPGENERATOR_bUpdateLabelInArea(ZQL_DEPTH_LABEL* p, S32 nLevCorr, S32 nLevCorr2,
                                          double dContourSpacingcm, int s32StartX, int s32StartY, int s32EndX,
                                          int s32EndY) {
    if (!p) return FALSE;
    const int lx = s32LastStartSearchX, ly = s32LastStartSearchY;
    const int cx = p->s32StartX + std::min(lx, 15), cy = p->s32StartY + std::min(ly, 15);
    // Offsets of 15 and 15 give 14 rings, reaching 13 points from the centre.
    const int rings = std::min(std::max({lx, ly, 30 - lx, 30 - ly}), 30) - 1;
    if (rings < 1) return FALSE;
    const int x0 = std::max(p->s32StartX, s32StartX + 4), x1 = std::min(p->s32EndX, s32EndX - 4);
    const int y0 = std::max(p->s32StartY, s32StartY + 4), y1 = std::min(p->s32EndY, s32EndY - 4);
    const auto test = [&](int i, int j) {
        return U_MAPGENERATOR_bCheckDepth(i, j, p, nLevCorr, nLevCorr2, dContourSpacingcm) != FALSE;
    };
    for (int k = 0; k < rings; k++) {
        // Ring sides are pinned to the allowed area; a ring wholly outside it is skipped, since a
        // later one may reach in.
        const int l = std::max(cx - k, x0), r = std::min(cx + k, x1);
        const int t = std::max(cy - k, y0), b = std::min(cy + k, y1);
        if (l > r || t > b) continue;
        for (int i = l; i <= r; i++)
            if (test(i, t) || test(i, b)) return TRUE;
        for (int j = t; j <= b; j++)
            if (test(l, j) || test(r, j)) return TRUE;
    }
    return FALSE;
}

void U_MAPGENERATOR_vRefreshLabels(ZQL_OVERLAY* z, S32 nLevCorr, S32 nLevCorr2, double dContourSpacingcm,
                                   double dLeft, double dBottom, double dRight, double dTop) {
    if (!z) return;
    ZQL_LABELS& m = z->MapLabels;
    m.bValid = TRUE;
    // Reads the shared grid's header, so the caller must hold the grid lock.
    m.u32SequencyNoLast = QZShmGrid.u32SequencyNo;
    const S16* a = QZShmGrid.s16UpdateRangeTotalInTile;
    const int ax0 = a[0], ax1 = a[1], ay0 = a[2], ay1 = a[3];
    s32LastStartSearchX = s32LastStartSearchY = 15;
    double spacing = dContourSpacingcm;
    const double metres = z->m_dContourSpacing;
    // Contours closer than these limits are labelled at 1 m (80 units) or one fathom (1.8288 m *
    // 80 = 146.304) instead.
    if (z->u32CurrentDepthUnit == U_METRES && metres < 0.75)
        spacing = 80;
    else if (z->u32CurrentDepthUnit == U_FATHOMS && metres < 1.524)
        spacing = 146.304;
    for (auto& column : m.eDepthLabels)
        for (ZQL_DEPTH_LABEL& l : column) {
            if (l.bIsValid || !l.bNeedUpdate || !overlaps(l, ax0, ay0, ax1, ay1)) continue;
            l.bIsValid =
                U_MAPGENERATOR_bUpdateLabelInArea(&l, nLevCorr, nLevCorr2, spacing, ax0, ay0, ax1, ay1);
            // Cleared after a failed search too, so a cell without a crossing is not searched
            // again until it is invalidated.
            l.bNeedUpdate = FALSE;
            if (!l.bIsValid) continue;
            // Rows count down from the top edge over 1023 intervals: 5115 tenths are 511.5 cells,
            // half the height.
            l.dLabelLat = dTop - l.s32LabelY10 * 0.1 * fabs(dTop - dBottom) / 1023;
            l.dLabelLong = dLeft + l.s32LabelX10 * 0.1 * fabs(dRight - dLeft) / 1023;
        }
}

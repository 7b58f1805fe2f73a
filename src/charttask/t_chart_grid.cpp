// Map outlines and the latitude/longitude grid (see t_chart_grid.h).
#include "charttask/t_chart_grid.h"

#include <cmath>
#include <cstdlib>

#include "base/gp_navig.h"
#include "base/u_datum.h"
#include "base/u_nav.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_slots.h"
#include "graphics/raster/gp_gl.h"
#include "runtime/h_database.h"

namespace {

constexpr double kSecond = 1.0 / 3600, kMinute = 1.0 / 60;

// Degrees, by scale - 8.
const double dLatLonLineSpacingCartography[18] = {
    1 * kSecond, 2 * kSecond, 3 * kSecond, 6 * kSecond, 15 * kSecond, 30 * kSecond,
    1 * kMinute, 2 * kMinute, 3 * kMinute, 6 * kMinute, 15 * kMinute, 30 * kMinute,
    1.0,         2.0,         3.0,         6.0,         15.0,         30.0};
// Each spacing here is finer than its counterpart in the cartography table, for example 10 against
// 30 degrees at scale 25.
const double dLatLonLineSpacing[18] = {0.5 * kSecond, 1 * kSecond,  1 * kSecond,  2 * kSecond,  5 * kSecond,
                                       10 * kSecond,  15 * kSecond, 30 * kSecond, 1 * kMinute,  2 * kMinute,
                                       5 * kMinute,   10 * kMinute, 15 * kMinute, 30 * kMinute, 1.0,
                                       2.0,           5.0,          10.0};

// Steps each way at most: more lines than pixels cannot be drawn apart.
constexpr int kMaxSteps = 4096;

// Gives how far from the view centre lines have to reach, in chart units: the longer pane side in
// pixels divided by a scale that carries 20 fraction bits. With 800 pixels and nPixelsPerMMM at 1
// << 20 the reach is 800. A full side, not half of it, also covers the corners of a centred pane
// at any rotation.
S32 s32Reach(const NAV_VIEW_INFO* nvi) {
    const S64 m = nvi->GrContext.pixdim.pw > nvi->GrContext.pixdim.ph ? nvi->GrContext.pixdim.pw
                                                                      : nvi->GrContext.pixdim.ph;
    if (nvi->nPixelsPerMMM <= 0) return 0;
    // The shift needs 64 bits, since 2048 << 20 is already 2^31. The cap below bounds the result
    // before it is narrowed to S32.
    const S64 l = (m << 20) / nvi->nPixelsPerMMM;
    return l > T_CHART_HALF_EARTH_MM ? (S32)T_CHART_HALF_EARTH_MM : (S32)l;
}

// Both points are offsets from the view centre and are passed by value, so converting them in
// place leaves the caller's points alone.
void vDrawMM(NAV_VIEW_INFO* nvi, POINT a, POINT b) {
    U_NAV_vConvertMMToPixel(&a, &nvi->RotContext, &nvi->CenterOffset, nvi->nPixelsPerMMM);
    U_NAV_vConvertMMToPixel(&b, &nvi->RotContext, &nvi->CenterOffset, nvi->nPixelsPerMMM);
    gr_SetAbsPenPos(&nvi->GrContext, a.x, a.y);
    gr_DrawAbsLine(&nvi->GrContext, b.x, b.y);
}

// Compares bounding boxes, which is exact here because map edges are horizontal or vertical. Min
// and max accept the two ends in either order.
bool bEdgeInSquare(S64 x0, S64 y0, S64 x1, S64 y1, S64 l) {
    return std::max(x0, x1) >= -l && std::min(x0, x1) <= l && std::max(y0, y1) >= -l && std::min(y0, y1) <= l;
}

}  // namespace

double T_CHART_dGridSpacing(S32 nChartScale, BOOLEAN bHasCartography) {
    // Below 8 or beyond 25 the tables hold nothing: no grid.
    if (nChartScale < T_CHART_GRID_FIRST_SCALE || nChartScale > T_CHART_GRID_LAST_SCALE) return 0;
    // Scale 8 gives entry 0 and scale 25 gives entry 17, the last one.
    const S32 i = nChartScale - T_CHART_GRID_FIRST_SCALE;
    return bHasCartography ? dLatLonLineSpacingCartography[i] : dLatLonLineSpacing[i];
}

// The half-second tolerance is tested at both ends of the remainder, because a value built by
// repeated addition can land just under a whole one: 11.9999999 leaves 0.9999999 and still counts
// as a degree. 12.5 fails the degree test but is 750 whole minutes, so it gets the minute colour.
U32 T_CHART_u32GridColour(double dValue) {
    const double tol = 1.0 / 7200;
    const double f = std::fmod(std::fabs(dValue), 1.0);
    if (f < tol || f > 1 - tol) return T_CHART_GRID_DEGREE;
    const double g = std::fmod(std::fabs(dValue), kMinute);
    if (g < tol || g > kMinute - tol) return T_CHART_GRID_MINUTE;
    return T_CHART_GRID_OTHER;
}

// An internal selection admits the internal family alone. Otherwise the filter applies just when
// the selection, with automatic resolved first, is CHART_SELECT_ZADAVEZOR; "SNSC" then decides
// whether inland cards are the one family kept or the one family left out.
BOOLEAN T_CHART_bTressetDisqualifiesChart(S32 nChartId) {
    const CHART_SELECT_FILE_TYPE family = T_CHART_eTressetFileType(nChartId);
    const U32 selection = T_CHART_u32Tresset();
    if (selection == CHART_SELECT_INTERNAL) return family != CHART_SELECT_INTERNAL ? TRUE : FALSE;
    const U32 effective = selection == CHART_SELECT_AUTO ? (U32)T_CHART_s32AutoSetting() : selection;
    if (effective != CHART_SELECT_ZADAVEZOR) return FALSE;
    BOOLEAN inland = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SNSC"), &inland);
    return (inland ? family != CHART_SELECT_INLANDCARD : family == CHART_SELECT_INLANDCARD) ? TRUE : FALSE;
}

void T_CHART_vRenderMapBorders(NAV_VIEW_INFO* pNVI) {
    U32 mode = 0;
    if (!U_CHART_GENERIC_bIsChartZadavezor() || !H_DATABASE_bFetchU32(FCC("SCMB"), &mode) || mode == 0)
        return;
    const S32 l = s32Reach(pNVI);
    if (l <= 0) return;
    GR_CONTEXT* gc = &pNVI->GrContext;
    gr_SetColor(gc, T_CHART_BORDER_COLOUR);
    gr_SetPatternType(gc, 49);
    gr_SetPatternIndex(gc, 0);
    gr_ResetPattern(gc);
    // The pattern status outlives this loop in the shared graphics context, so it is switched off
    // at the end. A return added in between would leave later lines dashed.
    gr_SetPatternStatus(gc, TRUE);
    const POINT c = pNVI->ptOffsetCenterMM;
    const S32 n = T_CHART_nNumCharts();
    for (U32 e = 0; e < (U32)n && e < T_CHART_FILES; e++) {
        MAPDIRECTORY2* dir = nullptr;
        const S32* best = nullptr;
        S32 id = -1;
        if (!T_CHART_bEntryMaps(e, &dir, &best, &id)) continue;
        if (U_CHART_CACHE_eGetChartFileType(id) != CHART_FILETYPE_ZV1 ||
            T_CHART_bTressetDisqualifiesChart(id))
            continue;
        const bool removable = T_CHART_bChartDeviceIsRemovable(id) != FALSE;
        // Mode 2 outlines charts on any device and mode 1 those on removable devices; another
        // non-zero mode outlines nothing.
        if (mode != 2 && !(mode == 1 && removable)) continue;
        for (SINT m = 0; m < dir->iNumOfMaps; m++) {
            const MAPHEADER2& h = dir->sMapHeader[m];
            gr_ResetPattern(gc);
            // Wrapping takes the short way round the globe, so maps across the 180 degree meridian
            // land beside the view. Northings have no such seam and stay plain differences.
            const S64 left = T_CHART_s64WrapX((S64)h.slLeftInMercatorMeters - c.x);
            const S64 right = T_CHART_s64WrapX((S64)h.slRightInMercatorMeters - c.x);
            const S64 bottom = (S64)h.slBottomInMercatorMeters - c.y,
                      top = (S64)h.slTopInMercatorMeters - c.y;
            const S64 edges[4][4] = {{left, top, right, top},
                                     {right, top, right, bottom},
                                     {right, bottom, left, bottom},
                                     {left, bottom, left, top}};
            for (const auto& ed : edges) {
                if (!bEdgeInSquare(ed[0], ed[1], ed[2], ed[3], l)) continue;
                // A difference of two S32 values may not fit in S32, so offsets stay in 64 bits
                // until they are clamped here.
                auto clampS32 = [](S64 v) {
                    return (S32)std::max<S64>(-T_CHART_EARTH_MM, std::min<S64>(T_CHART_EARTH_MM, v));
                };
                POINT a = {clampS32(ed[0]), clampS32(ed[1])}, b = {clampS32(ed[2]), clampS32(ed[3])};
                U_NAV_vClipLineToBox(&a, &b, -l, l);
                vDrawMM(pNVI, a, b);
            }
        }
    }
    gr_SetPatternStatus(gc, FALSE);
}

// Draws the parallel through lat and the meridian through lon, each if it lies within nLimitsMM of
// the centre. TRUE means at least one was drawn, which keeps the loops of
// T_CHART_vRenderLatLonLines going; a failed conversion therefore ends them.
BOOLEAN T_CHART_bRenderLatLonPair(NAV_VIEW_INFO* pNVI, S32 nLimitsMM, U32 nDatum, double lat, double lon) {
    POSITION p = {lat, lon};
    if (nDatum != 0) Datum_2_WGS84((DATUM_PLANE)nDatum, lat, lon, &p.lat, &p.lon);
    POINT mm;
    if (CH2_bIsError(nv_DegrToMeter(&p, &mm))) return FALSE;
    const S64 l = nLimitsMM;
    bool drawn = false;
    const S64 dy = (S64)mm.y - pNVI->ptCenterMM.y;
    if (std::llabs(dy) <= l) {
        // The colour comes from the value in the chosen datum, not from the shifted WGS84 one, so
        // round degrees keep the degree colour.
        gr_SetColor(&pNVI->GrContext, T_CHART_u32GridColour(lat));
        vDrawMM(pNVI, {(S32)l, (S32)dy}, {(S32)-l, (S32)dy});
        drawn = true;
    }
    const S64 dx = T_CHART_s64WrapX((S64)mm.x - pNVI->ptCenterMM.x);
    if (dx >= -l && dx <= l) {
        gr_SetColor(&pNVI->GrContext, T_CHART_u32GridColour(lon));
        vDrawMM(pNVI, {(S32)dx, (S32)l}, {(S32)dx, (S32)-l});
        drawn = true;
    }
    return drawn ? TRUE : FALSE;
}

void T_CHART_vRenderLatLonLines(NAV_VIEW_INFO* pNVI, BOOLEAN bHasCartography) {
    const S32 l = s32Reach(pNVI);
    if (l <= 0 || U_CHART_GENERIC_bIsPOSMode() || U_CHART_GENERIC_bIsChartVossart()) return;
    POSITION c;
    if (CH2_bIsError(nv_MeterToDegr(&pNVI->ptCenterMM, &c))) return;
    const double s = T_CHART_dGridSpacing(pNVI->nChartScale, bHasCartography);
    if (!(s > 0)) return;
    U32 datum = 0;
    // The centre is moved into the chosen datum so that the lines fall on round values of that
    // datum. Each pair is converted back to WGS84 when it is drawn.
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum) && datum != 0) {
        double lat = c.lat, lon = c.lon;
        WGS84_2_Datum(c.lat, c.lon, &lat, &lon, (DATUM_PLANE)datum);
        c = {lat, lon};
    } else {
        datum = 0;
    }
    // fmod keeps the sign of its first argument, so this rounds towards zero: with a spacing of
    // 0.25 degrees, 47.3 starts at 47.25 and -47.3 at -47.25.
    double lat = c.lat - std::fmod(c.lat, s), lon = c.lon - std::fmod(c.lon, s);
    if (lon < -180) lon += 360;
    // Latitude and longitude advance together, so the walk goes on until both have left the reach
    // or the step limit is hit.
    for (int i = 0; i < kMaxSteps && T_CHART_bRenderLatLonPair(pNVI, l, datum, lat, lon); i++) {
        lat += s;
        lon += s;
        if (lon > 180) lon -= 360;
    }
    // One spacing lower than the first walk's start, so no pair is drawn twice. A longitude of
    // -180 with a spacing of 1 gives -181, which is brought back to 179.
    lat = c.lat - std::fmod(c.lat, s) - s;
    lon = c.lon - std::fmod(c.lon, s) - s;
    if (lon < -180) lon += 360;
    for (int i = 0; i < kMaxSteps && T_CHART_bRenderLatLonPair(pNVI, l, datum, lat, lon); i++) {
        lat -= s;
        lon -= s;
        if (lon < -180) lon += 360;
    }
}

/*
 * Sets up the perspective view and draws its latitude and longitude grid. The view parameters are
 * derived from the chart scale first, since the eye offset they hold sizes the visible region in
 * the later steps. That region is three half-planes and a circle; the limit functions solve it for
 * one coordinate along a grid line, and the class function tests a single point against the same
 * four conditions. The grid code converts each line to Mercator metres, cuts it with the limits
 * and projects its two ends, or hands it uncut to the 3D renderer in premium mode.
 */
#include "charttask/t_chart_persp.h"

#include <algorithm>
#include <cmath>

#include "base/gp_navig.h"
#include "base/u_datum.h"
#include "base/u_nav.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_highway.h"
#include "charttask/t_chart_mapchoice.h"
#include "graphics/g_color.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"

namespace {

constexpr S32 kFullX = 400, kFullXBoxes = 496, kCentreY = 551, kCentreYBoxes = 455;
// Eight lines lie before the base line at or next to the centre and eight after it, which makes
// 17.
constexpr S32 kGridLines = 17, kGridBack = 8;

// The array reference accepts only five bytes, so a key must be a literal of exactly four
// characters.
void vPublish(const char (&key)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// An interval [lo, hi] narrowed by "value x den <= num" (bUpper) or "value x den >= num". A line
// parallel to the interval's line (den 0) leaves it whole or, when the point is on its far side,
// empties it.
void vBound(S64 num, S64 den, bool bUpper, S64* lo, S64* hi) {
    if (den == 0) {
        // Once emptied, the interval stays empty, because later bounds can only raise lo or lower
        // hi.
        if (bUpper ? num < 0 : num > 0) *hi = *lo;
        return;
    }
    const S64 q = num / den;
    // Dividing by a negative number turns the inequality round: value x -2 <= 10 becomes value >=
    // -5, a lower bound.
    if (den < 0) bUpper = !bUpper;
    if (bUpper)
        *hi = std::min(*hi, q);
    else
        *lo = std::max(*lo, q);
}

bool bCircle(S64 v, S64 e, S64* lo, S64* hi) {
    // Half the chord of the circle of radius 4e at distance v from its centre: e = 100 and v = 240
    // give 320. The squares are taken as doubles because (4e)^2 can pass 64 bits.
    const double r = (double)(4 * e) * (double)(4 * e) - (double)v * (double)v;
    if (r < 0) return false;
    const S64 u = (S64)std::sqrt(r);
    *lo = -u;
    *hi = u;
    return true;
}

// Both limits are written even when the result is FALSE. An interval of a single point counts as
// empty.
BOOLEAN bResult(S64 lo, S64 hi, S32* pMin, S32* pMax) {
    *pMin = (S32)std::max<S64>(lo, INT32_MIN);
    *pMax = (S32)std::min<S64>(hi, INT32_MAX);
    return lo < hi ? TRUE : FALSE;
}

void vPerspectiveLine(NAV_VIEW_INFO* pNVI, POINT a, POINT b) {
    U_NAV_vConvertMMToHighwayViewPixel(&a, 0, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM,
                                       pNVI->nEyeOffsetMM);
    U_NAV_vConvertMMToHighwayViewPixel(&b, 0, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM,
                                       pNVI->nEyeOffsetMM);
    gr_SetAbsPenPos(&pNVI->GrContext, a.x, a.y);
    gr_DrawAbsLine(&pNVI->GrContext, b.x, b.y);
}

}  // namespace

S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale) {
    const S32 k = nChartScale - 6;
    // Scale 20 gives 1 << 14 = 16384.
    return k >= 0 && k <= 30 ? (S32)(1u << k) : k == 31 ? (S32)0x80000000u : 0;
}

S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale) {
    const S32 k = 32 - nChartScale;
    if (k < 0 || k > 31) return 0;
    const U32 x0 = T_INFO_u32XOrigin();
    // An origin beyond 859 would wrap the unsigned difference, so it gives 0. With origin 0 the
    // factor is 14, and scale 20 gives 14 << 12 = 57344. The product with the eye offset is then
    // 14 x 2^26 at each scale from 6 to 32.
    const U32 f = x0 <= 859 ? (859 - x0) / 60 : 0;
    return (S32)(f << k);
}

void T_CHART_vCalculateHighwayParameters(NAV_VIEW_INFO* pNVI, S32 s32ClipLeft, S32 s32ClipRight,
                                         LAYER_ID eView) {
    const bool full = eView == SKYVIEW_VIEW_PRIORITY;
    if (T_INFO_u32XOrigin() != 0) {
        // With a non-zero chart origin the left edge is taken as at least 160: a clip from 0 to
        // 800 centres on 480 instead of 400.
        const S32 d = std::max<S32>(s32ClipLeft, 160);
        pNVI->CenterOffset = {full ? kFullXBoxes : d + (s32ClipRight - d) / 2, kCentreYBoxes};
    } else {
        pNVI->CenterOffset = {full ? kFullX : s32ClipLeft + (s32ClipRight - s32ClipLeft) / 2, kCentreY};
    }
    pNVI->nEyeOffsetMM = T_CHART_nCalculateHighwayEyeOffsetMM(pNVI->nChartScale);
    pNVI->nPixelsPerMMM = T_CHART_nCalculateHighwayPixelsPerMMM(pNVI->nChartScale);
    vPublish("IBCX", pNVI->CenterOffset.x);
    vPublish("IBCY", pNVI->CenterOffset.y);
    vPublish("IBEO", pNVI->nEyeOffsetMM);
    vPublish("IBPM", pNVI->nPixelsPerMMM);
    vPublish("IBCR", s32ClipRight);
}

BOOLEAN T_CHART_bPerspectiveLimitsX(S32 nY, S32* nMinX, S32* nMaxX, const GP_ROTCONTEXT* pRotContext,
                                    S32 nEyeOffsetMM) {
    // The cosine and sine are scaled by 1024. With X = (xc - ys) / 1024 and Y = (xs + yc) / 1024,
    // the three bounds are 2X - Y <= e, 2X + Y >= -e and 2Y >= -e, each solved for x. Unrotated,
    // with e = 100, y = 0 gives -50..50 and y = 240 gives -170..170. Any change here must also be
    // made in the Y limits and in the class function.
    const S64 c = pRotContext->IntCosAngle, s = pRotContext->IntSinAngle, e = nEyeOffsetMM, y = nY;
    S64 lo = 0, hi = 0;
    if (!bCircle(y, e, &lo, &hi)) return bResult(0, 0, nMinX, nMaxX);
    vBound((c + 2 * s) * y + 1024 * e, 2 * c - s, true, &lo, &hi);
    vBound((2 * s - c) * y - 1024 * e, 2 * c + s, false, &lo, &hi);
    vBound(-(c * y + 512 * e), s, false, &lo, &hi);
    return bResult(lo, hi, nMinX, nMaxX);
}

BOOLEAN T_CHART_bPerspectiveLimitsY(S32 nX, S32* nMinY, S32* nMaxY, const GP_ROTCONTEXT* pRotContext,
                                    S32 nEyeOffsetMM) {
    // The same three conditions solved for y. Unrotated, with e = 100 and x = 0, the near line
    // gives -50 and the circle 400.
    const S64 c = pRotContext->IntCosAngle, s = pRotContext->IntSinAngle, e = nEyeOffsetMM, x = nX;
    S64 lo = 0, hi = 0;
    if (!bCircle(x, e, &lo, &hi)) return bResult(0, 0, nMinY, nMaxY);
    vBound((2 * c - s) * x - 1024 * e, c + 2 * s, false, &lo, &hi);
    vBound((2 * c + s) * x + 1024 * e, 2 * s - c, true, &lo, &hi);
    vBound(-(s * x + 512 * e), c, false, &lo, &hi);
    return bResult(lo, hi, nMinY, nMaxY);
}

U32 T_CHART_u32PerspectiveClass(POINT ptRel, const GP_ROTCONTEXT* pRotContext, S32 nEyeOffsetMM) {
    const S64 c = pRotContext->IntCosAngle, s = pRotContext->IntSinAngle, e = nEyeOffsetMM;
    const S64 x = (ptRel.x * c - ptRel.y * s) / 1024, y = (ptRel.x * s + ptRel.y * c) / 1024;
    U32 r = 0;
    if (2 * x - y > e) r |= T_CHART_PERSP_RIGHT;
    if (2 * x + y < -e) r |= T_CHART_PERSP_LEFT;
    if (2 * y < -e) r |= T_CHART_PERSP_FRONT;
    // Turning does not change a distance, so the unturned point is used. Four eye offsets can pass
    // 32 bits and are capped.
    if (!U_NAV_bDistanceLessThanOrEqual(ptRel, (S32)std::min<S64>(4 * e, INT32_MAX))) r |= T_CHART_PERSP_HORIZON;
    return r;
}

BOOLEAN T_CHART_bPerspectiveVisible(POINT ptRel, const GP_ROTCONTEXT* pRotContext, S32 nEyeOffsetMM) {
    return T_CHART_u32PerspectiveClass(ptRel, pRotContext, nEyeOffsetMM) == 0 ? TRUE : FALSE;
}

namespace {

// A grid line of the 3D view: colour-table entry 179 from the premium palette by the line's class,
// the line across the horizon circle through the renderer. Offsets from the offset centre.
void vPremiumLine(NAV_VIEW_INFO* pNVI, double dValue, POINT a, POINT b) {
    const U32 c = T_CHART_u32GridColour(dValue);
    // The entry is shared by all three line classes, so it is set anew before its colour is read.
    T_CHART_vSetPremiumHighwayViewCustomColor(c == T_CHART_GRID_DEGREE ? 0 : c == T_CHART_GRID_MINUTE ? 1 : 2);
    T_CHART_3D_vSetColor(COLOR_colEntry(179));
    T_CHART_3D_bDrawClippedLine(&a, 0, &b, 0, pNVI);
}

}  // namespace

void T_CHART_vRenderPerspectiveLatLonLines(NAV_VIEW_INFO* pNVI) {
    const bool premium = pNVI->bPremiumRender != FALSE;
    const double s = T_CHART_dGridSpacing(pNVI->nChartScale, FALSE) / (premium ? 2 : 1);
    // Written this way round, the test also turns away a NaN spacing.
    if (!(s > 0)) return;
    POSITION c;
    if (CH2_bIsError(nv_MeterToDegr(&pNVI->ptCenterMM, &c))) return;
    U32 datum = 0;
    // The grid is laid out in the chosen datum so that its lines fall on round values there; each
    // point goes back to WGS84 before it is placed. Datum 0 skips both conversions.
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum) && datum != 0) {
        double lat = c.lat, lon = c.lon;
        WGS84_2_Datum(c.lat, c.lon, &lat, &lon, (DATUM_PLANE)datum);
        c = {lat, lon};
    } else {
        datum = 0;
    }
    // The remainder has the sign of the value, so the base line is rounded towards zero. Latitude
    // 47.3 at spacing 0.5 gives 47.0, less 4.0 is 43.0, and the lines run from 43.0 to 51.0.
    const double lat0 = c.lat - std::fmod(c.lat, s) - kGridBack * s,
                 lon0 = c.lon - std::fmod(c.lon, s) - kGridBack * s;
    for (S32 k = 0; k < kGridLines; k++) {
        const double lat = lat0 + k * s, lon = lon0 + k * s;
        POSITION p = {lat, lon};
        if (datum != 0) Datum_2_WGS84((DATUM_PLANE)datum, lat, lon, &p.lat, &p.lon);
        POINT mm;
        // One conversion serves two lines: y places the latitude and x the longitude. If it fails,
        // both are left out.
        if (CH2_bIsError(nv_DegrToMeter(&p, &mm))) continue;
        if (premium) {
            const S32 H = pNVI->nHorizonMM;
            const S64 oy = (S64)mm.y - pNVI->ptOffsetCenterMM.y;
            // The difference is wrapped so that a longitude across the 180-degree meridian is
            // placed on the near side of the centre.
            const S64 ox = T_CHART_s64WrapX((S64)mm.x - pNVI->ptOffsetCenterMM.x);
            if (oy >= INT32_MIN && oy <= INT32_MAX) vPremiumLine(pNVI, lat, {-H, (S32)oy}, {H, (S32)oy});
            vPremiumLine(pNVI, lon, {(S32)ox, -H}, {(S32)ox, H});
            continue;
        }
        const S64 dy = (S64)mm.y - pNVI->ptCenterMM.y;
        const S64 dx = T_CHART_s64WrapX((S64)mm.x - pNVI->ptCenterMM.x);
        S32 lo = 0, hi = 0;
        if (dy >= INT32_MIN && dy <= INT32_MAX &&
            T_CHART_bPerspectiveLimitsX((S32)dy, &lo, &hi, &pNVI->RotContext, pNVI->nEyeOffsetMM)) {
            gr_SetColor(&pNVI->GrContext, T_CHART_u32GridColour(lat));
            vPerspectiveLine(pNVI, {lo, (S32)dy}, {hi, (S32)dy});
        }
        if (T_CHART_bPerspectiveLimitsY((S32)dx, &lo, &hi, &pNVI->RotContext, pNVI->nEyeOffsetMM)) {
            gr_SetColor(&pNVI->GrContext, T_CHART_u32GridColour(lon));
            vPerspectiveLine(pNVI, {(S32)dx, lo}, {(S32)dx, hi});
        }
    }
}

// Map zoom, views, coordinate conversions and the range and scale operations.
#include <string.h>

#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"
#include "vectorkit/gp2chart_tables.h"

namespace {

// ch2_CalcMapView multiplies by this and ch2_CalcScale divides by it, so both must use the same
// value to stay inverse to each other.
constexpr double kFieldToRange = 0.00026993904776301513;
constexpr double kLog2 = 1.4426950420544162;  // ln x * kLog2 = log2 x
constexpr double kDegreesPerMetre = 8.982799339438e-06;
constexpr double kTiny = 2.220446049250313e-16;  // 2^-52

// n / d rounded by the sign of v: half of d (truncated) added when v >= 0, taken away otherwise,
// then divided truncating toward zero. d != 0.
S64 s64RoundedDivide(__int128 n, S64 d, S64 v) {
    // With d positive and v of the sign of n, halves go away from zero on both sides: 7 / 2 gives
    // 4 and -7 / 2 gives -4. The 128-bit n takes products of a pixel and a metre span that could
    // overflow 64 bits.
    const S64 half = d / 2;
    n += v >= 0 ? half : -half;
    return (S64)(n / d);
}

// min(iMaxScale + iMaxOvz of the scale limits, the header's iMaxScale).
SINT iScaleLimit(const MAPHEADER2& h) {
    const SINT limit = ch2::s32Add(h.sEnvLim.iMaxScale, h.sEnvLim.iMaxOvz);
    return limit < h.iMaxScale ? limit : h.iMaxScale;
}

// Callers store their results before asking this, so a scale outside the limits is reported but
// its values are still delivered.
ERRORCODE ulScaleStatus(const MAPHEADER2& h, SINT iScale) {
    if (iScale > iScaleLimit(h)) return CH2_OVERZOOM;
    if (iScale < 0) return CH2_NEGATIVE_SCALE;
    return CH2_SUCCESS;
}

// Width of the map in metres, the short way across 180 degrees.
S64 s64MapWidth(const MAPHEADER2& h) {
    S64 width = (S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters;
    // A left edge east of the right one makes the difference negative, as with left 19000000 and
    // right -19000000. Both edges then go through nv_AllAround and are subtracted again.
    if (width < 0)
        width = (S64)nv_AllAround(h.slRightInMercatorMeters) - nv_AllAround(h.slLeftInMercatorMeters);
    return width;
}

// Raises the binary logarithm to the next whole number: 5 has about 2.32, which becomes 3 and
// gives 8. For 0 the logarithm is minus infinity and the power 0; a negative v gives NaN.
double dPowerOfTwoAtOrAbove(double v) {
    return ch2::dSingle(exp(ceil(log(v) * kLog2) * 0.69314718));
}

}  // namespace

// First step of a view: ch2_SetScreenSize, ch2_CalcMapView and ch2_CalcChartView build on the zoom
// set here. A map without a positive resolution is refused before the zoom is touched.
ERRORCODE ch2_CalcMapZoom(MAPCONTEXT2* pMap, SINT iScale, SINT iWidth, SINT iHeight) {
    const MAPHEADER2& h = pMap->sMapHeader;
    if (h.slResolutionX <= 0 || h.slResolutionY <= 0) return CH2_ZERO_DIVISOR;
    MAPZOOM2& z = pMap->sMapZoom;
    if (iWidth == 0) iWidth = 512;
    if (iHeight == 0) iHeight = 512;
    if (iScale < h.iMaxScale) {
        z.iScaling = iScale;
        // Map pixels per window pixel: at scale 3 this is 8, and a window 800 wide covers 6400 map
        // pixels.
        z.fEle = ch2::dSingle(ldexp(1.0, iScale));
        z.slGCSizeX = ch2::s32Trunc(z.fEle * iWidth);
        z.slGCSizeY = ch2::s32Trunc(z.fEle * iHeight);
    } else {
        // From the header's largest scale upwards the scale is held there and the window size
        // given is ignored in favour of 512 by 512. ch2_CalcMapView recognises this case by the
        // equal scales.
        z.iScaling = h.iMaxScale;
        z.fEle = ch2::dSingle(ldexp(1.0, h.iMaxScale));
        z.slGCSizeX = z.slGCSizeY = ch2::s32Trunc(z.fEle * 512);
    }
    z.fMmPixX = ch2::dSingle((double)s64MapWidth(h) / h.slResolutionX);
    z.fMmPixY =
        ch2::dSingle(((double)h.slTopInMercatorMeters - h.slBottomInMercatorMeters) / h.slResolutionY);
    z.slMsize = 256 << 14;
    // Mercator easting is proportional to longitude, so one factor turns metres into degrees:
    // 20038299 m come to about 180.
    z.fCve = ch2::dSingle(h.slLeftInMercatorMeters * kDegreesPerMetre);
    z.fCvf = ch2::dSingle(z.fMmPixX * kDegreesPerMetre);
    z.fCvd = ch2::dSingle(h.slRightInMercatorMeters * kDegreesPerMetre);
    // Judges the scale asked for, not the one stored, so a request that was held back above still
    // reports CH2_OVERZOOM.
    return ulScaleStatus(h, iScale);
}

// Needs fEle from an earlier ch2_CalcMapZoom, and the view must be calculated again afterwards,
// since its origin and corners depend on these sizes. Windows below 512 pixels count as 512.
ERRORCODE ch2_SetScreenSize(MAPCONTEXT2* pMap, SINT iWidth, SINT iHeight) {
    MAPZOOM2& z = pMap->sMapZoom;
    z.slGCSizeX = ch2::s32Trunc((iWidth > 512 ? iWidth : 512) * z.fEle);
    z.slGCSizeY = ch2::s32Trunc((iHeight > 512 ? iHeight : 512) * z.fEle);
    return CH2_SUCCESS;
}

FLOAT ch2_RoundGridStep(double dRange) {
    SINT index = 0;
    // Keeps the logarithm away from 0; such a range takes the first step.
    if (fabs(dRange) > kTiny) {
        // The logarithm is cut toward zero and moved up by 3: range 6 has about 2.58, so 2 and
        // index 5; range 0.3 has about -1.74, so -1 and index 2.
        SINT i = ch2::s32Trunc(log(fabs(dRange)) * kLog2);
        i = i < -3 ? -3 : (i > 17 ? 17 : i);
        index = i + 3;
        // A range of 2^17 nautical miles or more would index past the table: its last step.
        if (index > 19) index = 19;
    }
    return ch2::dSingle(dglGridStepTable[index]);
}

// Places the window on the map around the centre and derives corners, range and grid from it. It
// reads the zoom, so that must be set first. After an error the view is partly overwritten.
ERRORCODE ch2_CalcMapView(MAPCONTEXT2* pMap, const POINT* pCentre, SINT iMargin, BOOL* pbUnclamped) {
    const MAPHEADER2& h = pMap->sMapHeader;
    const MAPZOOM2& z = pMap->sMapZoom;
    MAPVIEW2& v = pMap->sMapView;
    // At the largest scale the origin is fixed at 0 and the centre has no influence on it.
    if (h.iMaxScale == z.iScaling) {
        v.sPointScreenOrg = {0, 0};
        *pbUnclamped = 0;
    } else {
        bool clamped = false;
        // Keeps the window on the map: with size 1000 and resolution 10000, centre 100 gives -400,
        // held at 0, and centre 9900 gives 9400, held at 9000. If the window is larger than the
        // map, high is 0 and so is the origin.
        auto origin = [&clamped](S32 c, S32 size, S32 resolution) {
            S64 o = (S64)c - size / 2;
            const S64 high = (S64)resolution - size > 0 ? (S64)resolution - size : 0;
            if (o < 0) {
                o = 0;
                clamped = true;
            } else if (o > high) {
                o = high;
                clamped = true;
            }
            return (S32)o;
        };
        v.sPointScreenOrg.x = origin(pCentre->x, z.slGCSizeX, h.slResolutionX);
        v.sPointScreenOrg.y = origin(pCentre->y, z.slGCSizeY, h.slResolutionY);
        *pbUnclamped = clamped ? 0 : 1;
    }
    const POINT& o = v.sPointScreenOrg;
    // Taken from the held origin, so near an edge of the map it differs from the centre passed in.
    v.sPointMiddle = {ch2::s32Add(o.x, z.slGCSizeX / 2), ch2::s32Add(o.y, z.slGCSizeY / 2)};
    v.fRange = ch2::dSingle(z.fEle * h.fMinField * kFieldToRange);
    // The margin comes in window pixels and is scaled to map pixels: 10 at fEle 8 is 80.
    const S32 m = ch2::s32Trunc(iMargin * z.fEle);
    // y counts upwards from the map's bottom edge, so the lower corner has the smaller y.
    v.sPointLeftBottom = {ch2::s32Add(o.x, m), ch2::s32Add(o.y, m)};
    v.sPointRightTop = {ch2::s32Add(o.x, ch2::s32Sub(z.slGCSizeX, m)),
                        ch2::s32Add(o.y, ch2::s32Sub(z.slGCSizeY, m))};
    ERRORCODE status = ch2_PixelToMeter(pMap, &v.sPointLeftBottom, &v.sLeftBottomInMM);
    if (CH2_bIsError(status)) return status;
    status = ch2_PixelToMeter(pMap, &v.sPointRightTop, &v.sRightTopInMM);
    if (CH2_bIsError(status)) return status;
    v.fGridStep = ch2_RoundGridStep(v.fRange);
    // The grid anchors at the middle of the metre corners; a view across 180 degrees at its far
    // east, one across Greenwich or the equator at 0.
    const S32 left = v.sLeftBottomInMM.x, right = v.sRightTopInMM.x;
    const S32 bottom = v.sLeftBottomInMM.y, top = v.sRightTopInMM.y;
    POINT middle;
    if ((left < 0) == (right < 0))
        middle.x = (S32)(((S64)left + right) / 2);
    else
        middle.x = left < 0 ? 0 : 20038299;
    middle.y = (bottom < 0) == (top < 0) ? (S32)(((S64)bottom + top) / 2) : 0;
    status = nv_MeterToDegr(&middle, &v.sGridMiddle);
    if (CH2_bIsError(status)) return status;
    double klat = 0.0;
    // The correction needs the latitude in degrees, so it must come before the next step turns
    // sGridMiddle into minutes.
    nv_DistCorrection(v.sGridMiddle.lat, &klat);
    v.fGridKlat = klat;
    // From here sGridMiddle holds minutes of arc, rounded down to a multiple of the grid step:
    // 54.37 degrees are 3262.2 minutes, with step 5 that is 3260. Negative values also go down, so
    // -6 becomes -10.
    v.sGridMiddle.lat = floor(v.sGridMiddle.lat * 60 / v.fGridStep) * v.fGridStep;
    v.sGridMiddle.lon = floor(v.sGridMiddle.lon * 60 / v.fGridStep) * v.fGridStep;
    // Tested last, so the view is complete even when the centre lies past the right or top edge.
    if (pCentre->x > h.slResolutionX || pCentre->y > h.slResolutionY) return CH2_OUTSIDE;
    return CH2_SUCCESS;
}

// Needs the map zoom and the map view, whose range and origin it converts for the vector decoder.
ERRORCODE ch2_CalcChartView(MAPCONTEXT2* pMap) {
    CHARTVIEW2& c = pMap->sChartView;
    const SINT ovz = pMap->sMapHeader.sEnvLim.iMaxOvz;
    // Rounds the binary logarithm to the nearest whole number: range 6 gives 3, so level 6.
    c.iZoomLevel = ch2::s32Trunc(floor(0.5 + log(pMap->sMapView.fRange) * kLog2) + 3);
    // Map pixels are finer than chart pixels by 2^ovz, so exponent, origin and size all drop by
    // ovz: with ovz 2, scale 3 becomes 1 and origin 4000 becomes 1000. If ovz exceeds the scale,
    // the exponent is negative and the decoder enlarges.
    c.iScaling = ch2::s32Sub(pMap->sMapZoom.iScaling, ovz);
    c.ulViewOrigX = (UINT32)ch2::s32ShiftRight(pMap->sMapView.sPointScreenOrg.x, ovz);
    c.ulViewOrigY = (UINT32)ch2::s32ShiftRight(pMap->sMapView.sPointScreenOrg.y, ovz);
    c.ulViewSizeX = (UINT32)ch2::s32ShiftRight(pMap->sMapZoom.slGCSizeX, ovz);
    c.ulViewSizeY = (UINT32)ch2::s32ShiftRight(pMap->sMapZoom.slGCSizeY, ovz);
    return CH2_SUCCESS;
}

ERRORCODE ch2_GetMapZoom(const MAPCONTEXT2* pMap, MAPZOOM2* pZoom) {
    *pZoom = pMap->sMapZoom;
    return CH2_SUCCESS;
}

// Replaces the zoom only; the map view and chart view keep the values of the old one.
ERRORCODE ch2_SetMapZoom(MAPCONTEXT2* pMap, const MAPZOOM2* pZoom) {
    pMap->sMapZoom = *pZoom;
    return CH2_SUCCESS;
}

ERRORCODE ch2_GetMapView(const MAPCONTEXT2* pMap, MAPVIEW2* pView) {
    *pView = pMap->sMapView;
    return CH2_SUCCESS;
}

ERRORCODE ch2_SetMapView(MAPCONTEXT2* pMap, const MAPVIEW2* pView) {
    pMap->sMapView = *pView;
    return CH2_SUCCESS;
}

ERRORCODE ch2_ClearMapZoom(MAPCONTEXT2* pMap) {
    memset(&pMap->sMapZoom, 0, sizeof pMap->sMapZoom);
    // Matches scale 0, as 2^0 is 1. With 0 here, ch2_SetScreenSize would compute empty sizes.
    pMap->sMapZoom.fEle = 1.0;
    return CH2_SUCCESS;
}

ERRORCODE ch2_ClearMapView(MAPCONTEXT2* pMap) {
    memset(&pMap->sMapView, 0, sizeof pMap->sMapView);
    return CH2_SUCCESS;
}

ERRORCODE ch2_ClearChartView(MAPCONTEXT2* pMap) {
    memset(&pMap->sChartView, 0, sizeof pMap->sChartView);
    return CH2_SUCCESS;
}

// Linear between the map's edges. A pixel off the map is extrapolated and stored too, with
// CH2_OUTSIDE as the status.
ERRORCODE ch2_PixelToMeter(const MAPCONTEXT2* pMap, const POINT* pPixel, POINT* pMeters) {
    const MAPHEADER2& h = pMap->sMapHeader;
    if (h.slResolutionX == 0 || h.slResolutionY == 0) {
        *pMeters = {0, 0};
        return CH2_ZERO_DIVISOR;
    }
    const POINT p = *pPixel;
    const S64 y =
        h.slBottomInMercatorMeters +
        s64RoundedDivide((__int128)p.y * ((S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters),
                         h.slResolutionY, p.y);
    S64 x = h.slLeftInMercatorMeters + s64RoundedDivide((__int128)p.x * s64MapWidth(h), h.slResolutionX, p.x);
    // On a map across 180 degrees the left edge plus the offset can pass the end of the easting
    // range; one full circle brings it back.
    if (x > NV_MAX_X)
        x -= NV_FULL_CIRCLE_X;
    else if (x < -NV_MAX_X)
        x += NV_FULL_CIRCLE_X;
    *pMeters = {ch2::s32Wrap(x), ch2::s32Wrap(y)};
    // The far edges count as inside, so a pixel equal to the resolution is still on the map.
    const bool inside = p.y >= 0 && p.y <= h.slResolutionY && p.x >= 0 && p.x <= h.slResolutionX;
    return inside ? CH2_SUCCESS : CH2_OUTSIDE;
}

// The inverse of ch2_PixelToMeter. Positions beyond the projection's limits are refused with pixel
// (0, 0); those within them but off the map still get a pixel, with CH2_OUTSIDE.
ERRORCODE ch2_MeterToPixel(const MAPCONTEXT2* pMap, const POINT* pMeters, POINT* pPixel) {
    const MAPHEADER2& h = pMap->sMapHeader;
    const POINT q = *pMeters;
    if (q.y < -NV_MAX_Y_INVERSE || q.y > NV_MAX_Y_INVERSE) {
        *pPixel = {0, 0};
        return CH2_NORTHING_RANGE;
    }
    if (q.x < -NV_MAX_X || q.x > NV_MAX_X) {
        *pPixel = {0, 0};
        return CH2_EASTING_RANGE;
    }
    const S64 height = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
    S64 width = (S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters;
    S64 dx = (S64)q.x - h.slLeftInMercatorMeters;
    // Width and offset must change together: if only the width went through nv_AllAround, points
    // beyond 180 degrees would keep a large negative offset.
    if (width < 0) {
        width = (S64)nv_AllAround(h.slRightInMercatorMeters) - nv_AllAround(h.slLeftInMercatorMeters);
        dx = (S64)nv_AllAround(q.x) - nv_AllAround(h.slLeftInMercatorMeters);
    }
    if (height == 0 || width == 0) {
        *pPixel = {0, 0};
        return CH2_ZERO_DIVISOR;
    }
    const S64 dy = (S64)q.y - h.slBottomInMercatorMeters;
    const S64 py = s64RoundedDivide((__int128)h.slResolutionY * dy, height, dy);
    const S64 px = s64RoundedDivide((__int128)dx * h.slResolutionX, width, dx);
    *pPixel = {ch2::s32Wrap(px), ch2::s32Wrap(py)};
    // Judged on the 64-bit values, before the narrowing to S32 can bring a far point back into
    // range.
    const bool inside = px >= 0 && px <= h.slResolutionX && py >= 0 && py <= h.slResolutionY;
    return inside ? CH2_SUCCESS : CH2_OUTSIDE;
}

// Window to map pixels, without clamping: window x 100 at scale 3 with origin 5000 gives 5800.
// ch2_RelativePixels goes the other way.
ERRORCODE ch2_AbsolutePixels(const MAPCONTEXT2* pMap, const POINT* pWindow, POINT* pPixel) {
    const S32 s = pMap->sMapZoom.iScaling & 0xFF;
    const POINT o = pMap->sMapView.sPointScreenOrg;
    // Shifting by 32 or more is undefined for a 32-bit value, so such counts give 0 and the result
    // is the origin.
    const S32 x = s >= 32 ? 0 : (S32)((U32)pWindow->x << s);
    const S32 y = s >= 32 ? 0 : (S32)((U32)pWindow->y << s);
    *pPixel = {ch2::s32Add(x, o.x), ch2::s32Add(y, o.y)};
    return CH2_SUCCESS;
}

// Several map pixels share a window pixel: at scale 3 with origin 5000, x from 5800 to 5807 gives
// 100. The shift rounds down, so a point just left of the origin gives -1, not 0.
ERRORCODE ch2_RelativePixels(const MAPCONTEXT2* pMap, const POINT* pPixel, POINT* pWindow) {
    S32 s = pMap->sMapZoom.iScaling & 0xFF;
    if (s > 31) s = 31;
    const POINT o = pMap->sMapView.sPointScreenOrg;
    *pWindow = {ch2::s32Wrap(((S64)pPixel->x - o.x) >> s), ch2::s32Wrap(((S64)pPixel->y - o.y) >> s)};
    return CH2_SUCCESS;
}

// Goes through Mercator metres. If that conversion fails, pPixel is left as it was.
ERRORCODE ch2_DegrToPixel(const MAPCONTEXT2* pMap, const POSITION* pDegrees, POINT* pPixel) {
    POINT m;
    const ERRORCODE status = nv_DegrToMeter(pDegrees, &m);
    if (CH2_bIsError(status)) return status;
    return ch2_MeterToPixel(pMap, &m, pPixel);
}

ERRORCODE ch2_GeographicToPixel(const MAPCONTEXT2* pMap, const DMS_POSITION* pGeographic, POINT* pPixel) {
    POINT m;
    const ERRORCODE status = nv_GeographicToMeters(&m, pGeographic);
    if (CH2_bIsError(status)) return status;
    return ch2_MeterToPixel(pMap, &m, pPixel);
}

ERRORCODE ch2_PixelToDegr(const MAPCONTEXT2* pMap, const POINT* pPixel, POSITION* pDegrees) {
    POINT m;
    const ERRORCODE status = ch2_PixelToMeter(pMap, pPixel, &m);
    if (CH2_bIsError(status)) return status;
    return nv_MeterToDegr(&m, pDegrees);
}

ERRORCODE ch2_PixelToGeographic(const MAPCONTEXT2* pMap, DMS_POSITION* pGeographic, const POINT* pPixel) {
    POINT m;
    const ERRORCODE status = ch2_PixelToMeter(pMap, pPixel, &m);
    if (CH2_bIsError(status)) return status;
    return nv_MetersToGeographic(&m, pGeographic);
}

// The corners already hold the margin of ch2_CalcMapView; iMargin comes on top of it and is in map
// pixels, not window pixels. A negative one widens the area, and points on the border are inside.
ERRORCODE ch2_IsPointInsideView(const MAPCONTEXT2* pMap, const POINT* pPixel, SINT iMargin, BOOL* pbInside) {
    const POINT lb = pMap->sMapView.sPointLeftBottom, rt = pMap->sMapView.sPointRightTop;
    const S64 x = pPixel->x, y = pPixel->y;
    *pbInside = (S64)lb.x + iMargin <= x && x <= (S64)rt.x - iMargin && (S64)lb.y + iMargin <= y &&
                y <= (S64)rt.y - iMargin;
    return CH2_SUCCESS;
}

// A quick rejection: true only if both ends lie beyond the same side. A segment that passes a
// corner diagonally can miss the view and still yield false, so false means no more than possibly
// visible.
ERRORCODE ch2_IsSegmentOutsideView(const MAPCONTEXT2* pMap, const POINT* pA, const POINT* pB, SINT iMargin,
                                   BOOL* pbOutside) {
    const POINT lb = pMap->sMapView.sPointLeftBottom, rt = pMap->sMapView.sPointRightTop;
    const S64 left = (S64)lb.x + iMargin, right = (S64)rt.x - iMargin;
    const S64 bottom = (S64)lb.y + iMargin, top = (S64)rt.y - iMargin;
    *pbOutside = (pA->x < left && pB->x < left) || (pA->x > right && pB->x > right) ||
                 (pA->y < bottom && pB->y < bottom) || (pA->y > top && pB->y > top);
    return CH2_SUCCESS;
}

// Cuts the line y = dSlope * x + dIntercept, in map pixels, with the view's border: first the left
// and right edges, then the bottom and the top.
ERRORCODE ch2_ViewIntersection(const MAPCONTEXT2* pMap, double dSlope, double dIntercept, POINT* pFirst,
                               POINT* pSecond) {
    const POINT lb = pMap->sMapView.sPointLeftBottom, rt = pMap->sMapView.sPointRightTop;
    POINT* out[2] = {pFirst, pSecond};
    int found = 0;
    // For a nearly vertical line y changes too fast along x, so only the bottom and top edges are
    // used.
    if (fabs(dSlope) < 5729.577893) {
        const S32 edges[2] = {lb.x, rt.x};
        for (const S32 x : edges) {
            const S32 y = ch2::s32Trunc(dSlope * x + dIntercept);
            if (lb.y <= y && y <= rt.y) *out[found++] = {x, y};
        }
        if (found == 2) return CH2_SUCCESS;
    }
    // A horizontal line that met neither side lies above or below the view. Both points stay
    // untouched, and the division by the slope is avoided.
    if (dSlope == 0) return CH2_SUCCESS;
    // With one side already hit, the bottom point is the second and ends the search; with none, it
    // is the first and the top gives the second. The top point is stored without a range test,
    // which rests on the line crossing the view.
    const S32 x = ch2::s32Trunc((lb.y - dIntercept) / dSlope);
    if (lb.x <= x && x <= rt.x) {
        if (found == 1) {
            *pSecond = {x, lb.y};
            return CH2_SUCCESS;
        }
        *pFirst = {x, lb.y};
    }
    *pSecond = {ch2::s32Trunc((rt.y - dIntercept) / dSlope), rt.y};
    return CH2_SUCCESS;
}

// Solves the range formula of ch2_CalcMapView for the scale, rounded to the nearest: a range 6
// times that of scale 0 has the logarithm 2.58 and gives 3. The scale is stored even if the status
// rejects it.
ERRORCODE ch2_CalcScale(const MAPCONTEXT2* pMap, double dRange, SINT* piScale) {
    const MAPHEADER2& h = pMap->sMapHeader;
    *piScale = ch2::s32Trunc(floor(0.5 + log(dRange / (h.fMinField * kFieldToRange)) * kLog2));
    return ulScaleStatus(h, *piScale);
}

// The sign of the divisor is dropped, so the result has the sign of dValue.
ERRORCODE ch2_CalcRatio(double dValue, SINT iDivisor, FLOAT* pfOut) {
    if (iDivisor == 0) {
        *pfOut = 0.0;
        return CH2_ZERO_DIVISOR;
    }
    *pfOut = ch2::dSingle(dValue / fabs((double)iDivisor));
    return CH2_SUCCESS;
}

// pMap is used only for points in pixels, so with bInMeters it may be null, as in ch2_AutoRange.
// If a conversion to degrees fails, the distance stays 0.
ERRORCODE ch2_LinearDistance(const MAPCONTEXT2* pMap, const POINT* pA, const POINT* pB, BOOL bInMeters,
                             FLOAT* pfDistance) {
    *pfDistance = 0.0;
    POINT a = *pA, b = *pB;
    if (!bInMeters) {
        ch2_PixelToMeter(pMap, pA, &a);
        ch2_PixelToMeter(pMap, pB, &b);
    }
    double bearing = 0.0;
    // The bearing comes from the metre positions and is an input of nv_CalcDistance, so it must be
    // found first.
    nv_RouteAngle(&a, &b, &bearing);
    POSITION pa, pb;
    ERRORCODE status = nv_MeterToDegr(&a, &pa);
    if (CH2_bIsError(status)) return status;
    status = nv_MeterToDegr(&b, &pb);
    if (CH2_bIsError(status)) return status;
    double d = 0.0;
    status = nv_CalcDistance(&pa, &pb, bearing, &d);
    *pfDistance = d;
    return status;
}

ERRORCODE ch2_AutoRange(POINT a, POINT b, double dMinimumRange, SINT iWindowPixels, FLOAT* pfRange) {
    // The sides of the rectangle between a and b are measured, not its diagonal. Both horizontal
    // sides are needed, because equal Mercator lengths are different distances at different
    // latitudes.
    const POINT corner1 = {a.x, b.y}, corner2 = {b.x, a.y};
    FLOAT d1, d2, d3;
    ERRORCODE status = ch2_LinearDistance(nullptr, &a, &corner1, TRUE, &d1);
    if (CH2_bIsError(status)) return status;
    status = ch2_LinearDistance(nullptr, &corner1, &b, TRUE, &d2);
    if (CH2_bIsError(status)) return status;
    status = ch2_LinearDistance(nullptr, &a, &corner2, TRUE, &d3);
    if (CH2_bIsError(status)) return status;
    double m = d1 > d2 ? d1 : d2;
    if (d3 > m) m = d3;
    if (m <= kTiny) {
        *pfRange = dMinimumRange;
        return CH2_SAME_POINTS;
    }
    // The range reaches from the middle outwards, so half the longest side has to fit.
    const double half = ch2::dSingle(m * 0.5);
    double r = dPowerOfTwoAtOrAbove(half);
    if (r < dMinimumRange) r = dMinimumRange;
    // The window's size as a share of 512 pixels. With half 5 the range starts at 8 and half / r
    // is 0.625; a window of 256 pixels has the share 0.5, so the range doubles to 16.
    const double f = ch2::dSingle(iWindowPixels * 0.001953125);
    // A window of no pixels would double the range for ever.
    while (f < half / r && isfinite(r)) r *= 2;
    *pfRange = r;
    return CH2_SUCCESS;
}

ERRORCODE ch2_RoundRange(double dValue, FLOAT* pfOut) {
    *pfOut = dPowerOfTwoAtOrAbove(dValue);
    return CH2_SUCCESS;
}

ERRORCODE ch2_RoundToMileFrac(double dValue, double dStep, FLOAT* pfOut) {
    // Written as a negation so that a NaN step is refused as well as 0 and negative ones.
    // Otherwise the nearest multiple is taken, halves upwards: 7.3 with step 0.5 gives 7.5.
    if (!(dStep > 0)) {
        *pfOut = 0.0;
        return CH2_BAD_STEP;
    }
    *pfOut = ch2::dSingle(floor((dValue + dStep * 0.5) / dStep) * dStep);
    return CH2_SUCCESS;
}

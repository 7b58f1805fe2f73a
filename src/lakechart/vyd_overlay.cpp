// The fishing-spot result over a chart image: every result cell as a magenta square when zoomed
// in, one icon per block of about 32 pixels when zoomed out.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "base/gp_navig.h"
#include "base/u_nav_view.h"
#include "graphics/g_icon.h"
#include "graphics/g_image.h"
#include "lakechart/vyd_interface.h"
#include "lakechart/vyd_utm.h"
#include "view/view_icons.h"

namespace {

constexpr S32 kSquareMax = 100;
constexpr S32 kBlockPixels = 32;
constexpr S32 kCellModeScale = 12;

const U8* pu8Square() {
    static U8 s_au8Square[kSquareMax * kSquareMax * 4];
    static const bool filled = [] {
        for (size_t i = 0; i < sizeof s_au8Square; i += 4) {
            s_au8Square[i] = 255;
            s_au8Square[i + 1] = 0;
            s_au8Square[i + 2] = 255;
            s_au8Square[i + 3] = 255;
        }
        return true;
    }();
    (void)filled;
    return s_au8Square;
}

// A zone reaching across 180 degrees gives longitudes beyond it, which the Mercator conversion
// refuses: they are taken round the world.
double dWrapLongitude(double lon) {
    if (lon > 180.0) return lon - 360.0;
    if (lon < -180.0) return lon + 360.0;
    return lon;
}

// UTM of the lake's zone for a point on either side of 180 degrees. The conversion takes every
// longitude into -180 to 180 first, so a point past the meridian from the zone's centre is taken as
// the mirror image about the central meridian, whose easting mirrors about 500,000 m.
void vLakeUtm(CFishSearch* e, double lat, double lon, double* x, double* y) {
    const double centre = std::abs(e->s32GetUtmZone()) * 6.0 - 183.0;
    double d = std::fmod(lon - centre, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    if (std::fabs(centre + d) <= 180.0) {
        e->vGetUtmPosition(lat, centre + d, x, y);
    } else {
        e->vGetUtmPosition(lat, centre - d, x, y);
        *x = 1000000.0 - *x;
    }
}

// Pixel of a UTM point of the lake's zone, relative to the view centre (x across the date line).
POINT ptUtmToPixel(const NAV_VIEW_INFO* pNVI, const BITMAP* pBitmap, double lat, double lon, int centreX,
                   int centreY) {
    POSITION pos = {lat, dWrapLongitude(lon)};
    POINT mm = {0, 0};
    nv_DegrToMeter(&pos, &mm);
    S64 dx = (S64)mm.x - centreX;
    if (dx > NV_MAX_X)
        dx -= NV_FULL_CIRCLE_X;
    else if (dx < -NV_MAX_X)
        dx += NV_FULL_CIRCLE_X;
    const S64 dy = (S64)mm.y - centreY;
    auto sat = [](S64 v) { return (S32)std::clamp<S64>(v, INT32_MIN, INT32_MAX); };
    POINT p = {sat(dx), sat(dy)};
    U_NAV_vConvertMMToPixelVydRotation(&p, &pNVI->RotContext, pNVI->nPixelsPerMMM, pBitmap->pixels_wide / 2,
                                       pBitmap->pixels_high / 2);
    return p;
}

// The cell of a scan position: the nearest grid point. The scans start at a corner converted back
// from whole Mercator metres, a fraction of a metre off the grid; truncating would take the cell
// before for every position and draw each result one cell away. -1 (no cell) outside the grid.
int s32CellIndex(double scan, double origin, S32 cell, U32 cells) {
    const double v = std::max(0.0, std::floor((scan - origin) / cell + 0.5));
    return v < (double)cells ? (int)v : -1;
}

}  // namespace

void U_NAV_vConvertMMToPixelVydRotation(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, S32 nPixelsPerMMM,
                                        int offsetX, int offsetY) {
    S64 x = pPoint->x, y = pPoint->y, n = nPixelsPerMMM;
    // Large scales rotate in sixteenths of a metre.
    if (n > 0x10000) {
        x *= 16, y *= 16;
        n >>= 4;
    }
    if (pRotContext) {
        const S64 c = pRotContext->IntCosAngle, s = pRotContext->IntSinAngle;
        const S64 rx = (c * x - s * y + 512) >> 10, ry = (c * y + s * x + 512) >> 10;
        x = rx, y = ry;
    }
    // Far outside any bitmap: kept there instead of wrapping back in.
    auto sat = [](S64 v) { return (S32)std::clamp<S64>(v, INT32_MIN / 2, INT32_MAX / 2); };
    pPoint->x = sat(((x * n + 0x80000) >> 20) + offsetX);
    pPoint->y = sat(((y * n + 0x80000) >> 20) + offsetY);
}

void G_IMAGE32_vPutRotatedVyd(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                              const POINT* pptRotateCenter, double dRotateAngle) {
    G_IMAGE32_vPutRotated(pDest, pImage32, pptAnchor, pptRotateCenter, dRotateAngle);
}

BOOLEAN CFishSearch::bHasFishInBoundary(double dLeftUtm, double dBottomUtm, double dRightUtm, double dTopUtm,
                                        double* pdFindLon, double* pdFindLat) {
    const S32 cell = m_s32CellSize;
    if (cell < 1 || !std::isfinite(dLeftUtm) || !std::isfinite(dBottomUtm) || !std::isfinite(dRightUtm) ||
        !std::isfinite(dTopUtm) || std::fabs(dLeftUtm) > 1e12 || std::fabs(dBottomUtm) > 1e12)
        return FALSE;
    for (S64 Y = (S64)dBottomUtm; Y < dTopUtm; Y += cell) {
        const int r = s32CellIndex((double)Y, m_dUtmLeftBottomY, cell, m_u32Height);
        for (S64 X = (S64)dLeftUtm; X < dRightUtm; X += cell) {
            const int k = s32CellIndex((double)X, m_dUtmLeftBottomX, cell, m_u32Width);
            if (!bResultBit(k, r)) continue;
            double lat = 0, lon = 0;
            Vyd::ConvertUTMtoLatLonDouble(m_dUtmLeftBottomX + (double)k * cell,
                                          m_dUtmLeftBottomY + (double)r * cell, &lat, &lon, m_s32UtmZone);
            *pdFindLon = lon;
            *pdFindLat = lat;
            return TRUE;
        }
    }
    return FALSE;
}

BOOLEAN T_Vyd_vRenderVydOverlay(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int ChartRelativeCenterXMM,
                                int ChartRelativeCenterYMM, int ChartLeftXMM, int ChartBottomYMM,
                                int ChartRightXMM, int ChartTopYMM, int* ps32SequenceNo) {
    CFishSearch* e = CFishSearch::instance();
    double leftLon, bottomLat, rightLon, topLat, leftUtm, bottomUtm, rightUtm, topUtm;
    if (!e->bGetLakeBoundary(&leftLon, &bottomLat, &rightLon, &topLat) ||
        !e->bGetLakeBoundaryinUTM(&leftUtm, &bottomUtm, &rightUtm, &topUtm) || !e->bHasSearchResult())
        return FALSE;
    if (pBitmap->pixels_wide < 1 || pBitmap->pixels_high < 1) return FALSE;
    POSITION lb = {bottomLat, dWrapLongitude(leftLon)}, rt = {topLat, dWrapLongitude(rightLon)};
    POINT lbMM = {0, 0}, rtMM = {0, 0};
    nv_DegrToMeter(&lb, &lbMM);
    nv_DegrToMeter(&rt, &rtMM);
    if ((lbMM.x < ChartLeftXMM && rtMM.x < ChartLeftXMM) ||
        (lbMM.x > ChartRightXMM && rtMM.x > ChartRightXMM) ||
        (lbMM.y < ChartBottomYMM && rtMM.y < ChartBottomYMM) ||
        (lbMM.y > ChartTopYMM && rtMM.y > ChartTopYMM))
        return FALSE;

    const double mppX = std::fabs((double)ChartRightXMM - ChartLeftXMM) / pBitmap->pixels_wide;
    const double mppY = std::fabs((double)ChartTopYMM - ChartBottomYMM) / pBitmap->pixels_high;

    POINT clipLB = {std::max(lbMM.x, ChartLeftXMM), std::max(lbMM.y, ChartBottomYMM)};
    POINT clipRT = {std::min(rtMM.x, ChartRightXMM), std::min(rtMM.y, ChartTopYMM)};
    POSITION clipLBDeg = {0, 0}, clipRTDeg = {0, 0};
    nv_MeterToDegr(&clipLB, &clipLBDeg);
    nv_MeterToDegr(&clipRT, &clipRTDeg);
    double Lx, By, Rx, Ty;
    vLakeUtm(e, clipLBDeg.lat, clipLBDeg.lon, &Lx, &By);
    vLakeUtm(e, clipRTDeg.lat, clipRTDeg.lon, &Rx, &Ty);

    // A conversion outside the zone's reach gives nothing to scan.
    for (double d : {Lx, By, Rx, Ty})
        if (!std::isfinite(d) || std::fabs(d) > 1e12) return FALSE;

    const S32 c = e->s32GetCellSize();
    const double lbX = e->m_dUtmLeftBottomX, lbY = e->m_dUtmLeftBottomY;
    const int zone = e->s32GetUtmZone();
    // A cell size below 1 would never move the scans on.
    if (c >= 1 && pNVI->nChartScale <= kCellModeScale) {
        const double cells = std::max(c / mppY, c / mppX);
        const S32 v = cells < 1 || std::isnan(cells) ? 1 : (cells > kSquareMax ? kSquareMax : (S32)cells);
        if (v < kSquareMax) {
            const IMAGE32 square = {pu8Square(), nullptr, v, v, ICON_PNG_IMAGE32};
            const POINT origin = {0, 0};
            for (S64 Y = (S64)By; Y < Ty; Y += c) {
                const int r = s32CellIndex((double)Y, lbY, c, e->u32GetHeight());
                // The cells of a row share their northing, and most of the inverse with it.
                UtmInverseRow northing;
                bool northingSet = false;
                for (S64 X = (S64)Lx; X < Rx; X += c) {
                    const int k = s32CellIndex((double)X, lbX, c, e->u32GetWidth());
                    if (!CFishSearch::bResultBit(k, r)) continue;
                    double lat = 0, lon = 0;
                    if (zone == 0) {
                        Vyd::ConvertUTMtoLatLonDouble(lbX + (double)k * c, lbY + (double)r * c, &lat, &lon, zone);
                    } else {
                        if (!northingSet) Vyd::ConvertUTMNorthing(lbY + (double)r * c, zone, &northing);
                        northingSet = true;
                        Vyd::ConvertUTMEasting(northing, lbX + (double)k * c, &lat, &lon);
                    }
                    POINT p =
                        ptUtmToPixel(pNVI, pBitmap, lat, lon, ChartRelativeCenterXMM, ChartRelativeCenterYMM);
                    p.x -= v / 2, p.y -= v / 2;
                    G_IMAGE32_vPutRotatedVyd(pBitmap, &square, &p, &origin, 0);
                }
            }
        }
    } else if (c >= 1) {
        const ICON* icon = &Zvl_Zorvu_Lurecast_Data_Icon;
        const S32 halfW = (S32)G_ICON_u32GetWidth(icon) / 2, halfH = (S32)G_ICON_u32GetHeight(icon) / 2;
        double stepX = std::max<double>(c, std::trunc((kBlockPixels * mppX / c) * c));
        double stepY = std::max<double>(c, std::trunc((kBlockPixels * mppY / c) * c));
        S64 cols = 1, rows = 1;
        if (stepX > Rx - Lx || stepY > Ty - By) {
            stepX = std::trunc(Rx - Lx);
            stepY = std::trunc(Ty - By);
        } else {
            cols = (S64)((Rx - Lx) / stepX + 1);
            rows = (S64)((Ty - By) / stepY + 1);
        }
        for (S64 a = 0; a < cols; a++)
            for (S64 b = 0; b < rows; b++) {
                const double left = std::max(Lx, Lx + a * stepX), right = std::min(Rx, Lx + (a + 1) * stepX);
                const double bottom = std::max(By, By + b * stepY), top = std::min(Ty, By + (b + 1) * stepY);
                double lon = 0, lat = 0;
                if (!e->bHasFishInBoundary(left, bottom, right, top, &lon, &lat)) continue;
                POINT p =
                    ptUtmToPixel(pNVI, pBitmap, lat, lon, ChartRelativeCenterXMM, ChartRelativeCenterYMM);
                p.x -= halfW, p.y -= halfH;
                G_ICON_vPut(pBitmap, icon, &p);
            }
    }
    *ps32SequenceNo = e->s32GetSequenceNo();
    return TRUE;
}

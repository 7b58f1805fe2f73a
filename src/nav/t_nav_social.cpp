// Outlines of the shared live-map tiles on a 2D chart image. Neighbouring outlined tiles share an
// edge, which the tile enumeration flags so that it is drawn once.
#include <algorithm>

#include "base/gp_navig.h"
#include "livemap/u_socialdatamng.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_zql.h"

namespace {

// Eastings repeat every kWorld units, so view corners are computed in 64 bits and folded back into
// the range of plus or minus kHalfWorld.
constexpr S64 kWorld = 40076600, kHalfWorld = 20038300;

// One step past the seam comes back on the other side: 20038400 becomes -20038200. Both limits
// themselves are left as they are.
S32 s32Wrap(S64 x) {
    while (x > kHalfWorld) x -= kWorld;
    while (x < -kHalfWorld) x += kWorld;
    return (S32)x;
}

// Only x wraps. y has no period, so it is clamped to what a POINT can hold before the narrowing
// cast.
bool bToDegrees(S64 x, S64 y, POSITION* pos) {
    const POINT p{s32Wrap(x), (S32)std::max<S64>(-0x7FFFFFFF, std::min<S64>(0x7FFFFFFF, y))};
    return nv_MeterToDegr(&p, pos) == NV_SUCCESS;
}

}  // namespace

void T_NAV_vRenderSocialFrames(NAV_VIEW_INFO* pNVI, BOOLEAN bLeftPane) {
    if (!pNVI || !pNVI->pBitmap || pNVI->nPixelsPerMMM <= 0) return;
    const bool option = T_NAV_u32LiveSetting(FCC(bLeftPane ? "SACE" : "SARE")) != 0;
    if (!option || !U_SOCIALDATAMNG_bDisplayChartTiles(pNVI->nPixelsPerMMM)) return;
    const S64 side = std::max(pNVI->pBitmap->pixels_wide, pNVI->pBitmap->pixels_high);
    // The scale carries 20 fractional bits. A longer side of 800 pixels at a scale of 1 << 20
    // gives a half width of 400.
    const S64 h = (side << 20) / pNVI->nPixelsPerMMM / 2;
    POSITION ul{}, lr{};
    const POINT c = pNVI->ptCenterMM;
    if (!bToDegrees((S64)c.x - h, (S64)c.y + h, &ul) || !bToDegrees((S64)c.x + h, (S64)c.y - h, &lr)) return;
    // The loop below ends only on the last-tile flag, so it is not entered without tiles. Leaving
    // here also comes before the pen is changed.
    if (U_SOCIALDATAMNG_s32EnumerateChartTiles(lr.lat, ul.lat, ul.lon, lr.lon) <= 0) return;
    GR_CONTEXT* gc = &pNVI->GrContext;
    T_NAV_vSetPen(pNVI, 9, STD_PEN, 1);
    const auto pixel = [pNVI](double lat, double lon) {
        const POSITION pos{lat, lon};
        POINT mm{};
        nv_DegrToMeter(&pos, &mm);
        POINT p = T_NAV_ptOffset(pNVI, mm);
        U_NAV_vConvertMMToPixel(&p, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM);
        return p;
    };
    for (;;) {
        double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
        const U32 flags = U_SOCIALDATAMNG_u32GetNextChartTile(&minLat, &maxLat, &minLon, &maxLon);
        if (flags & SOCIAL_TILE_PRESENT) {
            const POINT UL = pixel(maxLat, minLon), UR = pixel(maxLat, maxLon), LR = pixel(minLat, maxLon),
                        LL = pixel(minLat, minLon);
            // Right and bottom edges are drawn for each present tile, the top and left ones only
            // when flagged. Without a top edge the pen starts at the upper right corner instead.
            if (flags & SOCIAL_TILE_TOP_EDGE) {
                gr_SetAbsPenPos(gc, UL.x, UL.y);
                gr_DrawAbsLine(gc, UR.x, UR.y);
            } else {
                gr_SetAbsPenPos(gc, UR.x, UR.y);
            }
            gr_DrawAbsLine(gc, LR.x, LR.y);
            gr_DrawAbsLine(gc, LL.x, LL.y);
            if (flags & SOCIAL_TILE_LEFT_EDGE) gr_DrawAbsLine(gc, UL.x, UL.y);
        }
        if (flags & SOCIAL_TILE_LAST) break;
    }
    gr_SetPatternStatus(gc, FALSE);
    T_NAV_vResetPen(pNVI);
}

// Stand-in of the chart panes (see the header).
#include "charttask/standin_chartview.h"

#include <cmath>

#include "charttask/t_chart_view.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "menu/t_info.h"
#include "nav/t_nav.h"
#include "nav/t_nav_highway.h"
#include "runtime/h_database.h"

namespace {

// A darker tone than the 2D chart's water.
constexpr COLOR kSkyViewWater = G_COLOR_colorFromRGB888(0x5A, 0x8C, 0xBE);
constexpr COLOR kSky = G_COLOR_colorFromRGB888(0xB4, 0xD2, 0xF0);

void vFill(BITMAP* pBitmap, COLOR color, S32 left, S32 bottom, S32 right, S32 top) {
    if (right < left || top < bottom) return;
    const POINT at = {left, bottom};
    G_BOX_vDrawFilled(pBitmap, color, &at, (U32)(right - left + 1), (U32)(top - bottom + 1));
}

void vPublish(const char (&key)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

}  // namespace

void T_CHART_3D_vDrawPremium(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
    static NAV_VIEW_INFO nvi;
    nvi = NAV_VIEW_INFO{};
    nvi.pBitmap = pBitmap;
    T_NAV_vBindContext(&nvi);
    S32 scale = 18;
    H_DATABASE_bFetchS32(FCC("SNBS"), &scale);
    scale = scale < 8 ? 8 : scale > 25 ? 25 : scale;
    // The geometry the perspective view will compute: projection centre, eye offset and scale.
    const U32 x0 = T_INFO_u32XOrigin();
    const bool full = U_VIEW_eCurrentView() == SKYVIEW_VIEW_PRIORITY;
    const S32 d = w.s32ClipLeft > 160 ? w.s32ClipLeft : 160;
    nvi.CenterOffset = x0 != 0
                           ? POINT{full ? 496 : d + (w.s32ClipRight - d) / 2, 455}
                           : POINT{full ? 400 : w.s32ClipLeft + (w.s32ClipRight - w.s32ClipLeft) / 2, 551};
    nvi.nChartScale = scale;
    nvi.nEyeOffsetMM = 1 << (scale - 6);
    nvi.nPixelsPerMMM = (S32)((U32)((859 - x0) / 60) << (32 - scale));
    nvi.nHorizonMM = 4 * nvi.nEyeOffsetMM;
    vPublish("IBCX", nvi.CenterOffset.x);
    vPublish("IBCY", nvi.CenterOffset.y);
    vPublish("IBEO", nvi.nEyeOffsetMM);
    vPublish("IBPM", nvi.nPixelsPerMMM);
    vPublish("IBCR", w.s32ClipRight);

    // The far edge of the ground lies 4 eye offsets ahead: E/10 below the projection centre.
    const S32 horizon = nvi.CenterOffset.y - (S32)(((S64)nvi.nEyeOffsetMM * nvi.nPixelsPerMMM / 10) >> 20);
    vFill(pBitmap, kSkyViewWater, w.s32ClipLeft, w.s32ClipBottom, w.s32ClipRight,
          horizon < w.s32ClipTop ? horizon : w.s32ClipTop);
    vFill(pBitmap, kSky, w.s32ClipLeft, horizon + 1 > w.s32ClipBottom ? horizon + 1 : w.s32ClipBottom,
          w.s32ClipRight, w.s32ClipTop);

    POINT boat{0, 0};
    if (!T_CHART_bFetchPoint("ILON", "ILAT", &boat)) return;
    float heading = 0;
    H_DATABASE_bFetchFloat(FCC("IHDG"), &heading);
    if (!std::isfinite(heading)) heading = 0;
    nvi.ptBoatMM = boat;
    nvi.fBoatHeading = heading;
    POINT centre = boat;
    float view = heading, ichd = 0;
    BOOLEAN cursor = FALSE;
    if (T_NAV_bIsMySkyViewCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW) &&
        H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor) && cursor &&
        T_CHART_bFetchPoint("ICLN", "ICLT", &centre) && H_DATABASE_bFetchFloat(FCC("ICHD"), &ichd) &&
        std::isfinite(ichd))
        view = ichd;
    nvi.ptCenterMM = centre;
    nvi.ptOffsetCenterMM = centre;
    nvi.fHeading = view;
    gr_ResetRotationContext(&nvi.RotContext);
    gr_SetRotationAngle(&nvi.RotContext, (double)view);
    T_NAV_vDrawHighwayOverlay(&nvi);
    T_NAV_vDrawHighwayCompass(&nvi);
}

#include "charttask/t_chart_view.h"

#include <algorithm>
#include <cmath>

#include "base/gp_navig.h"
#include "charttask/standin_chartimage.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "livemap/u_livemapper.h"
#include "nav/t_nav.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_zql.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"

S32 s_s32hasQuarvisOnChartImageMain;
S32 s_s32hasQuarvisOnChartImageRight;

namespace {

constexpr COLOR kSea = 0x3A9C;

// The live map follows the main chart's centre once it moved more than 0.001 degree, asked at most
// every 500 ms.
void vFollowChartCentre(POINT centre) {
    static double s_dLat = 1000.0, s_dLong = 1000.0;
    static U64 s_qwLast = 0;
    POSITION pos;
    if (nv_MeterToDegr(&centre, &pos) != NV_SUCCESS) return;
    const U64 now = L_CLOCK_qwGetTimeInMillis();
    if (s_qwLast != 0 && now - s_qwLast < 500) return;
    if (fabs(pos.lat - s_dLat) <= 0.001 && fabs(pos.lon - s_dLong) <= 0.001) return;
    s_qwLast = now;
    s_dLat = pos.lat;
    s_dLong = pos.lon;
    U_LIVEMAPPER_vUpdateChartCenterPosition(pos.lat, pos.lon);
}

}  // namespace

bool T_CHART_bFetchPoint(const char (&x)[5], const char (&y)[5], POINT* p) {
    S32 vx = 0, vy = 0;
    BOOLEAN okx = FALSE, oky = FALSE;
    if (!H_DATABASE_bFetchS32(FCC(x), &vx, &okx) || !H_DATABASE_bFetchS32(FCC(y), &vy, &oky) || !okx || !oky)
        return false;
    *p = POINT{vx, vy};
    return true;
}

BOOLEAN T_CHART_bGPSNoFix(void) {
    U32 fix = 0;
    BOOLEAN fixValid = FALSE, latValid = FALSE, lonValid = FALSE, hdgValid = FALSE;
    S32 v = 0;
    float h = 0;
    H_DATABASE_bFetchU32(FCC("IPFI"), &fix, &fixValid);
    H_DATABASE_bFetchS32(FCC("ILAT"), &v, &latValid);
    H_DATABASE_bFetchS32(FCC("ILON"), &v, &lonValid);
    H_DATABASE_bFetchFloat(FCC("IHDG"), &h, &hdgValid);
    if (fixValid && fix != 0 && latValid && lonValid) return !hdgValid;
    return fixValid;
}

namespace {

void vDrawPane(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    const POINT ll{pBitmap->s32ClipLeft, pBitmap->s32ClipBottom};
    const S32 width = pBitmap->s32ClipRight - pBitmap->s32ClipLeft + 1;
    const S32 height = pBitmap->s32ClipTop - pBitmap->s32ClipBottom + 1;
    G_BOX_vDrawFilled(pBitmap, kSea, &ll, (U32)width, (U32)height);

    const bool left = psWindowSpec && psWindowSpec->drawWindowType == SPLIT_LEFT_WINDOW;
    static NAV_VIEW_INFO nvi;
    nvi = NAV_VIEW_INFO{};
    nvi.pBitmap = pBitmap;
    T_NAV_vBindContext(&nvi);
    U32 zoom = 20;
    H_DATABASE_bFetchU32(FCC(left ? "SNCL" : "SNCS"), &zoom);
    zoom = zoom < 8 ? 8 : zoom > 25 ? 25 : zoom;
    nvi.nChartScale = (S32)zoom;
    nvi.nPixelsPerMMM = (S32)(1u << (32 - zoom) >> 0);
    H_DATABASE_bUpdateValueU32(FCC("ICPM"), (U32)nvi.nPixelsPerMMM, P_NORMAL);

    POINT boat{0, 0};
    const bool haveBoat = T_CHART_bFetchPoint("ILON", "ILAT", &boat);
    float heading = 0;
    H_DATABASE_bFetchFloat(FCC("IHDG"), &heading);
    nvi.ptBoatMM = boat;
    nvi.fBoatHeading = heading;
    BOOLEAN cursor = FALSE;
    POINT centre = boat;
    if (H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor) && cursor &&
        T_CHART_bFetchPoint("ICLN", "ICLT", &centre))
        nvi.bCursorActive = TRUE;
    else if (!haveBoat)
        return;
    nvi.ptCenterMM = centre;
    nvi.ptOffsetCenterMM = centre;
    nvi.CenterOffset = POINT{pBitmap->s32ClipLeft + width / 2, pBitmap->s32ClipBottom + height / 2};
    nvi.nWindowWidth = width;
    nvi.nWindowHeight = height;
    U32 orientation = 0;
    H_DATABASE_bFetchU32(FCC("SCOR"), &orientation);
    gr_ResetRotationContext(&nvi.RotContext);
    if (orientation == 1 || orientation == 2) {
        float up = heading;
        if (orientation == 1) H_DATABASE_bFetchFloat(FCC("IHDC"), &up);
        nvi.nChartRotation = (S32)up;
        // A bearing of nChartRotation points up the screen.
        gr_SetRotationAngle(&nvi.RotContext, (double)nvi.nChartRotation);
    }
    // The live map lies under the navigation overlays; the left image of two charts is the main pane.
    const bool main = !T_NAV_bIsMyChartPlusChartView(U_VIEW_eCurrentView()) || left;
    if (main) vFollowChartCentre(centre);
    T_CHART_vDrawSourceChart(&nvi, pBitmap, main ? FALSE : TRUE);
    T_NAV_vRenderZQL(&nvi, pBitmap, centre.x, centre.y, pBitmap->s32ClipLeft, pBitmap->s32ClipBottom, width,
                     height, main ? TRUE : FALSE);
    T_NAV_vDrawChartOverlay(&nvi, TRUE, left ? TRUE : FALSE);
}

}  // namespace

void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    if (!pBitmap) return;
    // Only the pane: the other pane of a split view is on the page already.
    const S32 left = pBitmap->s32ClipLeft, right = pBitmap->s32ClipRight, bottom = pBitmap->s32ClipBottom,
              top = pBitmap->s32ClipTop;
    if (psWindowSpec) {
        const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
        pBitmap->s32ClipLeft = std::max(left, w.s32ClipLeft);
        pBitmap->s32ClipRight = std::min(right, w.s32ClipRight);
        pBitmap->s32ClipBottom = std::max(bottom, w.s32ClipBottom);
        pBitmap->s32ClipTop = std::min(top, w.s32ClipTop);
    }
    if (pBitmap->s32ClipLeft <= pBitmap->s32ClipRight && pBitmap->s32ClipBottom <= pBitmap->s32ClipTop)
        vDrawPane(pBitmap, psWindowSpec);
    pBitmap->s32ClipLeft = left;
    pBitmap->s32ClipRight = right;
    pBitmap->s32ClipBottom = bottom;
    pBitmap->s32ClipTop = top;
}

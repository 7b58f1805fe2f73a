/*
 * Draws the heading-up perspective chart pane and the layers laid over a 3D render.
 * T_CHART_vDrawHighwayView fills a view record from stored settings, then either draws ground,
 * land and grid and saves that picture, or restores the saved one if centre, heading, scale, layer
 * and chart state still match. The navigation overlay, sky, compass and tile outlines go on
 * afterwards, so they are not part of the saved picture. The match relies on file-level state that
 * describes the last picture and has to be updated together with it. Both drawing entry points
 * share the map choice and the sky band.
 */
#include "charttask/t_chart_highway.h"

#include <cmath>

#include "base/u_nav.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_persp.h"
#include "charttask/t_chart_persp_land.h"
#include "charttask/t_chart_services.h"
#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "menu/t_info.h"
#include "nav/t_nav_highway.h"
#include "runtime/h_database.h"
#include "view/t_nav_view.h"

const COLOR acPremiumCustomPaletteBlackBackground[8] = {0xDEBA, 0xDEBA, 0xDEBA, 0xFFFF,
                                                        0xFFF5, 0xFFAB, 0x0000, 0xFFFF};
const COLOR acPremiumCustomPaletteWhiteBackground[8] = {0x0000, 0x0000, 0x0000, 0xE000,
                                                        0xC5F7, 0xFFAB, 0xFFFF, 0x0000};

namespace {

constexpr U32 kGround = 96, kCustom = 179, kTileRaster = 31;
constexpr COLOR kSky = 0x3B51;
constexpr S32 kSkyFirstRow = 375, kSkySolidRow = 385;
// Distance from the projection centre at which the sky begins on row 375 + k: 328 pixels on row
// 375, 36 on row 384. From row 385 up the sky has no gap.
constexpr U32 au32SkyStepX[10] = {328, 308, 288, 269, 245, 218, 188, 154, 172, 36};
constexpr S32 kMaxTiles = 256;
constexpr S32 kMinScale = 8, kMapWidth = 2048, kMapHeight = 1536, kMapOverzoom = 8;

// View task only.
NAV_VIEW_INFO s_Remembered{};
bool s_bRemembered = false;
// What the saved picture lacks: the chart left out of an expedited refresh or not loaded yet. A
// resting boat would otherwise keep the grid alone until it moves.
bool s_bRememberedExpedited = false, s_bRememberedCharts = false;
// A different projection centre x makes the saved picture unusable even if the position is the
// same; -1 stands for no draw yet.
S32 s_nLastCentreX = -1;
LAYER_ID s_eHighwayView = NO_VIEW_PRIORITY;

// A missing "SPAL" counts as the white background.
bool bBlackBackground() {
    U32 palette = 1;
    return H_DATABASE_bFetchU32(FCC("SPAL"), &palette) && palette == 2;
}

// Tile outlines and the premium highway colours share this one table entry, so it holds whichever
// was set last and has to be set before each use.
void vSetCustom(COLOR c) {
    COLOR_vSetColorTableSection(kCustom, 1, &c);
}

// The outline of a tile, its edges clipped to the visible region like the shore lines.
void vTileOutline(NAV_VIEW_INFO* v, const BOX_BOUNDS& t) {
    // Corners run south-west, south-east, north-east, north-west, so joining each to the next,
    // modulo 4, closes the rectangle.
    const S32 xs[4] = {t.s32West, t.s32East, t.s32East, t.s32West},
              ys[4] = {t.s32South, t.s32South, t.s32North, t.s32North};
    POINT rel[4];
    for (int i = 0; i < 4; i++)
        rel[i] = {(S32)T_CHART_s64WrapX((S64)xs[i] - v->ptOffsetCenterMM.x),
                  (S32)((S64)ys[i] - v->ptOffsetCenterMM.y)};
    for (int i = 0; i < 4; i++) {
        // Copies, because clipping and projection change the points in place while each corner
        // also serves the neighbouring edge.
        POINT a = rel[i], b = rel[(i + 1) % 4];
        const bool in = T_CHART_bPerspectiveVisible(a, &v->RotContext, v->nEyeOffsetMM) &&
                        T_CHART_bPerspectiveVisible(b, &v->RotContext, v->nEyeOffsetMM);
        // An edge with both ends visible needs no clipping. The others are trimmed before
        // projection, or dropped if nothing of them remains.
        if (!in && !U_NAV_bClipLineToHighwayView(&a, &b, &v->RotContext, v->nEyeOffsetMM)) continue;
        U_NAV_vConvertMMToHighwayViewPixel(&a, 0, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM,
                                           v->nEyeOffsetMM);
        U_NAV_vConvertMMToHighwayViewPixel(&b, 0, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM,
                                           v->nEyeOffsetMM);
        gr_SetAbsPenPos(&v->GrContext, a.x, a.y);
        gr_DrawAbsLine(&v->GrContext, b.x, b.y);
    }
}

void vTileOutlines(NAV_VIEW_INFO* v) {
    U32 on = 0;
    if (!H_DATABASE_bFetchU32(FCC("SCMB"), &on) || on == 0) return;
    // Static, so that 256 boxes do not sit on the stack; the tiles are fetched again at each call.
    static BOX_BOUNDS s_tiles[kMaxTiles];
    S32 n = 0;
    T_CHART_3D_vGetTilesInCurrentDataset(s_tiles, kMaxTiles, &n);
    // The same values as entry 4 of the two premium palettes.
    vSetCustom(bBlackBackground() ? 0xFFF5 : 0xC5F7);
    gr_SetColor(&v->GrContext, kTileRaster);
    for (S32 i = 0; i < n && i < kMaxTiles; i++) vTileOutline(v, s_tiles[i]);
}

bool bShowNavaids() {
    U32 on = 0;
    return H_DATABASE_bFetchU32(FCC("SCSN"), &on) && on != 0;
}

// A vector-kit map around the view's offset centre for the perspective features; false when there
// is none to draw from.
bool bChooseMap(NAV_VIEW_INFO* v, MAPCONTEXT2* m) {
    if (!T_CHART_bChartsAreLoaded() || v->nChartScale < kMinScale) return false;
    T_CHART_vInitializeMapContext(m, kMapWidth, kMapHeight);
    // The chooser takes a non-const pointer, so it gets a copy and the view's offset centre cannot
    // change. It also receives v->ptCenterRel to fill, so choosing a map alters the view record.
    POINT centre = v->ptOffsetCenterMM;
    const ERRORCODE rc =
        T_CHART_eChooseView(CHART_FILETYPE_ZV1, v->nChartScale - 2, &centre, m, &v->ptCenterRel, kMapOverzoom,
                            nullptr, nullptr, TRUE, v->bOldEyes);
    // A chosen map whose header has a zero resolution counts as no map, and the caller falls back
    // to drawing without it.
    return rc == CH2_SUCCESS && m->sMapHeader.slResolutionX != 0 && m->sMapHeader.slResolutionY != 0;
}

// Land, grid, shore lines and navaids; the grid alone without a map, below scale 8 and while the
// refresh is expedited.
void vDrawChart(NAV_VIEW_INFO* v, BOOLEAN bExpedited) {
    MAPCONTEXT2 map;
    if (bExpedited || !bChooseMap(v, &map)) {
        T_CHART_vRenderPerspectiveLatLonLines(v);
        return;
    }
    // The order is the layering: the land fill would cover the grid if it came later, and shore
    // lines and navaids have to end up on top of both.
    T_CHART_eRenderPerspectiveLand(&map, v);
    T_CHART_vRenderPerspectiveLatLonLines(v);
    T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, v, TRUE, bShowNavaids() ? TRUE : FALSE);
}

}  // namespace

void T_CHART_vSetPremiumHighwayViewCustomColor(U32 u32ColorIndex) {
    // Both palettes have eight entries; a larger index leaves the table entry as it was.
    if (u32ColorIndex >= 8) return;
    vSetCustom(bBlackBackground() ? acPremiumCustomPaletteBlackBackground[u32ColorIndex]
                                  : acPremiumCustomPaletteWhiteBackground[u32ColorIndex]);
}

void T_CHART_vDrawHighwaySky(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap) {
    const S32 c = pNVI->CenterOffset.x;
    const U32 x0 = T_INFO_u32XOrigin();
    const S32 left = pBitmap->s32ClipLeft, right = pBitmap->s32ClipRight;
    for (S32 k = 0; k < 10; k++) {
        const S32 y = kSkyFirstRow + k, w = (S32)au32SkyStepX[k];
        // With the centre at 400 and a step of 328, the left band ends at column 72 and the right
        // band begins at 727. A negative c - w turns into a huge unsigned number and passes the
        // first test, so the signed comparison with left is what rejects it.
        if ((U32)(c - w) >= x0 && c - w >= left) G_LINE_vDrawRow(pBitmap, kSky, left, c - w, y);
        if ((U32)(c + w - 1) <= (U32)right) G_LINE_vDrawRow(pBitmap, kSky, c + w - 1, right, y);
    }
    const S32 top = pBitmap->pixels_high_full_screen - 1;
    for (S32 y = kSkySolidRow; y <= top; y++) G_LINE_vDrawRow(pBitmap, kSky, left, right, y);
}

void T_CHART_vDrawHighwayView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    if (!pBitmap || !psWindowSpec) return;
    BITMAP pane;
    if (!T_CHART_bPaneOf(pBitmap, psWindowSpec, &pane)) return;
    S32 scale = 0, lat = 0, lon = 0;
    float heading = 0;
    if (T_CHART_bHasChartInPopupWindow() || !H_DATABASE_bFetchS32(FCC("SNBS"), &scale)) {
        T_CHART_vFillPanePlain(&pane);
        return;
    }
    // Without a receiver the view looks north from where the boat was last known to be (or the
    // unit's default place), as the chart pane does, with no boat or navigation drawn there.
    const bool noReceiver = !T_CHART_bCheckErrorConditions(&lat, &lon, &heading);
    if (noReceiver && !T_CHART_bPositionWithoutReceiver(&lat, &lon)) {
        T_CHART_vFillPanePlain(&pane);
        return;
    }
    NAV_VIEW_INFO v{};
    v.ptBoatMM = {lon, lat};
    // A heading that is NaN or infinite, or a missing receiver, gives 0, which is north. A finite
    // "IHDC" value below replaces the heading.
    v.fBoatHeading = !noReceiver && std::isfinite(heading) ? heading : 0.0f;
    float corrected = 0;
    if (!noReceiver && H_DATABASE_bFetchFloat(FCC("IHDC"), &corrected) && std::isfinite(corrected))
        v.fBoatHeading = corrected;
    v.nChartScale = scale;
    v.ptCenterMM = v.ptBoatMM;
    v.fHeading = v.fBoatHeading;
    BOOLEAN on = FALSE;
    POINT cursor{0, 0};
    float cursorHeading = 0;
    // Centre and heading switch to the cursor together, and only once each value has been fetched
    // and the heading is finite. ptBoatMM keeps the boat's own position.
    if (T_NAV_bIsMySkyViewCursorView(psWindowSpec->currentLayer, psWindowSpec->activeWindow) &&
        H_DATABASE_bFetchBoolean(FCC("ICAC"), &on) && on && T_CHART_bFetchPoint("ICLN", "ICLT", &cursor) &&
        H_DATABASE_bFetchFloat(FCC("ICHD"), &cursorHeading) && std::isfinite(cursorHeading)) {
        v.ptCenterMM = cursor;
        v.fHeading = cursorHeading;
        v.bCursorActive = TRUE;
    }
    S32 east = 0, north = 0;
    if (H_DATABASE_bFetchS32(FCC("SCON"), &east) && H_DATABASE_bFetchS32(FCC("SCOT"), &north) &&
        (east || north)) {
        // The sum is made in 64 bits to avoid overflow. Eastings wrap round the globe, while
        // northings stop at the limit on either side.
        const S64 y = (S64)v.ptCenterMM.y + north;
        v.ptOffsetCenterMM = {(S32)T_CHART_s64WrapX((S64)v.ptCenterMM.x + east),
                              (S32)(y > T_CHART_MAX_NORTHING    ? T_CHART_MAX_NORTHING
                                    : y < -T_CHART_MAX_NORTHING ? -T_CHART_MAX_NORTHING
                                                                : y)};
    } else {
        v.ptOffsetCenterMM = v.ptCenterMM;
    }
    gr_ResetRotationContext(&v.RotContext);
    gr_SetRotationAngle(&v.RotContext, (double)v.fHeading);
    v.pBitmap = &pane;
    T_NAV_vBindContext(&v);
    gr_SetPatternStatus(&v.GrContext, FALSE);
    gr_SetTranspAttr(&v.GrContext, 0, 15);
    v.nWindowWidth = pane.s32ClipRight - pane.s32ClipLeft + 1;
    v.nWindowHeight = pane.pixels_high;
    T_CHART_vCalculateHighwayParameters(&v, pane.s32ClipLeft, pane.s32ClipRight, psWindowSpec->currentLayer);

    CHART_BITMAP_STATE* st = T_CHART_psBitmapState(FALSE);
    // A picture saved for another layer must not be restored, so a change of layer raises the flag
    // that the comparison below reads.
    if (psWindowSpec->currentLayer != s_eHighwayView) {
        st->bInvalidateSavedBitmap = TRUE;
        s_eHighwayView = psWindowSpec->currentLayer;
    }
    // An expedited picture is good enough only for another expedited refresh, and one drawn before
    // the charts were loaded only while they still are not. The boat's position is not compared,
    // since the boat is not part of the saved picture.
    const bool same = s_bRemembered && v.CenterOffset.x == s_nLastCentreX && !st->bInvalidateSavedBitmap &&
                      s_Remembered.nChartScale == v.nChartScale &&
                      s_Remembered.ptCenterMM.x == v.ptCenterMM.x &&
                      s_Remembered.ptCenterMM.y == v.ptCenterMM.y &&
                      std::fabs(s_Remembered.fHeading - v.fHeading) <= 0.0001f &&
                      (!s_bRememberedExpedited || psWindowSpec->bExpedited) &&
                      (s_bRememberedCharts || !T_CHART_bChartsAreLoaded());
    s_nLastCentreX = v.CenterOffset.x;
    if (same) {
        T_CHART_vRestorePanePicture(&pane);
        // A restored picture skips the map choice that fills this field, so it comes from the
        // record saved with the picture.
        v.ptCenterRel = s_Remembered.ptCenterRel;
    } else {
        if (st->bInvalidateSavedBitmap) {
            st->bInvalidateSavedBitmap = FALSE;
            st->eSavedBitmapState = SBS_NONE;
        }
        const POINT at = {pane.s32ClipLeft, pane.s32ClipBottom};
        G_BOX_vDrawFilled(&pane, COLOR_colEntry(kGround), &at, (U32)v.nWindowWidth,
                          (U32)(pane.s32ClipTop - pane.s32ClipBottom + 1));
        // Read before drawing: if loading finishes while the chart is being drawn, the picture
        // stays marked as lacking charts and the next call redraws it.
        s_bRememberedCharts = T_CHART_bChartsAreLoaded() != FALSE;
        vDrawChart(&v, psWindowSpec->bExpedited);
        // Saved before the overlays go on; later, old boat and route graphics would come back with
        // each restore.
        T_CHART_vSavePanePicture(&pane);
        s_Remembered = v;
        s_bRemembered = true;
        s_bRememberedExpedited = psWindowSpec->bExpedited != FALSE;
    }
    if (!noReceiver) T_NAV_vDrawHighwayOverlay(&v);
    // The sky follows the navigation overlay and covers whatever of it reaches above the horizon;
    // the compass then goes on top of the sky.
    T_CHART_vDrawHighwaySky(&v, &pane);
    if (!T_NAV_bIsMyInstrumentView(psWindowSpec->currentLayer)) T_NAV_vDrawHighwayCompass(&v);
    vTileOutlines(&v);
}

void T_CHART_vDrawPremiumHighwayViewOverlay(NAV_VIEW_INFO* pNVI) {
    if (!pNVI || !pNVI->pBitmap) return;
    T_NAV_vBindContext(pNVI);
    gr_SetPatternStatus(&pNVI->GrContext, FALSE);
    gr_SetTranspAttr(&pNVI->GrContext, 0, 15);
    T_CHART_vRenderPerspectiveLatLonLines(pNVI);
    T_NAV_vDrawHighwayOverlay(pNVI);
    MAPCONTEXT2 map;
    // The navaid setting is tested first, so the map search is skipped when navaids are off.
    if (bShowNavaids() && bChooseMap(pNVI, &map))
        T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, pNVI, FALSE, TRUE);
    T_CHART_vDrawHighwaySky(pNVI, pNVI->pBitmap);
    T_NAV_vDrawHighwayCompass(pNVI);
}

// Clearing s_bRemembered is enough to force a full redraw at the next call; the rest returns to
// its starting values.
void T_CHART_vResetHighwayView(void) {
    s_Remembered = NAV_VIEW_INFO{};
    s_bRemembered = false;
    s_bRememberedExpedited = false;
    s_bRememberedCharts = false;
    s_nLastCentreX = -1;
    s_eHighwayView = NO_VIEW_PRIORITY;
}

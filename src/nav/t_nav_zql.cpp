// The live depth and bottom maps over a 2D chart pane: per pane one image pair that the live-map
// overlays fill from the shared grid for the pane's geometry and settings, blended into the chart
// with the depth labels; the delete action over mapped data; the colour bar that explains the
// colours.
#include "nav/t_nav_zql.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "livemap/u_livemapper.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_overlay.h"
#include "menu/u_menu.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_livemap_blit.h"
#include "nav/t_nav_newdata.h"
#include "nav/t_nav_overlay.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/u_convert.h"
#include "texts/u_text_nav.h"

// Start values that hold until a pane's visibility key is read; a failed read in T_NAV_vRenderZQL
// leaves them as they are.
BOOLEAN s_bShowZQLData = TRUE;
BOOLEAN s_bShowZQLRightPaneData = FALSE;
BOOLEAN s_bZQLDeleteMenuRegistered = FALSE;
// The area in which vDeleteMenu last found data. The menu action takes no arguments, so
// T_NAV_vDeleteZQLData reads it from here.
double s_dZQLDeleteDataLat = 0, s_dZQLDeleteDataLong = 0, s_dZQLDeleteDataDiameter = 0;
S32 s_s32BTDisplayMinRange = 0;

namespace {

// Pixels per side of the square images, one byte a pixel: a depth image takes 1600 * 1600 =
// 2,560,000 bytes.
constexpr S32 kDepthSide = 1600, kBottomSide = 1024;
// Width of the world in Mercator units. An x lies between -kHalfWorld and kHalfWorld; a sum or
// difference outside that range is brought back by one kWorld.
constexpr S64 kWorld = 40076600, kHalfWorld = 20038300;

// The panes' images (7.1 MB in all), allocated when first drawn: a unit that never builds a live
// map never touches them.
U8* pQuarvisOverlay = nullptr;
U8* pQuarvisOverlayRight = nullptr;
U8* pBTOverlay = nullptr;
U8* pBTOverlayRight = nullptr;
ZQL_OVERLAY QuarvisRenderingOverlay, QuarvisRenderingOverlayRight;
BT_OVERLAY BTRenderingOverlay, BTRenderingOverlayRight;
// The mask colour of the image descriptors; the blitters do not read it.
const COLOR transparent_color[1] = {0xF81F};
// Shared by both panes: size and data are set again before a blit, so they describe the pane drawn
// last.
IMAGE32 sZqlOverlayIcon, sBtOverlayIcon;
bool init = false;
S32 s32MenuOnCount = 0;
BOOLEAN bMenuActive = FALSE;
// Per pane (0 main, 1 right): whether the pane's chart image holds soundings of the depth layer
// or of the bottom layer; a colour bar explains only what the pane shows.
std::atomic<bool> s_abDepthShown[2], s_abBottomShown[2];

// One pane's settings and images.
struct Pane {
    // A transparency of 0 switches its layer or bottom type off; the overlay records get the value
    // times 0.01.
    U32 u32Transparency, u32BHTransparency, u32VegTransparency, u32ContourColour;
    BOOLEAN* pbShow;
    bool bBottomLayer, bContours, bShading;
    float fInterval;
    // Pointers to the file's image pointers, so that an image allocated through a short-lived Pane
    // is still there for the next frame.
    U8 **ppu8Depth, **ppu8Bottom;
    ZQL_OVERLAY* pZql;
    BT_OVERLAY* pBt;
};

// The array reference takes a literal of four characters and its terminator; a key of another
// length does not compile.
U32 u32Live(const char (&k)[5]) {
    return T_NAV_u32LiveSetting(FCC(k));
}

// Reads the pane's settings afresh, so a Pane is a snapshot for one call. The show flag, images
// and records are held by pointer, and changes made through them reach the file's state.
Pane pane(bool bLeft) {
    if (bLeft)
        return Pane{u32Live("SACT"),      u32Live("SAHL"),      u32Live("SAVL"),
                    u32Live("SAC4"),      &s_bShowZQLData,      u32Live("SABL") != 0,
                    u32Live("SACL") != 0, u32Live("SACD") != 0, s_fZQLContourIntervalValue,
                    &pQuarvisOverlay,     &pBTOverlay,          &QuarvisRenderingOverlay,
                    &BTRenderingOverlay};
    return Pane{u32Live("SART"),         u32Live("SARH"),          u32Live("SARV"),
                u32Live("SARC"),         &s_bShowZQLRightPaneData, u32Live("SABR") != 0,
                u32Live("SARL") != 0,    u32Live("SARD") != 0,     s_fZQLContourIntervalValueRight,
                &pQuarvisOverlayRight,   &pBTOverlayRight,         &QuarvisRenderingOverlayRight,
                &BTRenderingOverlayRight};
}

// A pane's images, zeroed, allocated at their first use with their records bound to them; null
// when there is no memory for them.
U8* pu8DepthImage(U8** pp, ZQL_OVERLAY* z) {
    // A failed allocation leaves the pointer null, so the next frame tries again. Once there is an
    // image the record is not bound again, which would bring its defaults back.
    if (!*pp) {
        *pp = static_cast<U8*>(calloc((size_t)kDepthSide * kDepthSide, 1));
        U_MAPGENERATOR_bInitZqlOverlay(z, reinterpret_cast<char*>(*pp));
    }
    return *pp;
}

U8* pu8BottomImage(U8** pp, BT_OVERLAY* b) {
    if (!*pp) {
        *pp = static_cast<U8*>(calloc((size_t)kBottomSide * kBottomSide, 1));
        U_MAPGENERATOR_bInitBtOverlay(b, reinterpret_cast<char*>(*pp));
    }
    return *pp;
}

// Types 1 and 2 have transparencies of their own and are off at 0; for other types the layer
// switch alone decides.
bool bBottomDrawn(const Pane& p) {
    const U32 type = u32Live("SABT");
    if (!p.bBottomLayer) return false;
    if (type == 1) return p.u32BHTransparency != 0;
    if (type == 2) return p.u32VegTransparency != 0;
    return true;
}

bool bFloatKey(const char (&k)[5], float* pf) {
    float v = 0;
    // A missing key or a NaN or infinite value leaves *pf alone, so callers put the default in
    // first and may ignore the result.
    if (!H_DATABASE_bFetchFloat(FCC(k), &v) || !std::isfinite(v)) return false;
    *pf = v;
    return true;
}

bool bBoolKey(const char (&k)[5], bool* pb) {
    BOOLEAN v = FALSE;
    // As in bFloatKey, the caller's default survives a failed read.
    if (!H_DATABASE_bFetchBoolean(FCC(k), &v)) return false;
    *pb = v != FALSE;
    return true;
}

// Offset from the centre, x brought across the date line.
POINT ptRelative(POINT pt, S32 cx, S32 cy) {
    // 64 bits, as the difference of two S32 may not fit in one. From cx = 20000000 to x =
    // -20000000 the difference is -40000000, and adding kWorld gives the short way round, 76600.
    S64 dx = (S64)pt.x - cx;
    if (dx > kHalfWorld) dx -= kWorld;
    if (dx < -kHalfWorld) dx += kWorld;
    return POINT{(S32)dx, (S32)((S64)pt.y - cy)};
}

// Offers the delete item while the cursor is active, the chart is zoomed in far enough and mapped
// data lies near the cursor, and withdraws it when one of these fails. The registered flag keeps
// repeated frames from registering it twice.
void vDeleteMenu(const NAV_VIEW_INFO* pNVI) {
    bool offer = false;
    if (pNVI->bCursorActive) {
        const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
        const S64 L = row ? row->nMeters : 0;
        // M is the scale bar's length L in Mercator units, V its length in pixels times 1048576.
        // An unknown chart scale gives L = 0 and so V = 0, which the V > 0 test stops before the
        // divisions.
        const S64 M = ((S64)U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y) * L) >> 10;
        const S64 V = (S64)pNVI->nPixelsPerMMM * M;
        float lat = 0, lon = 0;
        // 838860800 is 800 * 1048576, so 800 pixels must span less than 1000 metres. A 100 m bar
        // drawn 100 pixels long gives 800 and passes; drawn 50 pixels long it gives 1600 and
        // fails.
        if (V > 0 && L * 838860800 / V < 1000 && bFloatKey("ICTD", &lat) && bFloatKey("ICND", &lon)) {
            // 67108864 is 64 * 1048576: the diameter is the ground length under 64 pixels, 64 m
            // for a 100 m bar of 100 pixels.
            const double diameter = (double)L * 67108864.0 / (double)V;
            if (U_LIVEMAPPER_bRawDataCloseToCursor(lat, lon, diameter) == 1) {
                offer = true;
                if (!s_bZQLDeleteMenuRegistered) {
                    U_MENU_bRegisterSubMenuActionMenu(Delete_Item, Quarvis_Source, nullptr,
                                                      MENU_QUARVIS_DELETE, T_NAV_vDeleteZQLData, FALSE,
                                                      M_BASIC);
                    U_MENU_bRegisterFloatingActionMenu(Quarvis_Source, Delete_Item, nullptr,
                                                       MENU_QUARVIS_DELETE, T_NAV_vDeleteZQLData, FALSE,
                                                       M_BASIC);
                    s_bZQLDeleteMenuRegistered = TRUE;
                }
                // Stored on every offer, not just at registration, so the action follows the
                // cursor while the item stays registered.
                s_dZQLDeleteDataLat = lat;
                s_dZQLDeleteDataLong = lon;
                s_dZQLDeleteDataDiameter = diameter;
            }
        }
    }
    if (!offer && s_bZQLDeleteMenuRegistered) {
        U_MENU_bUnregisterSubMenuItem(Quarvis_Source, Delete_Item);
        U_MENU_bUnregisterFloatingMenuItem(Quarvis_Source, Delete_Item);
        s_bZQLDeleteMenuRegistered = FALSE;
    }
}

// Copies the settings into the record ahead of the buffer update. The values set first are the
// defaults for keys that cannot be read.
void vApplyZqlSettings(ZQL_OVERLAY* z, const Pane& p) {
    bool master = true, shallow = true, range = false;
    float swh = 10, sx = 10, sm = 0;
    bBoolKey("SDH0", &master);
    bBoolKey("SHP0", &shallow);
    bFloatKey("SWH0", &swh);
    bBoolKey("SH10", &range);
    bFloatKey("SX10", &sx);
    bFloatKey("SM10", &sm);
    // The SDH0 switch counts only under map source 4; otherwise the two highlights follow their
    // own keys.
    if (T_NAV_u32GetMapSource() != 4) master = true;
    // vRangeLabel is given the same defaults for these two keys, so the colour bar's numbers agree
    // with the map when the keys are unset.
    float mn = 0, mx = 15.24f;
    bFloatKey("SACN", &mn);
    bFloatKey("SACX", &mx);
    z->m_s32HighlightColor = (int)u32Live("SAC2");
    z->m_s32ShallowWaterColor = (int)u32Live("SAC3");
    z->m_s32ZQLColorPalette = (int)u32Live("SAC1");
    z->m_dRangeMin = mn;
    z->m_dRangeMax = mx;
    z->u32CurrentDepthUnit = s_u32CurrentDepthUnit;
    z->m_dHighlightDepthMin = sm;
    z->m_dHighlightDepthMax = sx;
    z->m_dWaterLevelOffset = 0;
    z->m_bWaterLevelOffsetOn = 0;
    z->m_dShallowWaterHighlightMax = swh;
    z->m_bHighlightDepth = master && range;
    z->m_bShallowWaterHighlight = master && shallow;
    z->m_bContours = p.bContours;
    z->m_s32ContourLineColor = (int)p.u32ContourColour;
    z->m_s32ZQLDepthShadingOn = p.bShading;
    z->m_dContourSpacing = p.fInterval;
    // Percent to fraction: 60 becomes 0.6.
    z->m_dTransparency = p.u32Transparency * 0.01;
}

// Type, ranges and palettes come from keys common to both panes; only the two transparencies are
// the pane's own.
void vApplyBtSettings(BT_OVERLAY* b, const Pane& p) {
    b->s32BtType = (int)u32Live("SABT");
    b->m_s32BTBHMinRange = (int)u32Live("SABI");
    b->m_s32BTBHMaxRange = (int)u32Live("SABA");
    b->m_s32BTBHColorPalette = (int)u32Live("SABC");
    b->m_s32BTVegMinRange = (int)u32Live("SAVI");
    b->m_s32BTVegMaxRange = (int)u32Live("SAVA");
    b->m_s32BTVegColorPalette = (int)u32Live("SAVC");
    b->m_dBTBHTransparency = p.u32BHTransparency * 0.01;
    b->m_dBTVegTransparency = p.u32VegTransparency * 0.01;
}

}  // namespace

ZQL_OVERLAY* T_NAV_pZQLOverlay(BOOLEAN bLeftPane) {
    return bLeftPane ? &QuarvisRenderingOverlay : &QuarvisRenderingOverlayRight;
}

void T_NAV_vDeleteZQLData(void) {
    log_me("[%d]%s: delete data at (%f,%f) diameter %f\n", __LINE__, __func__, s_dZQLDeleteDataLat,
           s_dZQLDeleteDataLong, s_dZQLDeleteDataDiameter);
    U_LIVEMAPPER_vDeleteDataAndRefresh(s_dZQLDeleteDataLat, s_dZQLDeleteDataLong, s_dZQLDeleteDataDiameter);
    // The next render call to take this flag passes bMenuActive as FALSE to the buffer updates,
    // even with a menu still open.
    s_bZQLSettingUpdated = TRUE;
    U_MAPGENERATOR_bSetZqlUpdated();
}

// Works in a fixed order: visibility, delete menu, grid corners on the bitmap, geometry into the
// records, image binding, settings, buffer updates, blits. A return on the way leaves the "CALL"
// or "CACD" key as it was.
void T_NAV_vRenderZQL(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int ChartRelativeCenterX,
                      int ChartRelativeCenterY, int s32ScreenClipXLeft, int s32ScreenClipYBottom,
                      int s32ScreenClipWidth, int s32ScreenClipHeight, BOOLEAN bLeftPane) {
    if (pBitmap == nullptr) {
        log_me("[%d]%s: ZQL will fail because pBitmap is NULL", __LINE__, __func__);
        return;
    }
    if (!pNVI) return;
    const bool left = bLeftPane != FALSE;
    // Cleared ahead of the returns below, so a pane that draws nothing gets no colour bar on the
    // strength of an older frame.
    s_abDepthShown[left ? 0 : 1] = false;
    s_abBottomShown[left ? 0 : 1] = false;
    Pane p = pane(left);
    {
        BOOLEAN show = *p.pbShow;
        FOURCHARID key = FCC(left ? "SACH" : "SARO");
        // Under map source 4 visibility is kept per preset: with preset 2 the left pane reads key
        // SDz2 and the right one SDU2.
        if (T_NAV_u32GetMapSource() == 4) {
            U32 preset = 0;
            H_DATABASE_bFetchU32(FCC(left ? "SCCS" : "SCCR"), &preset);
            key = left ? MAKE_FOURCHARID('S', 'D', 'z', '0' + preset)
                       : MAKE_FOURCHARID('S', 'D', 'U', '0' + preset);
        }
        // Has to come before depthOn is worked out, which reads the flag through the same pointer.
        if (H_DATABASE_bFetchBoolean(key, &show)) *p.pbShow = show;
    }
    bool depthOn = p.u32Transparency != 0 && *p.pbShow;
    bool bottomOn = bBottomDrawn(p);
    if (!init) {
        sZqlOverlayIcon = IMAGE32{nullptr, transparent_color, 0, 0, ICON_PNG_IMAGE32};
        sBtOverlayIcon = IMAGE32{nullptr, transparent_color, 0, 0, ICON_PNG_IMAGE32};
        U_MAPGENERATOR_vInitQuarvisRendering();
        init = true;
    }
    if (!depthOn && !bottomOn) return;
    vDeleteMenu(pNVI);

    double dLeft = 0, dBottom = 0, dRight = 0, dTop = 0;
    // Without a boundary nothing is drawn, but control still reaches the key update at the end.
    if (U_MAPGENERATOR_bGetQuarvisBoundary(&dLeft, &dBottom, &dRight, &dTop)) {
        const POSITION llPos{dBottom, dLeft}, urPos{dTop, dRight};
        POINT llMM{}, urMM{};
        if (nv_DegrToMeter(&llPos, &llMM) != NV_SUCCESS || nv_DegrToMeter(&urPos, &urMM) != NV_SUCCESS ||
            pNVI->nPixelsPerMMM <= 0)
            return;
        // Taking both corners relative to the centre keeps a grid across the date line in one
        // piece: with the centre at 20038300, corners at 20030000 and -20030000 become -8300 and
        // 8300.
        const POINT llRel = ptRelative(llMM, ChartRelativeCenterX, ChartRelativeCenterY);
        const POINT urRel = ptRelative(urMM, ChartRelativeCenterX, ChartRelativeCenterY);
        POINT ll = llRel, ur = urRel;
        U_NAV_vConvertMMToPixelZQL(&ll, pNVI->nPixelsPerMMM, pBitmap->pixels_wide / 2,
                                   pBitmap->pixels_high / 2);
        U_NAV_vConvertMMToPixelZQL(&ur, pNVI->nPixelsPerMMM, pBitmap->pixels_wide / 2,
                                   pBitmap->pixels_high / 2);
        const S32 W = pBitmap->pixels_wide, H = pBitmap->pixels_high;
        // Skips a grid whose two corners both lie beyond the same side or within about 50 pixels
        // of it: for W = 800, both x below 50 or both at 751 or more. The corners are placed
        // without the chart's rotation.
        if ((ll.x < 50 && ur.x < 50) || (ll.x >= W - 49 && ur.x >= W - 49) || (ll.y < 50 && ur.y < 50) ||
            (ll.y >= H - 49 && ur.y >= H - 49) || ur.x < ll.x || ur.y < ll.y)
            return;
        // A grid on one pixel column (or a flat box) has no scale to draw it with.
        if (ur.x == ll.x || urRel.x <= llRel.x || urRel.y <= llRel.y) return;
        // Screen pixels per grid cell, the grid being 1024 cells wide. A grid 512 pixels wide
        // gives 0.5, and the records get the inverse, 2 cells per pixel.
        const double dScale = (ur.x - ll.x) / 1024.0;
        ZQL_OVERLAY* z = p.pZql;
        BT_OVERLAY* b = p.pBt;
        z->dScale = z->dScale2 = 1.0 / dScale;
        b->dScale = 1.0 / dScale;
        const double a = pNVI->RotContext.AngleRad;
        // Pixels from the middle of the full screen to the middle of the clip rectangle.
        const double dx = s32ScreenClipXLeft + s32ScreenClipWidth / 2 - pBitmap->pixels_wide_full_screen / 2;
        const double dy =
            s32ScreenClipYBottom + s32ScreenClipHeight / 2 - pBitmap->pixels_high_full_screen / 2;
        const double ppm = pNVI->nPixelsPerMMM / 1048576.0;
        // Turns that offset by the chart's rotation and converts it to Mercator units. With
        // nPixelsPerMMM = 524288, ppm is 0.5, so at angle 0 a dx of 100 pixels becomes 200 units.
        const S64 cxRel = std::llround((std::cos(a) * dx + std::sin(a) * dy) / ppm);
        const S64 cyRel = std::llround((-std::sin(a) * dx + std::cos(a) * dy) / ppm);
        // The centre has to be within the world again before it is converted to degrees. y does
        // not wrap; it is clamped so that narrowing to S32 cannot change its sign.
        S64 cx = ChartRelativeCenterX + cxRel;
        if (cx > kHalfWorld) cx -= kWorld;
        if (cx < -kHalfWorld) cx += kWorld;
        const POINT centreMM{
            (S32)cx, (S32)std::max<S64>(INT32_MIN, std::min<S64>(INT32_MAX, ChartRelativeCenterY + cyRel))};
        POSITION centre{};
        nv_MeterToDegr(&centreMM, &centre);
        z->dChartCenterLat = centre.lat;
        z->dChartCenterLong = centre.lon;
        z->dChartRot = a;
        z->s32ScreenW = s32ScreenClipWidth;
        z->s32ScreenH = s32ScreenClipHeight;
        // The clip centre as a place in the bottom grid, from 0 at the left or lower edge to 1023
        // at the right or upper one; halfway gives 511.5. It falls outside that range when the
        // clip centre is off the grid.
        b->dScrCenterPixX = (double)(cxRel - llRel.x) * 1023.0 / (double)(urRel.x - llRel.x);
        b->dScrCenterPixY = (double)(cyRel - llRel.y) * 1023.0 / (double)(urRel.y - llRel.y);
        b->dPixRelScale = 1023.0 * 1048576.0 / ((double)(urRel.y - llRel.y) * pNVI->nPixelsPerMMM);

        const U32 menu = s_eCurrentMenu.load();
        if (menu == 0) s32MenuOnCount = 0;
        // Read and cleared in one step, so a change flagged by another task in between is not
        // lost.
        const BOOLEAN settingUpdated = s_bZQLSettingUpdated.exchange(FALSE);
        // With a menu open, counts 1, 2, 3 give TRUE, TRUE, FALSE, so one call in three updates
        // the buffers as if no menu were open. A changed setting does so at once.
        bMenuActive = menu != 0 && (++s32MenuOnCount % 3) != 0 && !settingUpdated;
        // Bound to their images before this frame's settings go in: binding sets the defaults.
        if (depthOn && !pu8DepthImage(p.ppu8Depth, z)) depthOn = false;
        if (bottomOn && !pu8BottomImage(p.ppu8Bottom, b)) bottomOn = false;
        vApplyZqlSettings(z, p);
        vApplyBtSettings(b, p);

        if (depthOn) {
            // A failed update drops the layer for this frame, image and labels alike, through the
            // test in drawDepth.
            depthOn = U_MAPGENERATOR_bUpdateZQLBufferResample_V2(z, bMenuActive) != FALSE;
            if (depthOn) {
                sZqlOverlayIcon.s32Width = sZqlOverlayIcon.s32Height = kDepthSide;
                sZqlOverlayIcon.data = z->ps32QuarvisBuffer;
            }
        }
        (left ? s_s32hasQuarvisOnChartImageMain : s_s32hasQuarvisOnChartImageRight) = 15;
        if (bottomOn) {
            bottomOn = U_MAPGENERATOR_bUpdateBTBuffer(b, bMenuActive) != FALSE;
            if (bottomOn) {
                sBtOverlayIcon.s32Width = sBtOverlayIcon.s32Height = kBottomSide;
                sBtOverlayIcon.data = b->ps32BtBuffer;
                s_s32BTDisplayMinRange = b->m_s32RangeMin;
            }
        }
        const double angle = (float)pNVI->RotContext.AngleRad;
        const auto drawDepth = [&] {
            if (!depthOn) return;
            T_NAV_vUpdateZQLNeonColorPaletteVector(z->m_QuarvisColor, z->s32QuarvisActiveColorNumber);
            // The blitter's answer decides whether a colour bar may explain this layer.
            s_abDepthShown[left ? 0 : 1] =
                vPutRotatedZQL_V2(pBitmap, &sZqlOverlayIcon, angle, s32ScreenClipXLeft, s32ScreenClipYBottom,
                                  s32ScreenClipWidth, s32ScreenClipHeight, z) != FALSE;
            // After the image, so that the labels lie on it; dScale thins them out with the zoom.
            T_NAV_vRenderZQLLabel(pNVI, pBitmap, z, ChartRelativeCenterX, ChartRelativeCenterY,
                                  s32ScreenClipXLeft, s32ScreenClipYBottom, s32ScreenClipWidth,
                                  s32ScreenClipHeight, dScale);
        };
        const auto drawBottom = [&] {
            if (bottomOn)
                s_abBottomShown[left ? 0 : 1] =
                    vPutRotatedBT(pBitmap, &sBtOverlayIcon, angle, s32ScreenClipXLeft, s32ScreenClipYBottom,
                                  s32ScreenClipWidth, s32ScreenClipHeight, b) != FALSE;
        };
        // The main pane's shading setting orders both panes.
        if (u32Live("SACD") != 0) {
            // Here the bottom layer goes over the depth image and its labels; in the other branch
            // the depth image and labels end up on top.
            drawDepth();
            drawBottom();
        } else {
            drawBottom();
            drawDepth();
        }
    }
    H_DATABASE_bUpdateValueBoolean(FCC(left ? "CALL" : "CACD"), FALSE, P_NORMAL);
}

// ---- Colour bar.

const ICON* T_NAV_pZQLDepthColorBar(U32 u32Palette) {
    // The setting's numbers have gaps and differ from the icons' own: 6 gives Palette_4, 31 gives
    // Palette_9. Numbers not listed, 0 included, get the range bar.
    switch (u32Palette) {
        case 1:
            return &Quarvis_Generic_Palette_1;
        case 2:
            return &Quarvis_Generic_Palette_2;
        case 3:
            return &Quarvis_Generic_Palette_3;
        case 6:
            return &Quarvis_Generic_Palette_4;
        case 8:
            return &Quarvis_Generic_Palette_5;
        case 9:
            return &Quarvis_Generic_Palette_6;
        case 10:
            return &Quarvis_Generic_Palette_7;
        case 11:
            return &Quarvis_Generic_Palette_8;
        case 31:
            return &Quarvis_Generic_Palette_9;
        case 32:
            return &Quarvis_Generic_Palette_10;
        case 33:
            return &Quarvis_Generic_Palette_11;
        case 34:
            return &Quarvis_Generic_Palette_12;
        default:
            return &Quarvis_Range_ColorBar;
    }
}

namespace {

// A palette setting outside its table falls back to the setting's default.
const ICON* pBottomBar(const ICON* const* table, U32 u32Count, U32 u32Setting, U32 u32Default,
                       const char* pcKey) {
    // Settings count from 1, the table from 0. A setting of 9 with 7 palettes and default 1 is
    // logged and reads table[0]. The default itself is not checked, so it must lie within 1 to
    // u32Count.
    if (u32Setting < 1 || u32Setting > u32Count) {
        log_me("[%d]%s: %s palette %u outside 1-%u, using %u", __LINE__, __func__, pcKey,
               (unsigned)u32Setting, (unsigned)u32Count, (unsigned)u32Default);
        u32Setting = u32Default;
    }
    return table[u32Setting - 1];
}

// pcKey needs four characters. dDefault is in the stored unit, since it goes through the same
// conversion as a stored value.
void vRangeLabel(BITMAP* b, const char* pcKey, double dDefault, S32 s32X, S32 s32Y, bool bRightEnd,
                 S32 s32BarWidth) {
    float v = (float)dDefault;
    H_DATABASE_bFetchFloat(MAKE_FOURCHARID(pcKey[0], pcKey[1], pcKey[2], pcKey[3]), &v);
    double d = v;
    const UNIT_TYPE unit = (UNIT_TYPE)s_u32CurrentDepthUnit;
    if (unit == U_FEET || unit == U_FATHOMS) d = dConvertFromInternal(d, D_DEPTH, unit);
    // Ahead of the cast to int, which cannot hold a NaN or a huge value; the limit also keeps the
    // text to eight digits and a sign.
    if (!std::isfinite(d) || std::fabs(d) > 1e7) return;
    // Room for 16 narrow characters to be widened in place, with a terminator.
    char text[2 * 16 + 2] = {};
    snprintf(text, 16, "%d", (int)std::lround(d));
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(text);
    const FONT_DEF* font = U_MENU_pBold14();
    const S32 w = (S32)G_STRING_u32GetWidth(font, (const BYTE*)text);
    // With the bar at 100, 200 wide, and a text of 30, the right label starts at 266 and its box
    // spans 264 to 298; the left label starts at 102 and its box at 100.
    const S32 tx = bRightEnd ? s32X + s32BarWidth - w - 4 : s32X + 2;
    const POINT box{tx - 2, s32Y};
    G_BOX_vDrawFilled(b, COLOR_colEntry(237), &box, (U32)(w + 4), 18);
    POINT at{tx, s32Y + 3};
    G_STRING_vPut(b, COLOR_colEntry(35), &at, font, text);
}

}  // namespace

// Measured from the clip's right edge. For an edge at 800 and a bar 200 wide, a plain view gives
// (590, 73) with SNUP set and (590, 10) without; an instrument view gives (477, 96) and (590, 96).
// An unreadable SNUP counts as FALSE.
POINT T_NAV_ptZQLColorBarPosition(const BITMAP* pBitmap, const ICON* pBar, BOOLEAN bRightPane) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    BOOLEAN nup = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SNUP"), &nup);
    const bool instruments =
        view == CHART_INSTRUMENT_VIEW_PRIORITY || view == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY;
    const S32 right = pBitmap->s32ClipRight;
    POINT p{right - pBar->nWidth - 10, 73};
    if ((!bRightPane &&
         (view == CHART_PLUS_CHART_VIEW_PRIORITY || view == CHART_PLUS_CHART_ICE_VIEW_PRIORITY)) ||
        !nup) {
        p.y = 10;
        if (instruments) p = POINT{right - pBar->nWidth - (nup ? 123 : 10), 96};
    } else if (instruments) {
        p = POINT{right - pBar->nWidth - 123, 96};
    }
    return p;
}

// Relies on the shown flags from the pane's latest T_NAV_vRenderZQL, so it belongs after that
// call. Mode 1 explains the depth layer, mode 2 the bottom layer; other modes draw nothing.
void T_NAV_vRenderZQLColorBar(NAV_VIEW_INFO* pNVI, BOOLEAN bRightPane) {
    if (!pNVI || !pNVI->pBitmap) return;
    const Pane p = pane(!bRightPane);
    const U32 mode = u32Live(bRightPane ? "SARA" : "SACB");
    const U32 type = u32Live("SABT");
    const int paneIndex = bRightPane ? 1 : 0;
    const ICON* bar = nullptr;
    bool depthBar = false;
    if (mode == 1) {
        if (p.u32Transparency == 0 || !*p.pbShow || !s_abDepthShown[paneIndex]) return;
        bar = T_NAV_pZQLDepthColorBar(u32Live("SAC1"));
        depthBar = true;
    } else if (mode == 2) {
        if (!p.bBottomLayer || (type == 1 ? p.u32BHTransparency : p.u32VegTransparency) == 0) return;
        // Type 0 is explained with the depth palette, so there it is the depth layer that must be
        // on the chart.
        if (!(type == 0 ? s_abDepthShown[paneIndex] : s_abBottomShown[paneIndex])) return;
        if (type == 1) {
            bar = pBottomBar(g_ZQL_Hardness_Palette, 6, u32Live("SABC"), 4, "SABC");
        } else if (type == 2) {
            bar = pBottomBar(g_ZQL_Vegetaion_Palette, 7, u32Live("SAVC"), 1, "SAVC");
        } else if (type == 0) {
            bar = T_NAV_pZQLDepthColorBar(u32Live("SAC1"));
            depthBar = true;
        } else {
            bar = &Quarvis_Range_ColorBar;
        }
    } else {
        return;
    }
    const POINT at = T_NAV_ptZQLColorBarPosition(pNVI->pBitmap, bar, bRightPane);
    G_ICON_vPut(pNVI->pBitmap, bar, &at);
    // SACN and SACX are depths, so the hardness and vegetation bars go without numbers.
    if (!depthBar) return;
    vRangeLabel(pNVI->pBitmap, "SACX", 15.24, at.x, at.y, true, bar->nWidth);
    vRangeLabel(pNVI->pBitmap, "SACN", 0, at.x, at.y, false, bar->nWidth);
}

// T_NAV_vRenderZQL sets the counters to 15 even when a buffer update failed and nothing was
// blitted, so the shown flags are tested along with them.
BOOLEAN T_NAV_bWillRenderZQLColorBar(void) {
    return ((s_s32hasQuarvisOnChartImageMain >= 1 && s_abDepthShown[0]) ||
            (s_s32hasQuarvisOnChartImageRight >= 1 && s_abDepthShown[1])) &&
                   u32Live("SACT") != 0 && s_bShowZQLData
               ? TRUE
               : FALSE;
}

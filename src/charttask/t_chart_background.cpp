// The background render of a chart window on the render tick (see t_chart_render.h).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_render.h"
#include "charttask/t_chart_services.h"
#include "charttask/t_chart_slots.h"
#include "charttask/t_chart_task.h"
#include "graphics/raster/gp_gl.h"
#include "lakechart/chartlib.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "view/t_nav_view.h"
#include "view/u_view.h"

namespace {

// Draws one pane's chart into a cached image and tells the view when it is ready. The entry point
// gathers position, cursor, offsets, rotation and layer options into a Call. Without an overlay it
// makes one single render; with one it works in passes that render the overlay layer, render the
// base layer and blend both into a composite. Each pass takes a free record and finds the work of
// earlier passes in the image cache by path name. Records are marked incomplete, handed over and
// disowned under mutex 21.
constexpr S32 kPasses = 4;

// Chart task only.
LAYER_ID s_ePrevView = NO_VIEW_PRIORITY;
std::mutex s_PopupMutex;
POINT s_ChartInPopupWindowCenterMM = {0, 0};

// Holds RES_CHART_IMAGES for one scope. Copying is deleted because a second object would unlock
// the mutex twice.
struct Lock21 {
    Lock21() { L_MUTEX_LockWait(RES_CHART_IMAGES); }
    ~Lock21() { L_MUTEX_Unlock(RES_CHART_IMAGES); }
    Lock21(const Lock21&) = delete;
    Lock21& operator=(const Lock21&) = delete;
};

// What differs between panes. A null predicate or a zero offset key means the pane has none: the
// popup is accepted in any view and has no cursor or pan offset. eStored is the type written to
// the record, so a popup image is stored as MAIN.
struct Window {
    BOOLEAN (*pfnView)(LAYER_ID);
    BOOLEAN (*pfnCursor)(S32, S32);
    FOURCHARID offsetX, offsetY;
    CHART_TYPE eStored;
};

// The sum is made in 64 bits so it can't overflow before it is brought back in range. An x that is
// 10 past the half-earth limit has one earth taken off, while y stops at its limit. One turn is
// corrected, no more.
POINT ptShifted(POINT c, S64 dx, S64 dy) {
    S64 x = (S64)c.x + dx, y = (S64)c.y + dy;
    if (x > T_CHART_HALF_EARTH_MM) x -= T_CHART_EARTH_MM;
    if (x < -T_CHART_HALF_EARTH_MM) x += T_CHART_EARTH_MM;
    if (y > T_CHART_MAX_NORTHING) y = T_CHART_MAX_NORTHING;
    if (y < -T_CHART_MAX_NORTHING) y = -T_CHART_MAX_NORTHING;
    return {(S32)x, (S32)y};
}

bool bHas(FOURCHARID id) {
    DB_DATA_TYPE v;
    return H_DATABASE_bFetch(id, &v) != FALSE;
}

// A missing key and a NaN, the one value unequal to itself, both count as 0, that is no offset.
float fKey(FOURCHARID id) {
    float v = 0;
    if (!H_DATABASE_bFetchFloat(id, &v) || !(v == v)) return 0;
    return v;
}

// One call's state: the view, the window and what the passes share.
struct Call {
    U32 scale;
    CHART_TYPE eType;
    CHART_TYPE eStored;
    BOOLEAN bOldEyes, bHasOffset;
    S32 rotation;
    POINT chartOffset;  // "SCON", "SCOT"
    NAV_VIEW_INFO nvi;
    char path[T_CHART_PATH_ID_BYTES];
    // Set by each render that gets a usable view. A composite takes it over from the layer drawn
    // before it, or 0 if this call drew none.
    S32 lastSuitability;
};

// Points the drawing context at the record's own pixels and puts the centre at half width and half
// height. It runs for each record taken, since the bitmap can differ and v is restored between
// passes.
void vSetUpView(Call& c, CHART_IMAGE* rec) {
    NAV_VIEW_INFO& v = c.nvi;
    v.pBitmap = rec->pBitmap;
    gr_InitGC(&v.GrContext, PIXELDIM{T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT}, rec->pBitmap->pBuffer);
    gr_SetPatternStatus(&v.GrContext, FALSE);
    gr_SetBitmapZoom(&v.GrContext, 1, 1);
    gr_SetBitmapDirection(&v.GrContext, 0);
    gr_SetTranspAttr(&v.GrContext, 0, 15);
    v.CenterOffset = {T_CHART_IMAGE_WIDTH / 2, T_CHART_IMAGE_HEIGHT / 2};
    gr_ResetRotationContext(&v.RotContext);
    if (c.rotation != 0) gr_SetRotationAngle(&v.RotContext, (double)c.rotation);
    T_CHART_vInitializeMapContext(&rec->MapContext, T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT);
}

// Vertical scale in pixels a metre times 2^20, rounded to nearest, then halved once per zoom step.
// For vEngineFrame's map at scale 12 that is 16 << 20 shifted right by 4, so 2^20, one pixel a
// metre. A map of zero height gives 0; a negative zoom is taken as none.
S32 s32PixelsPerMMM(const MAPCONTEXT2& m) {
    const S64 h = (S64)m.sMapHeader.slTopInMercatorMeters - m.sMapHeader.slBottomInMercatorMeters;
    if (h == 0) return 0;
    const S64 v = (((S64)m.sMapHeader.slResolutionY << 20) + h / 2) / h;
    const S32 k = m.sMapZoom.iScaling;
    return (S32)(k >= 0 ? (k > 62 ? 0 : v >> k) : v);
}

// Renaming the path keeps the record and its pixels but makes later lookups by the layer's name
// miss it, so the layer is drawn again. Null is accepted because a lookup may have found nothing.
void vDisown(CHART_IMAGE* img) {
    if (!img) return;
    Lock21 lock;
    snprintf(img->PathID, sizeof img->PathID, "%s", "INVALID");
}

// The record's view fields for the render about to fill it (under mutex 21); its percentage is the
// caller's.
void vFillRecord(const Call& c, CHART_IMAGE* rec, S32 ppm, S32 suit, const char* path, U8 transparency) {
    rec->bRenderComplete = FALSE;
    rec->nPixelsPerMMM = ppm;
    rec->ptCenterRel = c.nvi.ptCenterRel;
    rec->RotContext = c.nvi.RotContext;
    rec->nSuitability = suit;
    rec->nChartRotation = c.rotation;
    rec->bChartView = TRUE;
    memset(rec->PathID, 0, sizeof rec->PathID);
    // The path text keeps all of a composite's nine characters: see the cache's lookup.
    snprintf(rec->PathID, sizeof rec->PathID, "%s", path);
    rec->QuarvisTransparency = transparency;
    rec->Chart_Type = (U8)c.eStored;
}

// A map context that frames the engine's or the lake chart library's image: a whole-world map of 2^(12 -
// scale) pixels a metre whose view is the 1024 x 768 image around the centre.
void vEngineFrame(MAPCONTEXT2* m, POINT centre, S32 scale) {
    T_CHART_vInitializeMapContext(m, T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT);
    MAPHEADER2& h = m->sMapHeader;
    h.slLeftInMercatorMeters = -(SLONG)T_CHART_HALF_EARTH_MM;
    h.slRightInMercatorMeters = (SLONG)T_CHART_HALF_EARTH_MM;
    h.slBottomInMercatorMeters = -(SLONG)T_CHART_MAX_NORTHING;
    h.slTopInMercatorMeters = (SLONG)T_CHART_MAX_NORTHING;
    // 16 pixels a metre at zoom exponent 0, halved by each exponent step above scale 8.
    h.slResolutionX = (SLONG)(T_CHART_EARTH_MM * 16);
    h.slResolutionY = (SLONG)(2 * T_CHART_MAX_NORTHING * 16);
    h.iChartDeviceId = -1;
    m->sMapZoom.iScaling = scale > 8 ? scale - 8 : 0;
    // Metres per pixel: at scale 14 it is 4, so the view reaches 2048 m to each side of the centre
    // and 1536 m up and down. That matches zoom 6 above, where 16 pixels halved six times is 1/4;
    // the two must change together.
    const double perPixel = std::ldexp(1.0, scale - 12);
    const S32 hx = (S32)(T_CHART_IMAGE_WIDTH / 2 * perPixel), hy = (S32)(T_CHART_IMAGE_HEIGHT / 2 * perPixel);
    m->sMapView.sLeftBottomInMM = {(S32)T_CHART_s64WrapX((S64)centre.x - hx), centre.y - hy};
    m->sMapView.sRightTopInMM = {(S32)T_CHART_s64WrapX((S64)centre.x + hx), centre.y + hy};
}

// The render of the engine or the lake chart library into an image framed by vEngineFrame, under
// mutex 104.
ERRORCODE eEngineRender(const Call& c, NAV_VIEW_INFO* v, S32* pPercentage) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    const bool right = c.eType == CHART_TYPE_MAIN && view == CHART_PLUS_CHART_VIEW_PRIORITY;
    T_CHART_vFillBackground(&v->GrContext);
    // Held for the whole library call, since the pass that switches the chart card takes the same
    // mutex.
    L_MUTEX_LockWait(RES_QMK_ZVLIMAGE);
    const U32 st = U_CHART_GENERIC_vRenderChart(v, right ? TRUE : FALSE, pPercentage);
    L_MUTEX_Unlock(RES_QMK_ZVLIMAGE);
    return st == U_CHART_GENERIC_STATUS_OK ? CH2_SUCCESS : T_CHART_ABANDONED;
}

// One render into the taken record (see the single render of the background render).
void vSingleRender(Call& c, CHART_IMAGE* rec, CHART_IMAGE* existing, BOOLEAN bCoveredByImage,
                   const char* path, U8 transparency) {
    NAV_VIEW_INFO& v = c.nvi;
    const bool kit = U_CHART_GENERIC_bIsChartZadavezor() != FALSE;
    S32 suit = 0;
    BOOLEAN coveredByView = FALSE;
    const ERRORCODE rc = T_CHART_eChooseView(CHART_FILETYPE_ZV1, (S32)c.scale, &v.ptOffsetCenterMM,
                                             &rec->MapContext, &v.ptCenterRel, T_CHART_s32AllowedOverzoom(),
                                             &suit, &coveredByView, TRUE, c.bOldEyes);
    const MAPVIEW2& mv = rec->MapContext.sMapView;
    // The chart engine and the lake chart library draw their own charts: without a vector-kit map of
    // the place (a unit without built-in vector charts) their image is framed by the view alone.
    const bool engineFrame = (rc != CH2_SUCCESS || mv.sLeftBottomInMM.y == mv.sRightTopInMM.y) &&
                             (U_CHART_GENERIC_bIsChartVossart() || U_CHART_GENERIC_bIsChartTarnmark());
    if (engineFrame) {
        vEngineFrame(&rec->MapContext, v.ptOffsetCenterMM, (S32)c.scale);
        suit = T_CHART_SUIT_CENTRE;
        // The frame is the view's own, centred on it: a new image covers the pane wherever an older
        // one reaches it only in part, so the older one must not stand in for it.
        coveredByView = TRUE;
    } else if (rc != CH2_SUCCESS || mv.sLeftBottomInMM.y == mv.sRightTopInMM.y) {
        T_CHART_vReturnUnusedChartImage(rec);
        return;
    }
    c.lastSuitability = suit;
    if (existing) {
        S32 rot, es, pct;
        BOOLEAN complete;
        {
            Lock21 lock;
            rot = existing->nChartRotation;
            es = existing->nSuitability;
            pct = existing->s32RenderingPercentage;
            complete = existing->bRenderComplete;
        }
        // The older image is kept when it covers the pane or the new one would not either, is
        // turned by less than 6 degrees, suits at least as well, and is at 100 percent or still
        // incomplete. An image at 40 degrees serves a request for 45 but not for 46; one marked
        // complete at 60 percent is drawn again.
        if ((bCoveredByImage || !coveredByView) && T_CHART_nAbsRotationDiff(rot, c.rotation) < 6 &&
            es >= suit && (pct == 100 || !complete)) {
            T_CHART_vReturnUnusedChartImage(rec);
            return;
        }
    }
    S32 ppm = s32PixelsPerMMM(rec->MapContext);
    if (c.bOldEyes && kit) ppm *= 2;
    double vossart = 1.0;
    if (U_CHART_GENERIC_bIsChartTarnmark()) {
        // The library's factor is taken for the scale of the chosen map, not of the view's last render
        // (none yet in a fresh call: a factor of 0 and a render that always fails).
        v.nPixelsPerMMM = ppm;
        ppm = (S32)(ppm * U_CHART_GENERIC_fScaleAdjustment(&v));
    } else if (U_CHART_GENERIC_bIsChartVossart()) {
        // The engine's scale follows from the view alone: 2^(32 - 12) = 2^20 at scale 12. If the
        // chosen map gives 2^19, the stored adjustment is 2.0. A ppm of 0 leaves it at 1.0 instead
        // of dividing.
        const S32 engine = (S32)((S64)1 << (32 - c.scale));
        vossart = ppm ? (double)engine / ppm : 1.0;
        ppm = engine;
    }
    v.nPixelsPerMMM = ppm;
    // Paired with the FALSE at the end; no return lies between, and a new one would have to clear
    // it.
    T_CHART_vSetRendering(TRUE);
    // The order counts: with a vector kit the centre first moves to the middle of the map's view,
    // then it is turned into map pixels, then freed of the chart offset. With an offset of 50, a
    // centre moved to 1052 gives ptCenterMM 1002. vFillRecord copies ptCenterRel, so it comes
    // after.
    if (kit) ch2_PixelToMeter(&rec->MapContext, &mv.sPointMiddle, &v.ptOffsetCenterMM);
    T_CHART_vConvertMMtoRelPixel(&rec->MapContext, &v.ptOffsetCenterMM, &v.ptCenterRel);
    v.ptCenterMM = ptShifted(v.ptOffsetCenterMM, -(S64)c.chartOffset.x, -(S64)c.chartOffset.y);
    {
        Lock21 lock;
        vFillRecord(c, rec, ppm, suit, path, transparency);
        rec->s32RenderingPercentage = 0;
        // Progress carries over from an unfinished image of the same scale: one at 60 starts the
        // new record at 60 rather than 0.
        if (existing && existing->s32RenderingPercentage < 100 && existing->nPixelsPerMMM == ppm)
            rec->s32RenderingPercentage = existing->s32RenderingPercentage;
        rec->dVossartScaleAdjustment = vossart;
    }
    T_CHART_vSetRenderTarget(&v, rec);
    RESOURCECONTEXT2* res = nullptr;
    bool drawn = false;
    // vEngineFrame sets device -1, so there is no card resource to ask for; otherwise a null
    // resource means nothing is drawn.
    if (!engineFrame) T_CHART_bGetResourceContext(&res, rec->MapContext.sMapHeader.iChartDeviceId);
    if (res || engineFrame) {
        const ERRORCODE st = engineFrame
                                 ? eEngineRender(c, &v, &rec->s32RenderingPercentage)
                                 : T_CHART_eRenderDetailedMap(&rec->MapContext, res, &v,
                                                              &rec->s32RenderingPercentage, TRUE, c.eType);
        if (st == CH2_SUCCESS) {
            T_CHART_vRenderMapBorders(&v);
            {
                Lock21 lock;
                rec->s32VydSequenceNo = 0;
                // The plotter's layer callbacks publish the scale of a vector-kit image; the engine's
                // framed image has none.
                if (engineFrame) rec->nChartScale = (S32)c.scale;
            }
            if (kit) T_CHART_eRenderPortPageInfo(&v);
            drawn = true;
        }
    }
    {
        // Handed over drawn and complete in one step.
        Lock21 lock;
        // This also runs after an abandoned draw, which is why drawn, not the complete flag,
        // decides whether the view is told. The target is cleared in the same step, so it doesn't
        // point at a record already handed over.
        T_CHART_vSetRenderTarget(nullptr, nullptr);
        rec->bRenderComplete = TRUE;
        // An unfinished older image is withdrawn under the same lock, so a reader holding the
        // mutex doesn't find both complete.
        if (existing && existing->s32RenderingPercentage < 100) {
            existing->bRenderComplete = FALSE;
            existing->nChartScale = -1;
        }
    }
    // Told only once handed over: a view told before would find the image being drawn skipped and
    // the one it replaces still current, show that one, take the news and keep it from then on.
    if (drawn) {
        T_CHART_vSetBitmapUpdates();
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    }
    T_CHART_vSetRendering(FALSE);
}

}  // namespace

// Takes effect at the next popup render. The mutex keeps x and y of two different calls from being
// mixed.
void T_CHART_vSetPopupCenter(POINT ptCenterMM) {
    std::lock_guard<std::mutex> lock(s_PopupMutex);
    s_ChartInPopupWindowCenterMM = ptCenterMM;
}

// Returns TRUE once a single render was tried or a fitting composite exists, so TRUE is no proof
// of new pixels. FALSE means missing inputs, no free record, a chart card that didn't open, or
// passes used up.
BOOLEAN T_CHART_bBackgroundRender(U32 nChartScale, CHART_TYPE eChartType, BOOLEAN bChartView) {
    (void)bChartView;
    static Call s_call;  // large; chart task only
    Call& c = s_call;
    memset(&c, 0, sizeof c);
    c.scale = nChartScale;
    c.eType = eChartType;
    BOOLEAN eyes = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SCOE"), &eyes);
    c.bOldEyes = eyes ? TRUE : FALSE;
    if (U_CHART_GENERIC_bIsChartVossart()) {
        U32 t = 0;
        BOOLEAN valid = FALSE;
        if (H_DATABASE_bFetchU32(FCC("IDTM"), &t, &valid) && valid &&
            U_CHART_GENERIC_bSetVossartGPSTimeInSec(t))
            T_CHART_vInvalidateChartImages();
    }
    const Window kMain = {T_NAV_bIsMyChartView, T_NAV_bIsMyChartMainView, FCC("OSXS"), FCC("OSYS"),
                          CHART_TYPE_MAIN};
    const Window kLeft = {T_NAV_bIsMyChartPlusChartView, T_NAV_bIsMyChartPlusChartLeftView, FCC("OSXL"),
                          FCC("OSYL"), CHART_TYPE_LEFT};
    const Window kPopup = {nullptr, nullptr, 0, 0, CHART_TYPE_MAIN};
    const Window* w = eChartType == CHART_TYPE_MAIN    ? &kMain
                      : eChartType == CHART_TYPE_LEFT  ? &kLeft
                      : eChartType == CHART_TYPE_POPUP ? &kPopup
                                                       : nullptr;
    if (!w) return FALSE;
    c.eStored = w->eStored;
    const float ox = w->offsetX ? fKey(w->offsetX) : 0.0f, oy = w->offsetY ? fKey(w->offsetY) : 0.0f;
    c.bHasOffset = ox != 0.0f || oy != 0.0f ? TRUE : FALSE;
    const LAYER_ID view = U_VIEW_eCurrentView();
    if (!T_CHART_bChartsAreLoaded()) return FALSE;
    if (w->pfnView && !w->pfnView(view)) return FALSE;
    if (!bHas(FCC("SCOR")) || nChartScale < 8) return FALSE;
    S32 lat = 0, lon = 0;
    float heading = 0;
    const bool live = H_DATABASE_bFetchS32(FCC("ILAT"), &lat) && H_DATABASE_bFetchS32(FCC("ILON"), &lon) &&
                      H_DATABASE_bFetchFloat(FCC("IHDG"), &heading);
    // Without a receiver the chart pane shows the chart around the last known position, as the view
    // composes it.
    const bool noReceiver = !live && !H_DATABASE_bFetchU32(FCC("IPFI"), nullptr);
    // A receiver that is present but lacks a position or heading ends the call; the last known
    // position is used just when IPFI is missing as well.
    if (!live && !(noReceiver && T_CHART_bPositionWithoutReceiver(&lat, &lon))) return FALSE;
    if (noReceiver) heading = 0;
    NAV_VIEW_INFO& v = c.nvi;
    v.ptBoatMM = {lon, lat};
    float corrected = 0;
    v.fBoatHeading = !noReceiver && H_DATABASE_bFetchFloat(FCC("IHDC"), &corrected) ? corrected : heading;
    BOOLEAN cursor = FALSE;
    S32 clat = 0, clon = 0;
    float ch = 0;
    // Cursor mode needs the flag and all three values. With one missing, the centre falls back to
    // the boat plus the pan offset, which the cursor centre doesn't use.
    if (w->pfnCursor && w->pfnCursor(-3, -3) && H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor) && cursor &&
        H_DATABASE_bFetchS32(FCC("ICLT"), &clat) && H_DATABASE_bFetchS32(FCC("ICLN"), &clon) &&
        H_DATABASE_bFetchFloat(FCC("ICHH"), &ch)) {
        v.ptCenterMM = {clon, clat};
        v.fHeading = ch;
        v.bCursorActive = TRUE;
    } else {
        v.ptCenterMM = {(S32)((float)lon + ox), (S32)((float)lat + oy)};
        v.fHeading = v.fBoatHeading;
        v.bCursorActive = FALSE;
    }
    if (eChartType == CHART_TYPE_POPUP) {
        std::lock_guard<std::mutex> lock(s_PopupMutex);
        v.ptCenterMM = s_ChartInPopupWindowCenterMM;
    }
    S32 con = 0, cot = 0;
    if (H_DATABASE_bFetchS32(FCC("SCON"), &con) && H_DATABASE_bFetchS32(FCC("SCOT"), &cot) && (con || cot)) {
        c.chartOffset = {con, cot};
        v.ptOffsetCenterMM = ptShifted(v.ptCenterMM, con, cot);
    } else {
        v.ptOffsetCenterMM = v.ptCenterMM;
    }
    c.rotation = T_CHART_s32GetChartOrientationAngle(v.bCursorActive);
    if (c.rotation > 359) c.rotation -= 360;
    v.nChartRotation = c.rotation;
    v.nChartScale = (S32)nChartScale;
    v.bOldEyes = c.bOldEyes;
    // Entering a chart view from another drops the cached images. The previous view is noted just
    // by calls that get past the checks above, and starts as NO_VIEW_PRIORITY so that the first
    // one counts as a change.
    if ((view == CHART_VIEW_PRIORITY || view == CHART_PLUS_CHART_VIEW_PRIORITY ||
         view == CHART_ICE_VIEW_PRIORITY || view == CHART_PLUS_CHART_ICE_VIEW_PRIORITY) &&
        view != s_ePrevView)
        T_CHART_vInvalidateChartImages();
    s_ePrevView = view;
    char pathText[T_CHART_PATH_ID_BYTES] = {0};
    U_CHART_GENERIC_vGetCurrentPathName(pathText);
    // Cut to eight characters, so this name can't equal a full composite name, which has nine.
    pathText[8] = 0;
    SetOverlayInProgressXQ(0);
    // In the split views the main chart is the right pane and takes the R set of layer options.
    const bool right = eChartType == CHART_TYPE_MAIN &&
                       (view == CHART_PLUS_CHART_VIEW_PRIORITY || view == CHART_PLUS_CHART_ICE_VIEW_PRIORITY);
    const T_CHART_LAYERS layers = T_CHART_sLayers();
    const S32 overlayIndex = right ? layers.s32OverlayR : layers.s32Overlay;
    const U32 baseIndex = right ? layers.u32BaseR : layers.u32Base;
    const bool overlay = overlayIndex >= 0;
    const U8 alpha = right ? layers.u8AlphaR : layers.u8Alpha;
    const U32 satellite = T_CHART_u32SatelliteMapOption(right ? TRUE : FALSE);
    char baseID[8] = {0}, overlayID[8] = {0}, composite[T_CHART_PATH_ID_BYTES] = {0};
    snprintf(baseID, sizeof baseID, "%.4s", right ? layers.cCacheIDR : layers.cCacheID);
    snprintf(overlayID, sizeof overlayID, "%.4s", right ? layers.cOverlayCacheIDR : layers.cOverlayCacheID);
    if (overlay) {
        ClSetLayerType((int)satellite);
        // Base ABCD and overlay WXYZ give ABCDWXYZO; the layers themselves are cached under their
        // four characters.
        snprintf(composite, sizeof composite, "%s%sO", baseID, overlayID);
    }
    // Taken before a record is bound, and put back after each pass, because a render changes the
    // centre, scale and drawing context in v.
    const NAV_VIEW_INFO copy = v;
    const U8 lookupType = right ? (U8)CHART_TYPE_MAIN : (U8)eChartType;
    // With an empty cache, pass 1 draws the overlay, pass 2 the base and pass 3 blends. A
    // composite that no longer fits costs pass 1 for dropping its layers, which moves the blend to
    // pass 4, the last one kPasses allows.
    for (S32 pass = 1;; pass++) {
        // A record taken here must be rendered into or given back before the pass ends;
        // vSingleRender does one or the other itself.
        CHART_IMAGE* rec = T_CHART_pGetUnusedChartImage();
        if (!rec) return FALSE;
        vSetUpView(c, rec);
        BOOLEAN covered = FALSE;
        if (!overlay) {
            CHART_IMAGE* existing =
                T_CHART_pGetChartImage(&v.ptOffsetCenterMM, c.rotation, (S32)nChartScale, nullptr, &covered,
                                       TRUE, c.bHasOffset, pathText, 0, (U8)eChartType, c.bOldEyes);
            vSingleRender(c, rec, existing, covered, pathText, 0);
            return TRUE;
        }
        bool stale = false;
        if (pass == 1) {
            CHART_IMAGE* comp =
                T_CHART_pGetChartImage(&v.ptOffsetCenterMM, c.rotation, (S32)nChartScale, nullptr, &covered,
                                       TRUE, c.bHasOffset, composite, alpha, (U8)eChartType, c.bOldEyes);
            // A composite that still fits needs no drawing, but the view is told all the same. One
            // that was found and doesn't fit makes both layers stale, so they are disowned below
            // and drawn anew.
            if (comp && T_CHART_bIsChartImageSuitable(&v, rec, comp, T_CHART_s32AllowedOverzoom(), 0, FALSE,
                                                      TRUE, covered)) {
                T_CHART_vReturnUnusedChartImage(rec);
                T_CHART_vSetBitmapUpdates();
                L_SEMA_Signal(SEMA_VIEW_UPDATE);
                return TRUE;
            }
            stale = comp != nullptr;
        }
        BOOLEAN c1 = FALSE, c2 = FALSE;
        CHART_IMAGE* over =
            T_CHART_pGetChartImage(&v.ptOffsetCenterMM, c.rotation, (S32)nChartScale, nullptr, &c1, TRUE,
                                   c.bHasOffset, overlayID, alpha, lookupType, c.bOldEyes);
        CHART_IMAGE* base =
            T_CHART_pGetChartImage(&v.ptOffsetCenterMM, c.rotation, (S32)nChartScale, nullptr, &c2, TRUE,
                                   c.bHasOffset, baseID, 0, lookupType, c.bOldEyes);
        if (stale) {
            vDisown(base);
            vDisown(over);
            T_CHART_vReturnUnusedChartImage(rec);
        } else if (over && base) {
            // The answer isn't used. The scale and centre below are read from rec's map context,
            // so this call has to come first.
            T_CHART_bIsChartImageSuitable(&v, rec, nullptr, T_CHART_s32AllowedOverzoom(), 0, FALSE, TRUE,
                                          FALSE);
            S32 ppm = s32PixelsPerMMM(rec->MapContext);
            if (U_CHART_GENERIC_bIsChartTarnmark()) {
                v.nPixelsPerMMM = ppm;
                ppm = (S32)(ppm * U_CHART_GENERIC_fScaleAdjustment(&v));
            }
            v.nPixelsPerMMM = ppm;
            T_CHART_vConvertMMtoRelPixel(&rec->MapContext, &v.ptOffsetCenterMM, &v.ptCenterRel);
            v.ptCenterMM = ptShifted(v.ptOffsetCenterMM, -(S64)c.chartOffset.x, -(S64)c.chartOffset.y);
            {
                Lock21 lock;
                vFillRecord(c, rec, ppm, c.lastSuitability, composite, alpha);
            }
            {
                // The two layers are images the view may be drawing the fishing-spot result into.
                Lock21 lock;
                T_CHART_vBlendComposite(reinterpret_cast<const U16*>(over->pBitmap->pBuffer),
                                        reinterpret_cast<const U16*>(base->pBitmap->pBuffer),
                                        reinterpret_cast<U16*>(rec->pBitmap->pBuffer), alpha);
                rec->bRenderComplete = TRUE;
                rec->s32VydSequenceNo = 0;
                rec->nChartScale = (S32)nChartScale;
            }
            // The blend counts only if the cache now hands out an image under the composite's
            // name. Otherwise the current chart is rendered into the same record and, while the
            // limit allows, another pass follows.
            if (T_CHART_pGetChartImage(&v.ptOffsetCenterMM, c.rotation, (S32)nChartScale, nullptr, &covered,
                                       TRUE, c.bHasOffset, composite, alpha, (U8)eChartType, c.bOldEyes)) {
                T_CHART_vSetBitmapUpdates();
                L_SEMA_Signal(SEMA_VIEW_UPDATE);
                return TRUE;
            }
            vSingleRender(c, rec, nullptr, FALSE, pathText, 0);
        } else {
            // A layer left from an earlier call isn't paired with a new one: on pass 1, one
            // missing layer has both drawn again, the overlay now and the base on the next pass.
            if (pass == 1) {
                vDisown(base);
                vDisown(over);
            }
            L_MUTEX_LockWait(RES_QMK_ZVLIMAGE);
            T_CHART_vSetRendering(TRUE);
            const bool layerOverlay = pass == 1 || !over;
            SetOverlayInProgressXQ(layerOverlay ? 1 : 0);
            ClSetLayerType((int)satellite);
            const bool opened = U_CHART_GENERIC_vChartCardOpen_TarnmarkDualMMCPath(
                                    layerOverlay ? overlayIndex : (S32)baseIndex, T_CHART_IMAGE_WIDTH,
                                    T_CHART_IMAGE_HEIGHT) != FALSE;
            // Released before the render because eEngineRender locks it again.
            L_MUTEX_Unlock(RES_QMK_ZVLIMAGE);
            if (!opened) {
                T_CHART_vSetRendering(FALSE);
                T_CHART_vReturnUnusedChartImage(rec);
                return FALSE;
            }
            // No older image is passed, so the render isn't skipped in favour of one. Name and
            // alpha are those the lookups above ask for, which is how the next pass finds the
            // layer.
            vSingleRender(c, rec, nullptr, FALSE, layerOverlay ? overlayID : baseID,
                          layerOverlay ? alpha : 0);
        }
        if (pass >= kPasses) return FALSE;
        v = copy;
    }
}

// Detailed renders, the checkpoint and the layer callbacks (see t_chart_render.h).
#include "charttask/t_chart_render.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "chartsource/t_chart_layer.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_services.h"
#include "charttask/t_chart_slots.h"
#include "charttask/t_chart_task.h"
#include "graphics/g_color.h"
#include "graphics/raster/gp_gl.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "vectorkit/xp_descr.h"
#include "view/u_view.h"

namespace {

// One bit per pixel in 32-bit words: 24576 of them for 1024 x 768. A larger image needs a larger
// mask.
constexpr U32 kMaskWords = 1024u * 768u / 32u;

// Static, so that a render allocates nothing (chart task only).
GL_POLYFILL s_PolyFill_Chart;
// Work mask of the polygon fill; the inverse one below is attached only for renders with land
// photos.
U32 s_VSMem_Chart[kMaskWords];
U32 s_VSMem_Inverse[kMaskWords];

// The render target of the layer callbacks (chart task only).
NAV_VIEW_INFO* s_pNVI = nullptr;
// Null until T_CHART_vSetRenderTarget names an image; the callbacks test it before use.
CHART_IMAGE* s_pChartImage = nullptr;

// Index 1 is the left pane, 0 the other. Separate flags let each pane take an update without using
// up the other's.
std::atomic<bool> s_abUpdate[2];

// A setting that is missing counts as false.
bool bFetchTrue(FOURCHARID id) {
    BOOLEAN v = FALSE;
    return H_DATABASE_bFetchBoolean(id, &v) && v;
}

PREMIUM_OVERLAY_STYLE eStyle(void) {
    return (PREMIUM_OVERLAY_STYLE)T_CHART_u32OverlayStyle();
}

// The arguments and the result of one render, as the recovery runner passes a single pointer.
struct RenderRun {
    MAPCONTEXT2* pMap;
    RESOURCECONTEXT2* pResource;
    NAV_VIEW_INFO* pNVI;
    S32* pPercentage;
    CHART_TYPE eChartType;
    ERRORCODE status;
};

// The layers of a map drawn in one loop: first layer, then the next while they succeed.
ERRORCODE eDrawLayers(PLTK_WINDOWINFO* win, MAPCONTEXT2* map, RESOURCECONTEXT2* res, PLT_CONSTDBASE* k,
                      PL_DRAW_FLAGS* flags) {
    // The fifth argument 1 starts at the first layer, 0 moves to the next.
    ERRORCODE st = pltr_DrawLayer(win, map, res, k, 1, flags);
    if (CH2_bIsError(st)) return st;
    // A status that is neither success nor an error marks the end of the layers and is returned as
    // success.
    while (st == PL_SUCCESS) {
        st = pltr_DrawLayer(win, map, res, k, 0, flags);
        if (CH2_bIsError(st)) return st;
        // The panes are told of new pixels only after the callback chain has ended, so photos and
        // grid lines are in the image by then.
        if (!win->LayerCodeCallback && flags->bRequiredRedraw) T_CHART_vSetBitmapUpdates();
        if (T_CHART_bCheckpointDetailed()) return T_CHART_ABANDONED;
    }
    return PL_SUCCESS;
}

// A companion chart's map for the view, drawn with all its layers; nothing when none is chosen.
ERRORCODE eDrawCompanion(CHART_FILETYPE type, PLTK_WINDOWINFO* win, NAV_VIEW_INFO* nvi, RESOURCECONTEXT2* res,
                         PLT_CONSTDBASE* k, PL_DRAW_FLAGS* flags) {
    static MAPCONTEXT2 s_map;
    T_CHART_vInitializeMapContext(&s_map, T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT);
    // A companion without a map for this view is no error: the main chart simply stays as drawn.
    if (T_CHART_eChooseView(type, nvi->nChartScale, &nvi->ptOffsetCenterMM, &s_map, &nvi->ptCenterRel, 6,
                            nullptr, nullptr, TRUE, nvi->bOldEyes) != CH2_SUCCESS)
        return PL_SUCCESS;
    // Companions ignore the user's layer choice.
    ch2_SetAllLayersOn(&s_map);
    return eDrawLayers(win, &s_map, res, k, flags);
}

// Null when there is no companion or its resources cannot be had; the caller passes it on either
// way.
RESOURCECONTEXT2* pCompanionResource(S32 id) {
    RESOURCECONTEXT2* r = nullptr;
    if (id != -1) T_CHART_bGetResourceContext(&r, id);
    return r;
}

// Maps the unit's language to the number the text set-up takes: 5 becomes 3, and a language not
// listed gives 0.
S32 s32TextLanguage(void) {
    // By language number: Danish, Dutch, Finnish, French, German, Greek, Italian, Norwegian,
    // Spanish, Swedish.
    struct Code {
        int language;
        S32 code;
    };
    const Code codes[] = {{1, 5}, {2, 6}, {3, 8}, {4, 1}, {5, 3}, {6, 10}, {8, 4}, {9, 7}, {12, 2}, {13, 9}};
    const int language = nCurrentLanguage();
    for (const Code& c : codes)
        if (c.language == language) return c.code;
    return 0;
}

// Metres when the setting is missing, since the failed fetch is passed over.
UNIT_TYPE eDepthUnit(void) {
    U32 unit = U_METRES;
    H_DATABASE_bFetchU32(FCC("SUDP"), &unit);
    return (UNIT_TYPE)unit;
}

// Draws one image: background, layer selection, polygon fill, then the chart through either the
// generic engine or the layer loop. Photos, grid lines and the view's wake-up happen through
// win.LayerCodeCallback, whose functions replace one another as the layers go by.
ERRORCODE eRender(RenderRun* r) {
    NAV_VIEW_INFO* nvi = r->pNVI;
    GR_CONTEXT* gc = &nvi->GrContext;
    const S32 t = T_CHART_s32OverlayOpacity();
    const PREMIUM_OVERLAY_STYLE style = eStyle();
    // In this case the background is not painted first. The inverse mask records what the polygons
    // leave open, and T_CHART_vLayerCodeCallbackFillUnfilledAreas paints that once the photos are
    // in.
    const bool landPhotos = style == PREMIUM_OVERLAY_LAND && t < 100;
    if (!landPhotos) T_CHART_vFillBackground(gc);
    PLTK_WINDOWINFO win;
    pltr_InitWL(&win, gc, &nvi->RotContext, &nvi->ptCenterRel, &nvi->CenterOffset);
    MAPCONTEXT2* map = r->pMap;
    U32 level = T_CHART_u32DetailLevel();
    // Decluttering replaces the stored detail level with its own layer list. Level is then 3, so
    // the PSG companion below is still drawn.
    if (T_CHART_bChartDeclutterActive()) {
        T_CHART_LAYERS_vSetupChartDeclutterLayer();
        plt_SetLayerOnOff(&win, map, PL_USER, T_CHART_LAYERS_pu8GetGroupListPointer(),
                          T_CHART_LAYERS_pu8GetLayerListPointer());
        level = 3;
    } else if (level == 3) {
        // Level 3 needs no lists; the other levels build theirs first and pass them as the user's
        // choice.
        plt_SetLayerOnOff(&win, map, PL_DETAILED, nullptr, nullptr);
    } else {
        T_CHART_LAYERS_vSetupLayers(T_CHART_eLayerToken(level));
        plt_SetLayerOnOff(&win, map, PL_USER, T_CHART_LAYERS_pu8GetGroupListPointer(),
                          T_CHART_LAYERS_pu8GetLayerListPointer());
    }
    U32 scss = 0;
    // Set after the selection above, so that this setting has the last word on layer 140 and group
    // 0.
    if (H_DATABASE_bFetchU32(FCC("SCSS"), &scss) && scss) {
        ch2_SetLayerOn(map, 140);
        win.pltGroupOn[0] = 1;
    } else {
        ch2_SetLayerOff(map, 140);
        win.pltGroupOn[0] = 0;
    }
    // The same check eDrawLayers makes between layers, handed to the library with the window.
    win.pCheckpointFunction = T_CHART_bCheckpointDetailed;
    const UINT32 fill = gr_PolyFillInit(&s_PolyFill_Chart, gc->pixdim.pw, gc->pixdim.ph, s_VSMem_Chart);
    if (GL_bIsError(fill)) return fill;
    // The descriptor is static, so the mask is set or cleared for every render; one left from the
    // last render would otherwise be used again.
    if (landPhotos) {
        s_PolyFill_Chart.inversefillmask = s_VSMem_Inverse;
        gr_PolyFillClearInverseMask(&s_PolyFill_Chart);
    } else {
        s_PolyFill_Chart.inversefillmask = nullptr;
    }
    const S32 chart = map->sMapHeader.iChartDeviceId;
    RESOURCECONTEXT2* psg = pCompanionResource(U_CHART_CACHE_s32GetPSGChartId(chart));
    RESOURCECONTEXT2* pp = pCompanionResource(U_CHART_CACHE_s32GetPPChartId(chart));
    PLT_CONSTDBASE k = T_CHART_sDrawingSettings(nvi, &s_PolyFill_Chart);
    xp_Init(s32TextLanguage(), r->pResource, psg, pp, (SINT)k.DepthUnit);
    // Chooses where the callback chain starts: at the photos when a style is shown and the opacity
    // is below 100, else directly at the grid lines.
    win.LayerCodeCallback = style != PREMIUM_OVERLAY_HIDDEN && t < 100
                                ? T_CHART_vLayerCodeCallbackDrawAerialPhotos
                                : T_CHART_vLayerCodeCallbackLatLonLines;
    if (U_CHART_GENERIC_bIsChartVossart() || U_CHART_GENERIC_bIsChartTarnmark() ||
        U_CHART_GENERIC_bIsPOSMode()) {
        const LAYER_ID view = U_VIEW_eCurrentView();
        const bool lake = !U_CHART_GENERIC_bIsChartVossart();
        // Tells the engine to draw the right-hand selection: only for main-type renders in the
        // two-chart view, and in its ice variant when lake is true.
        const bool right =
            r->eChartType == CHART_TYPE_MAIN &&
            (view == CHART_PLUS_CHART_VIEW_PRIORITY || (lake && view == CHART_PLUS_CHART_ICE_VIEW_PRIORITY));
        L_MUTEX_LockWait(RES_QMK_ZVLIMAGE);
        const U32 st = U_CHART_GENERIC_vRenderChart(nvi, right ? TRUE : FALSE, r->pPercentage);
        L_MUTEX_Unlock(RES_QMK_ZVLIMAGE);
        // An error ends the render only when lake is true; otherwise the callbacks below still
        // run.
        if (lake && st != U_CHART_GENERIC_STATUS_OK && CH2_bIsError(st)) return st;
    } else {
        *r->pPercentage = 100;
        PL_DRAW_FLAGS flags;
        memset(&flags, 0, sizeof flags);
        ERRORCODE st = eDrawLayers(&win, map, r->pResource, &k, &flags);
        // Whatever is not success, an abandoned drawing included, ends the render before the
        // companions and the final callbacks.
        if (st != PL_SUCCESS) return st;
        if (U_CHART_CACHE_s32GetPPChartId(chart) != -1) {
            st = eDrawCompanion(CHART_FILETYPE_PP, &win, nvi, pp, &k, &flags);
            if (st != PL_SUCCESS) return st;
        }
        if (level == 3 && U_CHART_CACHE_s32GetPSGChartId(chart) != -1) {
            st = eDrawCompanion(CHART_FILETYPE_PSG, &win, nvi, psg, &k, &flags);
            if (st != PL_SUCCESS) return st;
        }
    }
    // Runs the callbacks whose layer did not come up, with layer code 92. A callback may return
    // without handing over, for instance when the style setting changed during the render, so the
    // loop is bounded at 8.
    for (int i = 0; i < 8 && win.LayerCodeCallback; i++) win.LayerCodeCallback(&win, 92);
    return PL_SUCCESS;
}

void vRender(void* p) {
    auto* r = static_cast<RenderRun*>(p);
    r->status = eRender(r);
}

}  // namespace

void T_CHART_vFillBackground(GR_CONTEXT* gc) {
    // Index 100 of the raster palette would read past its 48 colours into another section.
    gr_SetColor(gc, GL_DIRECT_COLOUR | COLOR_colEntry(T_CHART_BACKGROUND_ENTRY));
    for (SINT y = 0; y < gc->pixdim.ph; y++) {
        gr_SetAbsPenPos(gc, 0, y);
        gr_DrawAbsLine(gc, gc->pixdim.pw - 1, y);
        // A line stops short of its end point.
        gr_SetPixel(gc, gc->pixdim.pw - 1, y);
    }
}

// Level 3 when the setting is missing.
U32 T_CHART_u32DetailLevel(void) {
    U32 level = 3;
    if (!H_DATABASE_bFetchU32(FCC("SCDL"), &level)) level = 3;
    return level;
}

// Level 4 falls back to the basic group when no custom one is needed. Level 3 does not come here
// from eRender, which treats it on its own.
LAYER_TOKENS T_CHART_eLayerToken(U32 u32Level) {
    switch (u32Level) {
        case 1:
            return GRP_NAVIGATION;
        case 2:
            return GRP_UNDERWATER;
        case 4:
            return T_CHART_LAYER_bIsCustomNeeded() ? GRP_CUSTOM : GRP_BASIC;
        default:
            return GRP_BASIC;
    }
}

// The chart's share in percent; 100 means no photos, as eRender tests for less. It is also the
// answer when IPEN is off or missing and for a Tarnmark chart.
S32 T_CHART_s32OverlayOpacity(void) {
    if (!bFetchTrue(FCC("IPEN")) || U_CHART_GENERIC_bIsChartTarnmark()) return 100;
    U32 spot = 60;
    if (!H_DATABASE_bFetchU32(FCC("SPOT"), &spot)) spot = 60;
    // A percentage beyond 100 would turn the blend's weights negative.
    return spot > 100 ? 100 : (S32)spot;
}

PLT_CONSTDBASE T_CHART_sDrawingSettings(const NAV_VIEW_INFO* pNVI, GL_POLYFILL* pFill) {
    PLT_CONSTDBASE k;
    // Fields not named below must be zero.
    memset(&k, 0, sizeof k);
    const UNIT_TYPE unit = eDepthUnit();
    k.DepthUnit = unit == U_FEET ? PL_FEET : unit == U_FATHOMS ? PL_FATHOMS : PL_METERS;
    k.ucDepthContour = 255;
    float safety = 0;
    if (H_DATABASE_bFetchFloat(FCC("SCSD"), &safety)) {
        const double v = dConvertFromInternal(safety, D_DEPTH, unit);
        // Written so that a value that is not a number also gives 0. 12.7 becomes 12 and 300
        // becomes 255; converting such a large value directly to UCHAR would be undefined.
        k.ucSafetyContour = !(v > 0) ? 0 : v >= 255 ? 255 : (UCHAR)v;
    }
    // The result points into the view and the fill descriptor, so both must outlive it.
    k.pRotateInfo = const_cast<GP_ROTCONTEXT*>(&pNVI->RotContext);
    k.pPolyFillDescr = pFill;
    k.LightSectorsOn = PL_TOGGLE_ON;
    k.OldEyesOn = pNVI->bOldEyes ? PL_TOGGLE_ON : PL_TOGGLE_OFF;
    k.PresentationType = PL_TOGGLE_US;
    k.PortogueseSeabedAreaOn = PL_TOGGLE_ON;
    k.DispMode = PL_DISPMODE_DAY;
    k.ChartDetail = T_CHART_u32DetailLevel() == 3 ? PL_DETAILED : PL_USER;
    k.APViewType = AP_NONE;
    return k;
}

// The status counts only when the run came to its end; an interrupted one is reported as
// abandoned.
ERRORCODE T_CHART_eRenderDetailedMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2* pResourceContext,
                                     NAV_VIEW_INFO* pNVI, S32* pRenderingPercentage, BOOLEAN,
                                     CHART_TYPE eChartType) {
    RenderRun run = {pMapContext, pResourceContext, pNVI, pRenderingPercentage, eChartType, PL_SUCCESS};
    if (!U_CHART_CACHE_bRunWithRecovery(vRender, &run)) return T_CHART_ABANDONED;
    return run.status;
}

// Polled during a render: TRUE tells the drawing to stop. It handles the chart task's mail and
// lets the view task hold the render for a while.
BOOLEAN T_CHART_bCheckpointDetailed(void) {
    // Only a render of the chart task may take the task's mail or wait for the view task.
    if (L_TASK_GetID(pthread_self()) != CHARTTASK) return FALSE;
    if (L_SEMA_GetWaitingTaskID(SEMA_MBOX_CHART) == -lsSEMA_DONE) {
        // Made pending before the mail is read, so that a message arriving meanwhile signals anew
        // and is seen at the next checkpoint.
        L_SEMA_SetPending(SEMA_MBOX_CHART);
        T_CHART_vHandleMail(TRUE);
        if (T_CHART_bTakeAbortRequest()) return TRUE;
    }
    if (L_SEMA_GetWaitingTaskID(SEMA_CHART_SLEEP) == -lsSEMA_DONE) {
        L_SEMA_SetPending(SEMA_CHART_SLEEP);
        // Waits for the resume, but not beyond the time limit; a render that is not resumed by
        // then is given up.
        if (L_SEMA_WaitTicks(SEMA_CHART_AWAKE, T_CHART_PAUSE_MS) != 0) return TRUE;
    }
    return FALSE;
}

// An old awake signal is cleared before sleep is signalled; left standing, it would let the render
// run on at once.
void T_CHART_vPauseDetailedRender(void) {
    L_SEMA_SetPending(SEMA_CHART_AWAKE);
    L_SEMA_Signal(SEMA_CHART_SLEEP);
}

// Withdraws a pause the render has not noticed yet, then wakes one that is already waiting.
void T_CHART_vResumeDetailedRender(void) {
    L_SEMA_SetPending(SEMA_CHART_SLEEP);
    L_SEMA_Signal(SEMA_CHART_AWAKE);
}

// One hold of the mutex covers all three, so a task that takes it does not see a new target with
// the old image marked as being drawn.
void T_CHART_vSetRenderTarget(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage) {
    L_MUTEX_LockWait(RES_CHART_IMAGES);
    s_pNVI = pNVI;
    s_pChartImage = pChartImage;
    T_CHART_vSetImageBeingDrawn(pChartImage);
    L_MUTEX_Unlock(RES_CHART_IMAGES);
}

// First link of the chain. For land photos it waits for a layer other than 62, for land and water
// for one whose type is not 2, then draws the photos so that later layers lie on top.
void T_CHART_vLayerCodeCallbackDrawAerialPhotos(PLTK_WINDOWINFO* pChartWinInfo, UCHAR ucLayerCode) {
    const PREMIUM_OVERLAY_STYLE style = eStyle();
    if (style == PREMIUM_OVERLAY_LAND && ucLayerCode == 62) return;
    if (style == PREMIUM_OVERLAY_LAND_AND_WATER && ch2_GetLayerTypeFromLayerCode(ucLayerCode) == 2) return;
    if (style != PREMIUM_OVERLAY_LAND && style != PREMIUM_OVERLAY_LAND_AND_WATER) return;
    if (s_pNVI && s_pChartImage) T_CHART_vDrawAerialPhotos(s_pNVI, s_pChartImage);
    // The successor is installed before it is called with the same layer, so the photos are drawn
    // once and no layer is missed by the next link.
    pChartWinInfo->LayerCodeCallback = style == PREMIUM_OVERLAY_LAND
                                           ? T_CHART_vLayerCodeCallbackFillUnfilledAreas
                                           : T_CHART_vLayerCodeCallbackLatLonLines;
    pChartWinInfo->LayerCodeCallback(pChartWinInfo, ucLayerCode);
}

// Second link, used for land photos: past layers 38 and 62 it paints the pixels no polygon has
// covered.
void T_CHART_vLayerCodeCallbackFillUnfilledAreas(PLTK_WINDOWINFO* pChartWinInfo, UCHAR ucLayerCode) {
    if (ucLayerCode == 38 || ucLayerCode == 62) return;
    if (s_PolyFill_Chart.inversefillmask)
        gr_PolyFillDrawInverseMask(&s_PolyFill_Chart, pChartWinInfo->ptrGC, T_CHART_UNFILLED_COLOUR, nullptr);
    // Detached once used, so that later polygons are no longer recorded in it.
    s_PolyFill_Chart.inversefillmask = nullptr;
    pChartWinInfo->LayerCodeCallback = T_CHART_vLayerCodeCallbackLatLonLines;
    T_CHART_vLayerCodeCallbackLatLonLines(pChartWinInfo, ucLayerCode);
}

// Draws the grid lines, if switched on, at the first layer whose type is not 2, above the areas
// and below what follows.
void T_CHART_vLayerCodeCallbackLatLonLines(PLTK_WINDOWINFO* pChartWinInfo, UCHAR ucLayerCode) {
    if (ch2_GetLayerTypeFromLayerCode(ucLayerCode) == 2) return;
    if (bFetchTrue(FCC("SCLG")) && s_pNVI) T_CHART_vRenderLatLonLines(s_pNVI, TRUE);
    pChartWinInfo->LayerCodeCallback = T_CHART_vLayerCodeCallbackHidden;
    T_CHART_vLayerCodeCallbackHidden(pChartWinInfo, ucLayerCode);
}

// Last link: once the layers of type 2 and layer 61 are past, the image is good enough to show
// while the rest is still being drawn.
void T_CHART_vLayerCodeCallbackHidden(PLTK_WINDOWINFO* pChartWinInfo, UCHAR ucLayerCode) {
    if (ch2_GetLayerTypeFromLayerCode(ucLayerCode) == 2 || ucLayerCode == 61) return;
    if (s_pChartImage && s_pNVI) {
        L_MUTEX_LockWait(RES_CHART_IMAGES);
        // Under the mutex, because the view task looks images up by this scale.
        s_pChartImage->nChartScale = s_pNVI->nChartScale;
        const bool chartView = s_pChartImage->bChartView != FALSE;
        L_MUTEX_Unlock(RES_CHART_IMAGES);
        if (chartView) T_CHART_vSetBitmapUpdates();
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    // Ends the chain; from now on eDrawLayers reports new pixels itself.
    pChartWinInfo->LayerCodeCallback = nullptr;
}

// Reads and clears in one step, so an update set at the same moment is either returned now or kept
// for the next call.
BOOLEAN T_CHART_bTakeBitmapUpdate(BOOLEAN bLeft) {
    return s_abUpdate[bLeft ? 1 : 0].exchange(false) ? TRUE : FALSE;
}

void T_CHART_vSetBitmapUpdates(void) {
    s_abUpdate[0] = true;
    s_abUpdate[1] = true;
}

// Lays the overlay over the base image. Here the alpha weighs the overlay: at 128, overlay green
// 40 and base green 20 give (128 * 20 + 128 * 40) >> 8 = 30.
void T_CHART_vBlendComposite(const U16* pOverlay, const U16* pBase, U16* pOut, U32 u32Alpha) {
    const U32 a = u32Alpha > 256 ? 256 : u32Alpha, na = 256 - a;
    for (U32 y = 0; y < (U32)T_CHART_IMAGE_HEIGHT; y++) {
        const U16* o = pOverlay + (size_t)y * T_CHART_IMAGE_WIDTH;
        const U16* b = pBase + (size_t)y * T_CHART_IMAGE_WIDTH;
        // Rows are written in reverse order, source row 0 to the last output row, so pOut must not
        // be one of the two sources.
        U16* out = pOut + (size_t)(T_CHART_IMAGE_HEIGHT - 1 - y) * T_CHART_IMAGE_WIDTH;
        for (U32 x = 0; x < (U32)T_CHART_IMAGE_WIDTH; x++) {
            const U32 ov = o[x], bv = b[x];
            // Full red and blue without green marks an overlay pixel as transparent. The base
            // shows through unblended, whatever the alpha.
            if (ov == 0xF81F) {
                out[x] = (U16)bv;
                continue;
            }
            const U32 r = (na * (bv >> 11) + a * (ov >> 11)) >> 8;
            const U32 g = (na * ((bv >> 5) & 0x3F) + a * ((ov >> 5) & 0x3F)) >> 8;
            const U32 bl = (na * (bv & 0x1F) + a * (ov & 0x1F)) >> 8;
            out[x] = (U16)((r << 11) | (g << 5) | bl);
        }
    }
}

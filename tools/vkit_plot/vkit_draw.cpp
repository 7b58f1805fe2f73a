/*
 * Draws one view of a vector chart into a graphics context. VKIT_bPlot gathers its arguments in a
 * heap-allocated PLOT and runs vPlot on it under a recovery point, so a failed read ends the
 * drawing and gives false. vPlot picks a map for the centre, derives zoom and view from the range,
 * loads the texts, and then draws layer by layer. The drawing status is handed back separately
 * from that result.
 */
#include "vkit_plot/vkit_draw.h"

#include <math.h>
#include <string.h>

#include <memory>

#include "chartsource/u_chart_cache.h"
#include "vectorkit/pl_priv.h"

namespace {

// The context and the polygon filler belong to the caller and are only borrowed. status stays 0
// when vPlot returns before drawing a layer.
struct PLOT {
    S32 slot;
    VKIT_PLOT_OPTIONS o;
    GR_CONTEXT* gc;
    GL_POLYFILL* fill;
    U32 status = 0;
    MAPHEADER2 headers[64];
    MAPCONTEXT2 map;
    RESOURCECONTEXT2 res;
};

// The user switches of the standard and user settings: soundings, navaids, coastlines, drying
// lines and the everyday groups; every layer.
const UCHAR kGroups[] = {0, 1, 4, 5, 7, 10, 13, 20, 0xFF};
const UCHAR* const kGroupLists[] = {kGroups, nullptr};

void vPlot(void* p) {
    PLOT& w = *static_cast<PLOT*>(p);
    const VKIT_PLOT_OPTIONS& o = w.o;
    MAPDIRECTORY2 directory = {0, 64, w.headers};
    CHARTCONFIG2 chart = {w.slot, 0, 1, {0, 0}};
    ch2_ClearMapDirectory(&directory);
    ch2_LoadMapDirectory(&chart, &directory, nullptr);
    if (directory.iNumOfMaps <= 0) return;
    POSITION centre = {o.dLat, o.dLon};
    POINT metres{};
    nv_DegrToMeter(&centre, &metres);
    // The first map whose extent holds the centre wins, edges included. If none does, map 0 is
    // used.
    SINT pick = 0;
    for (SINT i = 0; i < directory.iNumOfMaps; ++i) {
        const MAPHEADER2& h = w.headers[i];
        if (metres.x >= h.slLeftInMercatorMeters && metres.x <= h.slRightInMercatorMeters &&
            metres.y >= h.slBottomInMercatorMeters && metres.y <= h.slTopInMercatorMeters) {
            pick = i;
            break;
        }
    }
    MAPCONTEXT2* m = &w.map;
    memset(m, 0, sizeof *m);
    ch2_ClearMapHeader(m);
    ch2_ClearMapZoom(m);
    ch2_ClearMapView(m);
    ch2_ClearChartView(m);
    ch2_SetMapHeader(m, &w.headers[pick]);
    SetRecordContext(&m->sRecordContext, w.slot, 0);
    const SINT width = w.gc->pixdim.pw, height = w.gc->pixdim.ph;
    // A turned window shows chart beyond its own rectangle: read a square view of its diagonal,
    // turned about the view's middle, else its corners stay empty.
    const bool turned = !(o.dAngle > -1.0 && o.dAngle < 1.0);
    // A 300 by 400 window has a diagonal of 500, so a turned view is 500 by 500. Angles strictly
    // between -1 and 1 keep the window's own size.
    const SINT diagonal = (SINT)ceil(sqrt((double)width * width + (double)height * height));
    const SINT viewW = turned ? diagonal : width, viewH = turned ? diagonal : height;
    SINT scale = 0;
    ch2_CalcScale(m, o.dRange, &scale);
    if (CH2_bIsError(ch2_CalcMapZoom(m, scale, viewW, viewH))) return;
    POINT pixel{};
    ch2_DegrToPixel(m, &centre, &pixel);
    BOOL unclamped;
    ch2_CalcMapView(m, &pixel, 0, &unclamped);
    ch2_CalcChartView(m);
    m->sVideoSize = {viewW, viewH};

    memset(&w.res, 0, sizeof w.res);
    w.res.iChartDeviceId = w.slot;
    SINT languages = 0;
    // The text table needs the language directory; without it the plot still goes ahead.
    if (ch2_LoadLanguageDirectory(w.slot, &w.res, &languages) == CH2_SUCCESS)
        ch2_LoadTextResourceTable(&w.res);

    GP_ROTCONTEXT rot;
    gr_ResetRotationContext(&rot);
    gr_SetRotationAngle(&rot, o.dAngle);
    // Ties the middle of the view to the middle of the window. For the turned 300 by 400 window,
    // 250,250 in the view falls on 150,200.
    POINT centreRel = {viewW / 2, viewH / 2}, centrePixel = {width / 2, height / 2};
    PLTK_WINDOWINFO win;
    pltr_InitWL(&win, w.gc, &rot, &centreRel, &centrePixel);
    PLT_CONSTDBASE k;
    memset(&k, 0, sizeof k);
    k.DepthUnit = (PL_DEPTHUNIT)o.iDepthUnit;
    k.ucDepthContour = (UCHAR)o.iContour;
    k.ucSafetyContour = (UCHAR)o.iSafety;
    k.pRotateInfo = &rot;
    k.pPolyFillDescr = w.fill;
    k.LightSectorsOn = o.bSectors ? PL_TOGGLE_ON : PL_TOGGLE_OFF;
    k.OldEyesOn = o.bLargePrint ? PL_TOGGLE_ON : PL_TOGGLE_OFF;
    k.PresentationType = o.bUS ? PL_TOGGLE_US : PL_TOGGLE_INT;
    k.PortogueseSeabedAreaOn = PL_TOGGLE_ON;
    k.DispMode = o.bNight ? PL_DISPMODE_NIGHT : PL_DISPMODE_DAY;
    k.ChartDetail = (PL_CHARTDETAIL)o.iDetail;
    k.APViewType = AP_NONE;
    // Every layer of the map; the groups of the setting.
    static UCHAR layers[256];
    // Fills entries 0 to 254 with layer codes 1 to 255 and closes the list with a 0.
    for (int c = 1; c < 256; ++c) layers[c - 1] = (UCHAR)c;
    layers[255] = 0;
    const UCHAR* const layerLists[] = {layers, nullptr};
    plt_SetLayerOnOff(&win, m, k.ChartDetail, kGroupLists, layerLists);
    PL_DRAW_FLAGS flags;
    memset(&flags, 0, sizeof flags);
    // Only the first call passes 1, which starts the sequence. Any status but PL_SUCCESS ends it
    // and is kept for the caller; if iMaxLayers ends it instead, the status is still PL_SUCCESS.
    for (int i = 0; i < o.iMaxLayers; ++i) {
        w.status = pltr_DrawLayer(&win, m, &w.res, &k, i == 0 ? 1 : 0, &flags);
        if (w.status != PL_SUCCESS) break;
    }
}

}  // namespace

bool VKIT_bPlot(S32 s32Slot, const VKIT_PLOT_OPTIONS& options, GR_CONTEXT* gc, GL_POLYFILL* fill,
                U32* pStatus) {
    std::unique_ptr<PLOT> w(new PLOT());
    w->slot = s32Slot;
    w->o = options;
    w->gc = gc;
    w->fill = fill;
    const bool whole = U_CHART_CACHE_bRunWithRecovery(vPlot, w.get()) != FALSE;
    // Written even when the drawing was abandoned, so it then holds the last status stored.
    if (pStatus) *pStatus = w->status;
    return whole;
}

#pragma once
// Detailed renders of a chart image: the vector chart kit layer by layer through the plotter (with
// its layer callbacks: aerial photos, the fill of unfilled areas, the grid, the publication of the
// image at its first visible layer), the chart engine and the lake chart library through the
// chart-source switch; the checkpoint between layers that handles the chart task's mail and lends
// the kit to the view task's fast map; and the background render of a window on the render tick.

#include "base/u_nav_view.h"
#include "chartsource/t_chart_layer.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_task.h"
#include "vectorkit/pl_defs.h"

enum PREMIUM_OVERLAY_STYLE : U32 {
    PREMIUM_OVERLAY_HIDDEN = 0,
    PREMIUM_OVERLAY_LAND = 1,
    PREMIUM_OVERLAY_LAND_AND_WATER = 2,
};

// How long a detailed render waits for the view task's fast map before it gives up.
constexpr U32 T_CHART_PAUSE_MS = 5000;
// The image before the chart is drawn takes the chart background, an entry of the system colour
// table (the navigation palette of "SPAL"), as the panes and margins around images do; the areas left
// unfilled under land photos take a colour of the raster palette.
constexpr U32 T_CHART_BACKGROUND_ENTRY = 100, T_CHART_UNFILLED_COLOUR = 15;
// Fills the whole context with the chart background.
void T_CHART_vFillBackground(GR_CONTEXT* gc);

// The plotter's drawing settings for a view, from the settings.
PLT_CONSTDBASE T_CHART_sDrawingSettings(const NAV_VIEW_INFO* pNVI, GL_POLYFILL* pFill);
// The detail level "SCDL" (3 when absent) and the layer-list token a level other than 3 takes.
U32 T_CHART_u32DetailLevel(void);
LAYER_TOKENS T_CHART_eLayerToken(U32 u32Level);
// The photo opacity t: "SPOT" (60 when absent, 0..100) when photos exist and the lake library is not
// the source, else 100.
S32 T_CHART_s32OverlayOpacity(void);

// Renders the map of pMapContext into the view's bitmap; 0x80000000, T_CHART_ABANDONED (mail, a
// pause beyond T_CHART_PAUSE_MS, a failed card read) or an error. Chart task only.
ERRORCODE T_CHART_eRenderDetailedMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2* pResourceContext,
                                     NAV_VIEW_INFO* pNVI, S32* pRenderingPercentage, BOOLEAN bChartView,
                                     CHART_TYPE eChartType);
// The checkpoint between layers: TRUE abandons the render.
BOOLEAN T_CHART_bCheckpointDetailed(void);
// The plotter's layer callbacks.
void T_CHART_vLayerCodeCallbackDrawAerialPhotos(PLTK_WINDOWINFO* pChartWinInfo, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackFillUnfilledAreas(PLTK_WINDOWINFO* pChartWinInfo, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackLatLonLines(PLTK_WINDOWINFO* pChartWinInfo, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackHidden(PLTK_WINDOWINFO* pChartWinInfo, UCHAR ucLayerCode);
// The render target the callbacks work on (set by the background render); lookups do not find it
// while it is set.
void T_CHART_vSetRenderTarget(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage);

// The view task's side of the pause: before a fast map with the vector chart kit, and after it.
void T_CHART_vPauseDetailedRender(void);
void T_CHART_vResumeDetailedRender(void);

// Renders the window's next image when needed (Part of the render tick); FALSE when the window is
// not rendered.
BOOLEAN T_CHART_bBackgroundRender(U32 nChartScale, CHART_TYPE eChartType, BOOLEAN bChartView);
// Centre of the pop-up chart, written by its drawing.
void T_CHART_vSetPopupCenter(POINT ptCenterMM);
// Whether the main (FALSE) or left (TRUE) pane has a newer image to show; taking clears it.
BOOLEAN T_CHART_bTakeBitmapUpdate(BOOLEAN bLeft);
void T_CHART_vSetBitmapUpdates(void);
// The composite of two lake layers: the overlay over the base at opacity a (0..255), magenta
// (0xF81F) overlay pixels transparent, written upside down; both sources 1024 x 768 RGB565.
void T_CHART_vBlendComposite(const U16* pOverlay, const U16* pBase, U16* pOut, U32 u32Alpha);

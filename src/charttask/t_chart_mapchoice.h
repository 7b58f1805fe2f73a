#pragma once
// Map choice of the vector chart kit's maps for a chart window, the small map-context operations
// and the fast map: a coarse, time-sliced drawing of a map's coastlines that the view task shows
// while no cached image covers a pane.

#include "base/u_nav_view.h"
#include "chartsource/u_chart_cache.h"
#include "graphics/g_types.h"
#include "vectorkit/gp2chart.h"

constexpr ERRORCODE T_CHART_NO_MAP = 0x10008108u;
// The Mercator earth: its circumference, half of it, and the northing limit of chart centres.
constexpr S64 T_CHART_EARTH_MM = 40076600, T_CHART_HALF_EARTH_MM = 20038300, T_CHART_MAX_NORTHING = 15433198;
// An east-west difference brought into the half circumference either way.
inline S64 T_CHART_s64WrapX(S64 dx) {
    if (dx > T_CHART_HALF_EARTH_MM) return dx - T_CHART_EARTH_MM;
    if (dx < -T_CHART_HALF_EARTH_MM) return dx + T_CHART_EARTH_MM;
    return dx;
}
constexpr ERRORCODE T_CHART_ABANDONED = 0x8100u;
// Suitability of a chosen map (b its best zoom level, s the requested one): covering with b <= s,
// covering with b > s, containing only the centre; a map of a removable card gains the bonus.
constexpr S32 T_CHART_SUIT_LOWER = -25, T_CHART_SUIT_HIGHER = -75, T_CHART_SUIT_CENTRE = -125,
              T_CHART_SUIT_REMOVABLE = 25;
// A fast-map slice yields after this long, checked before every 64th vector.
constexpr U32 T_CHART_FAST_SLICE_MS = 100;
constexpr U32 T_CHART_FAST_CHECK_VECTORS = 64;

// Mercator metres to pixels relative to the context's map view.
void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pMapContext, const POINT* pptMM, POINT* pptRel);
// Clears header, zoom, map view and chart view, switches every layer off, sets the video size.
void T_CHART_vInitializeMapContext(MAPCONTEXT2* pMapContext, S32 nSizeX, S32 nSizeY);
// Chooses a map of the loaded chart files for a window and sets up pMapContext (whose video size
// the caller set); writes the centre's position relative to the map view, the suitability and the
// coverage when asked. 0x80000000, T_CHART_NO_MAP, T_CHART_ABANDONED when a card read failed, or
// the kit's error. Chart-reading tasks only.
ERRORCODE T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM,
                              MAPCONTEXT2* pMapContext, POINT* pptCenterRel, S32 nAllowedOverzoomLevels,
                              S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN bChartView, BOOLEAN bOldEyes);
// The map context and text resource context for the current chart pane at a centre.
BOOLEAN T_CHART_bGetCurrentMapContext(CHART_FILETYPE eChartFileType, POINT* pptCenterMM,
                                      MAPCONTEXT2* pMapContext, RESOURCECONTEXT2** ppResourceContext);
// Over-zoom levels a window may use with the source in use: 6 with the vector chart kit.
S32 T_CHART_s32AllowedOverzoom(void);

// Draws (bContinue FALSE) or continues the fast map of pMapContext into pNVI's graphics context:
// 0x80000000 when complete (also after a failed card read), T_CHART_ABANDONED when the slice ran
// out or the view changed, or the kit's error. View task only, with the detailed render paused.
ERRORCODE T_CHART_eRenderFastMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2* pResourceContext,
                                 NAV_VIEW_INFO* pNVI, BOOLEAN bContinue);
// The clock the slices are measured by (milliseconds); the runtime's clock unless replaced.
void T_CHART_vSetFastMapClock(U64 (*pfnMillis)(void));
// One segment of the fast map into gc, clipped to the box of a window of side m; bInside: whether
// the pen's previous point lay inside, updated. Exposed for the clipping's tests.
void T_CHART_vFastMapSegment(GR_CONTEXT* gc, S32 m, POINT from, POINT to, BOOLEAN* pbInside);

#pragma once
// The data-box layers: the renderers the views register with the view task (column of five boxes,
// big-digit panel, compass tape and cross-track scale, navigation strip), the overlays written in
// large outlined digits onto the picture, and the cursor bar. All of them run in the view task's
// thread and read the settings database and the info task's state without further locks.

#include "base/u_chart_source_mode.h"
#include "menu/t_info.h"
#include "menu/u_info.h"
#include "view/u_view.h"

// Layer renderers.
DRAW_FUNCTION T_INFO_vDrawInfoLayer_Instrumentation_SonarView;
DRAW_FUNCTION T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView;
DRAW_FUNCTION T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView;
DRAW_FUNCTION T_INFO_vDrawInfoLayer_Instrumentation_Bare;
// The shared body: column or overlays, cursor bar and navigation strip, with the box keys of pSet
// (five keys in box order).
void T_INFO_vDrawInfoLayer_Instrumentation_Common(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                                  const FOURCHARID* pSet);
void T_INFO_vDrawInfoLayer_Instrumentation_NMEA2000_VIEW(BITMAP* pBitmap);
// The destination tag with its lower-left corner at the point (moved up over the cross-track scale
// in the chart instrument views); only with the data boxes on.
void T_INFO_vDrawInfoLayer_WaypointIndicatorBar(BITMAP* pBitmap, POINT* pAnchor);
// Six boxes of the keys "DDB1".."DDB6" down from the top-left corner.
void T_INFO_vDrawInfoLayer_Debug(BITMAP* pBitmap, INFO_JUSTIFICATION eJustification, U32 u32Lang);

// Overlays; each returns at once with the data boxes off.
void T_INFO_vDrawSonarDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView);
void T_INFO_vDrawChartDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView);
void T_INFO_vDrawIceDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView);
// Where the outlined readouts of that view's overlay reach at the left edge, measured as they would
// be drawn now: the height from the bottom edge (*pTop) and the right edge (*pRight). False, and 0
// for both, when the view shows none. Annotations that a pane puts at its left edge keep clear.
BOOLEAN T_INFO_bOverlayExtent(LAYER_ID eView, S32* pTop, S32* pRight);
void T_INFO_vDrawVantrekOverlay(BITMAP* pBitmap, LAYER_ID eView, DATA_BOXES_OPTION eOption);
// Text colour (an RGB565 value) of the overlays in that view; the outline colour in *pOutline.
COLOR T_INFO_u32GetDataBoxOverlayColor(LAYER_ID eView, COLOR* pOutline);
COLOR T_INFO_u32GetVantrekOverlayColor(LAYER_ID eView, COLOR* pOutline);

// The sonar history's zoom inset, which the cursor bar draws in the panes that take the sonar cursor:
// the history hands its drawing down at the unit's start (T_N_HISTORY_vRegisterHooks). Arguments and
// result as T_N_HISTORY_bDrawWkZoomWindow's; unset, no inset is drawn (FALSE). Any task.
typedef BOOLEAN (*T_INFO_ZOOM_WINDOW_HOOK)(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                           S32* ps32WkZoomFactor, S32* ps32TopOffset);
void T_INFO_vSetZoomWindowHook(T_INFO_ZOOM_WINDOW_HOOK pfnHook);
BOOLEAN T_INFO_bDrawZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                               S32* ps32WkZoomFactor, S32* ps32TopOffset);

// The chart source's mode (U_CHART_GENERIC_eGetChartSourceMode), which the overlay colours of the
// chart views follow: handed down by the chart sources before any task starts
// (U_CHART_GENERIC_vRegisterHooks); unset, CSM_NORMAL. Any task.
void T_INFO_vSetChartSourceModeHook(CHART_SOURCE_MODE (*pfnHook)(void));
CHART_SOURCE_MODE T_INFO_eChartSourceMode(void);

// The cursor bar while the cursor is active; s32XOrigin is -2 from the renderers, y is ignored.
void T_INFO_vDrawInfoLayer_ActiveCursor(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                        S32 s32XOrigin, S32 y);
// The cursor icon centred on the cursor pixel ("ICPX", "ICPY").
void T_INFO_vDrawCursor(BITMAP* pBitmap, U32 u32Lang, BOOLEAN bWaypointCursor);

// Degrees either side of the compass tape's centre for the current box column.
U32 T_INFO_u32CompassSpan(void);

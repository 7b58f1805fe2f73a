#pragma once
// The chart view layer: the draw function of every 2D chart pane, run by the view task. It places
// the best image the chart task rendered in the background, fills gaps with a fast map of the
// vector chart kit, keeps a copy of the finished picture so that an unchanged view costs a copy,
// and draws the scale bar, the status strings and the navigation overlays on top. The pop-up chart
// of the waypoint manager is composed the same way.

#include "charttask/t_chart_image.h"
#include "graphics/g_types.h"
#include "view/u_view.h"

// Draw function of a 2D chart pane (psWindowSpec's drawWindow is the pane; the page's clip is put
// back after).
void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The small chart of the waypoint manager's pop-up, centred on *pChartCenterPosition at scale "INCN".
void T_CHART_vDrawChartInPopupWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec,
                                     POINT* pChartCenterPosition, U16* pTwrItemsToShow);
// Switching it off drops both saved pictures and the image cache.
void T_CHART_vEnableChartInPopupWindow(BOOLEAN bEnable);
BOOLEAN T_CHART_bHasChartInPopupWindow(void);
// The saved-picture state of the main (FALSE) or left (TRUE) pane kind (tests and the chart task).
CHART_BITMAP_STATE* T_CHART_psBitmapState(BOOLEAN bLeft);
// Forgets the saved pictures and the view layer's flags (tests).
void T_CHART_vResetChartView(void);
// The status strings of the last refresh, for tests: offset, loading, no chart, overzoom.
struct T_CHART_VIEW_FLAGS {
    BOOLEAN bOffset, bLoading, bNoChart, bOverzoom;
};
T_CHART_VIEW_FLAGS T_CHART_sViewFlags(void);

// The saved picture shared with the highway view: the pane's columns saved or put back.
void T_CHART_vSavePanePicture(const BITMAP* pPane);
void T_CHART_vRestorePanePicture(const BITMAP* pPane);
// Colour-table entry 100 over the whole pane.
void T_CHART_vFillPanePlain(BITMAP* pPane);
// The pane of the page that psWindowSpec names (its clip narrowed to the window); FALSE when empty.
BOOLEAN T_CHART_bPaneOf(const BITMAP* pPage, const WINDOW_SPECIFICATION* psWindowSpec, BITMAP* pPane);

// A valid Mercator point from two S32 keys (x, y); FALSE leaves *pPoint alone.
bool T_CHART_bFetchPoint(const char (&x)[5], const char (&y)[5], POINT* pPoint);
// TRUE while the GPS has no usable fix (see "IPFI", "ILAT", "ILON", "IHDG").
BOOLEAN T_CHART_bGPSNoFix(void);

// Live-map status counts of the main and right live-map images (15: the live map is complete).
extern S32 s_s32hasQuarvisOnChartImageMain;
extern S32 s_s32hasQuarvisOnChartImageRight;

#pragma once
// Stand-in until the 2D chart task is built: the chart pane draws no chart yet, only a plain sea
// with the navigation overlays over it, at the scale and orientation the settings ask for.

#include "graphics/g_types.h"
#include "view/u_view.h"

// Draw function of a 2D chart pane, within the pane's window (psWindowSpec; the page's
// clip is put back after): the view record from the cursor (when active) or the boat,
// the scale of "SNCS" ("SNCL" for the left pane of a split) as 2^(32 - zoom) pixels per 2^20
// Mercator metres, the orientation "SCOR"; writes "ICPM" and draws the overlays.
void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// A valid Mercator point from two S32 keys (x, y); FALSE leaves *pPoint alone.
bool T_CHART_bFetchPoint(const char (&x)[5], const char (&y)[5], POINT* pPoint);
// TRUE while the GPS has no usable fix (see "IPFI", "ILAT", "ILON", "IHDG").
BOOLEAN T_CHART_bGPSNoFix(void);

// Live-map colour bar counters of the two chart images (set to 15 by the live-map overlay).
extern S32 s_s32hasQuarvisOnChartImageMain;
extern S32 s_s32hasQuarvisOnChartImageRight;

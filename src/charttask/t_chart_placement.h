#pragma once
// The view side of the chart image cache: the best cached image for a pane is placed under the
// pane's centre, the parts it does not reach painted in colour 100, with the fishing-spot result and
// the live depth map on top.

#include "base/u_nav_view.h"
#include "view/u_view.h"

// FALSE when charts are not available or no image fits (the pane is untouched). Otherwise the pane
// is filled and pNVI takes the image's rotation, rotation context, nPixelsPerMMM and ptCenterRel;
// *pbOverzoom (when given) tells an over-zoomed image, *pbComplete (when given) a finished render.
BOOLEAN T_CHART_bRenderingAvailable(NAV_VIEW_INFO* pNVI, S32 nClipLeft, S32 nClipBottom, BOOLEAN* pbOverzoom,
                                    BOOLEAN* pbCovered, BOOLEAN* pbComplete, BOOLEAN bChartView,
                                    BOOLEAN bHasOffset, U32 nLeftPane);
// The view and the focused pane of the refresh that places images (the view layer sets them).
void T_CHART_vSetPlacementView(LAYER_ID eView, SPLIT_WINDOW_TYPE eActiveWindow);
// The milliseconds the cursor's rest is measured by; the runtime's clock unless replaced (tests).
void T_CHART_vSetPlacementClock(U64 (*pfnMillis)(void));
// The image identity of the pane's selection: the open chart's path, or base, overlay and "O".
void T_CHART_vChartPathIdentity(BOOLEAN bRightSelection, char (&acPath)[16], U8* pu8Transparency);
// Whether the live-map image of a pane shows a complete live map.
BOOLEAN T_CHART_bLiveMapComplete(BOOLEAN bRight);

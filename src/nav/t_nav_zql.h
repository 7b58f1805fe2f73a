#pragma once
// The live depth and bottom maps over the 2D chart panes, their colour bar and the shared-data tile
// frames; all run in the view task.

#include "nav/t_nav_overlay.h"

// Mirrors of the panes' live-map visibility keys, as last read while drawing.
extern BOOLEAN s_bShowZQLData, s_bShowZQLRightPaneData;
// The delete action over mapped data and the area it deletes.
extern BOOLEAN s_bZQLDeleteMenuRegistered;
extern double s_dZQLDeleteDataLat, s_dZQLDeleteDataLong, s_dZQLDeleteDataDiameter;
extern S32 s_s32BTDisplayMinRange;

// ChartRelativeCenterX/Y: the Mercator point at the bitmap's centre; the clip rectangle is the
// part of the bitmap to cover. Writes "CALL" (left pane) or "CACD" FALSE once drawn.
void T_NAV_vRenderZQL(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int ChartRelativeCenterX,
                      int ChartRelativeCenterY, int s32ScreenClipXLeft, int s32ScreenClipYBottom,
                      int s32ScreenClipWidth, int s32ScreenClipHeight, BOOLEAN bLeftPane);
// A pane's depth-map record, as the last frame left it.
ZQL_OVERLAY* T_NAV_pZQLOverlay(BOOLEAN bLeftPane);
// Action of the delete item: the soundings of the stored area go.
void T_NAV_vDeleteZQLData(void);
// Whether a colour bar will show (the chart task moves its scale display out of its way).
BOOLEAN T_NAV_bWillRenderZQLColorBar(void);
// The depth bar of a colour palette setting, and where a bar sits on the bitmap.
const ICON* T_NAV_pZQLDepthColorBar(U32 u32Palette);
POINT T_NAV_ptZQLColorBarPosition(const BITMAP* pBitmap, const ICON* pBar, BOOLEAN bRightPane);

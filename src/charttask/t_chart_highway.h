#pragma once
// The highway view: the 2D perspective chart around the boat (or the cursor), heading up, over the
// plain colour 96 with the perspective grid, the navigation overlays in perspective, a sky band and a
// compass ribbon; and what the 3D view draws over its own render with it.

#include "base/u_nav_view.h"
#include "view/u_view.h"

// Draw function of the sky-view pane while no 3D dataset is shown.
void T_CHART_vDrawHighwayView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Grid, overlays, navaids, sky and compass over a 3D render (pNVI filled by the 3D view).
void T_CHART_vDrawPremiumHighwayViewOverlay(NAV_VIEW_INFO* pNVI);
// Colour-table entry 179 from the premium palette of "SPAL" (black background at 2).
void T_CHART_vSetPremiumHighwayViewCustomColor(U32 u32ColorIndex);
// The sky band above the horizon, around the projection centre's x.
void T_CHART_vDrawHighwaySky(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap);
// The premium palettes by colour class.
extern const COLOR acPremiumCustomPaletteBlackBackground[8];
extern const COLOR acPremiumCustomPaletteWhiteBackground[8];
// Forgets the remembered picture (tests).
void T_CHART_vResetHighwayView(void);

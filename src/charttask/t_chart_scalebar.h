#pragma once
// Annotations of a composed chart pane: the vertical scale bar at the pane's left edge or mirrored at
// its right edge, and the stack of status strings in the upper right corner.

#include "base/u_nav_view.h"
#include "graphics/g_fonts.h"
#include "view/u_view.h"

// The bar's length in pixels and its lower end for a centre row: (nPixelsPerMMM x metres + 512) >> 10,
// times the Mercator scaling at the latitude, in unsigned 32-bit arithmetic, centred on nYPosition.
void T_CHART_vScaleBarGeometry(S32 nPixelsPerMMM, U32 u32Meters, S32 nCenterYMM, S32 nYPosition,
                               S32* pnLength, S32* pnY0);
// Nothing at scales outside 8..25 (no row there) and, on the left, nothing in the demo mode.
void T_CHART_vRenderChartScale(NAV_VIEW_INFO* pNVI, S32 nXPosition, S32 nYPosition, const FONT_DEF* pFont);
void T_CHART_vRenderChartScaleOnRight(NAV_VIEW_INFO* pNVI, S32 nXPosition, S32 nYPosition,
                                      const FONT_DEF* pFont);
// The present texts (27 languages each, or null) stacked from the top of the pane, right-aligned;
// nothing while the pop-up chart is shown.
void T_CHART_vDrawUpperRightStrings(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, S32 nWindowWidth,
                                    const char* const* pString1, const char* const* pString2,
                                    const char* const* pString3);
// The face of the bar label and the strings: bold 14, or the Unicode 14 in a Unicode language.
const FONT_DEF* T_CHART_pAnnotationFont(void);

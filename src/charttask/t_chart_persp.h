#pragma once
// Geometry of the perspective (sky-view) chart: the projection centre on the screen, the eye offset
// and the scale for a chart scale, the visible ground region (behind the side lines that meet at the
// eye, ahead of the near line, inside the horizon circle of four eye offsets) and its limits along a
// grid line, and the latitude/longitude grid drawn in perspective.

#include "base/u_nav_view.h"
#include "view/u_view.h"

// Fills CenterOffset, nEyeOffsetMM and nPixelsPerMMM from nChartScale and publishes them ("IBCX",
// "IBCY", "IBEO", "IBPM", "IBCR").
void T_CHART_vCalculateHighwayParameters(NAV_VIEW_INFO* pNVI, S32 s32ClipLeft, S32 s32ClipRight,
                                         LAYER_ID eView);
// 2^(scale - 6) Mercator metres; 0 outside.
S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale);
// ((859 - X0) / 60) << (32 - scale), X0 the chart area's left edge; 0 outside.
S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale);
// The visible interval along y = nY (x = nX), Mercator metres relative to the view centre, with the
// view turned by pRotContext; FALSE when it is empty.
BOOLEAN T_CHART_bPerspectiveLimitsX(S32 nY, S32* nMinX, S32* nMaxX, const GP_ROTCONTEXT* pRotContext,
                                    S32 nEyeOffsetMM);
BOOLEAN T_CHART_bPerspectiveLimitsY(S32 nX, S32* nMinY, S32* nMaxY, const GP_ROTCONTEXT* pRotContext,
                                    S32 nEyeOffsetMM);
// Which of the visible region's tests a point relative to the view centre (Mercator metres, x
// wrapped) fails: beyond the right or left side line, behind the near line, beyond the horizon.
constexpr U32 T_CHART_PERSP_RIGHT = 1, T_CHART_PERSP_LEFT = 2, T_CHART_PERSP_FRONT = 4, T_CHART_PERSP_HORIZON = 8;
constexpr U32 T_CHART_PERSP_SIDES = T_CHART_PERSP_RIGHT | T_CHART_PERSP_LEFT | T_CHART_PERSP_FRONT;
U32 T_CHART_u32PerspectiveClass(POINT ptRel, const GP_ROTCONTEXT* pRotContext, S32 nEyeOffsetMM);
// Whether such a point passes all four.
BOOLEAN T_CHART_bPerspectiveVisible(POINT ptRel, const GP_ROTCONTEXT* pRotContext, S32 nEyeOffsetMM);
// 17 latitudes and 17 longitudes around the centre at the no-chart grid spacing of the scale.
void T_CHART_vRenderPerspectiveLatLonLines(NAV_VIEW_INFO* pNVI);

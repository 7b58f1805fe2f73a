#pragma once
// The vessel offset of a chart pane: with "SVOS" 1 and the boat above the speed threshold "SNOS",
// the chart centre moves ahead of the boat towards the edge of a rectangle a third of the pane's
// size. The state between refreshes lives in settings keys, one set per pane kind (main, left).

#include "base/u_nav_view.h"
#include "runtime/types.h"

// The held direction: kept against heading changes below 15 degrees for up to 10 000 refreshes
// (or while within a degree of the heading). FALSE, with the angle untouched, when bCourseUp.
BOOLEAN T_CHART_bGetVesselOffsetAngle(BOOLEAN bCourseUp, float fBoatHeading, BOOLEAN bLeftPane,
                                      float* fVesselOffsetAngle);
// The offset in pixels (x right, y up, turned back by nChartRotation into the chart's north-up
// axes) for the direction in pNVI->fBoatHeading; FALSE when the offset setting does not apply.
BOOLEAN T_CHART_bGetVesselOffsetPixelDistance(NAV_VIEW_INFO* pNVI, float* fOffsetPixelX, float* fOffsetPixelY,
                                              BOOLEAN bLeftPane);
// The difference of two whole-degree angles folded into 0..180.
S32 T_CHART_s32AbsDegreeDiff(S32 a, S32 b);

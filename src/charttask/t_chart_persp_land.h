#pragma once
// Vector-kit chart features drawn in the perspective view: land areas filled, shore and land lines,
// and the navaids with their symbols, read straight from a map context the caller chose. Both
// return a kit status word; a card that fails to read ends the drawing with success, keeping what
// was drawn. View task only.

#include "base/u_nav_view.h"
#include "vectorkit/gp2chart.h"

// Land areas (layers 62 and 58) filled in colours 26 and 25, land points (layer 60) as pixels.
ERRORCODE T_CHART_eRenderPerspectiveLand(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI);
// Shore and land lines (layers 61, 60, 58) when bLandLine, the navaids (layer 88) when bNavaids, in
// colour 27, clipped to the visible region.
ERRORCODE T_CHART_eRenderPerspectiveLandLineAndNavaids(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI,
                                                       BOOLEAN bLandLine, BOOLEAN bNavaids);

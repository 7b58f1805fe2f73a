#pragma once
// Map choice of the vector chart kit's maps (stand-in until map choice is built: the conversion to
// a map context's pixels is whole; the choice of a map for a view finds none unless a test hands
// it the choice to make).

#include "chartsource/u_chart_cache.h"
#include "graphics/g_types.h"
#include "vectorkit/gp2chart.h"

constexpr ERRORCODE T_CHART_NO_MAP = 0x10008108u;

// Mercator metres to pixels relative to the context's map view.
void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pMapContext, const POINT* pptMM, POINT* pptRel);
// Chooses a map for a window and sets up pMapContext; 0x80000000, or T_CHART_NO_MAP.
ERRORCODE T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM,
                              MAPCONTEXT2* pMapContext, POINT* pptCenterRel, S32 nAllowedOverzoomLevels,
                              S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN bChartView, BOOLEAN bOldEyes);

// The choice the stand-in makes: bFound FALSE for none; the view's metre corners come from the
// given bottom and top.
struct T_CHART_MAP_CHOICE {
    BOOLEAN bFound;
    S32 nSuitability;
    BOOLEAN bCovered;
    S32 s32BottomMM, s32TopMM;
};
void T_CHART_vSetMapChoice(const T_CHART_MAP_CHOICE* pChoice);

#pragma once
// Stand-in until the chart sources are built: the active chart source mode.

#include "runtime/types.h"

enum CHART_SOURCE_MODE : U32 {
    CSM_NORMAL = 0,
    CSM_TARNMARK = 1,
    CSM_OTHER_KIT = 2,
    CSM_TEST = 3,
    CSM_VOSSARTBASEMAP = 4,
    CSM_BASEMAP = CSM_VOSSARTBASEMAP,
    CSM_UNKNOWN = 5,
};

// The source of the main chart window; the normal source until chart sources exist or a test
// sets another.
CHART_SOURCE_MODE U_CHART_GENERIC_eGetChartSourceMode(void);
void U_CHART_GENERIC_vSetChartSourceMode(CHART_SOURCE_MODE eMode);

#pragma once
// Which library draws the detailed chart (chartsource/u_chart_generic.h keeps the mode; "IPCS"
// publishes it): a plain value the folders below the chart sources read too.

#include "runtime/types.h"

enum U_CHART_GENERIC_CHART_SOURCE_MODE : U32 {
    CSM_NORMAL = 0,
    CSM_TARNMARK = 1,
    CSM_OTHER_KIT = 2,
    CSM_TEST = 3,
    CSM_VOSSARTBASEMAP = 4,
    CSM_BASEMAP = CSM_VOSSARTBASEMAP,
    CSM_UNKNOWN = 5,
};
typedef U_CHART_GENERIC_CHART_SOURCE_MODE CHART_SOURCE_MODE;

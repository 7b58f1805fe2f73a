#pragma once
// Stand-in until the chart sources are built: which kind of chart source is in use.

#include "runtime/types.h"

// No chart source exists yet, so neither kind is in use: both are FALSE.
BOOLEAN U_CHART_GENERIC_bIsChartTarnmark(void);
BOOLEAN U_CHART_GENERIC_bIsChartVossart(void);

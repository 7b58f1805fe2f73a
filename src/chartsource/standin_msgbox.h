#pragma once
// Stand-in until the chart sources are built: no base-map update ever runs.

#include "runtime/types.h"

// Progress of the running base-map update in percent; 0 while none runs.
U32 U_CHART_GENERIC_u32GetUpdateMapdataPercent(void);

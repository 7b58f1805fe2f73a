#pragma once
// Chart card predicates (stand-in until the chart sources are built: a test or the simulator sets
// whether a vector chart card is present).

#include "runtime/types.h"

BOOLEAN T_CHART_bZVLVectorCardAvailable(void);
void T_CHART_vSetZVLVectorCardAvailable(BOOLEAN bPresent);

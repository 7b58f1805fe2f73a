#pragma once
// Chart card predicates (stand-in until the chart sources are built: a test or the simulator sets
// whether a vector or a legacy lake-chart card is present and how many lakes the lists hold).

#include "chartsource/t_chart_select.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "runtime/types.h"

BOOLEAN T_CHART_bZVLVectorCardAvailable(void);
void T_CHART_vSetZVLVectorCardAvailable(BOOLEAN bPresent);
BOOLEAN T_CHART_bZVLLegacyCardAvailable(void);
void T_CHART_vSetZVLLegacyCardAvailable(BOOLEAN bPresent);
#include "charttask/t_chart_slots.h"

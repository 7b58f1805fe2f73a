#pragma once
// The chart-info task's nearest-site search over the chart display task's port databases (kept
// apart from the task's other code, whose headers clash with the port database's).

#include "base/gp_navig.h"

// The site of the qualifier (PORT 1, TIDE_STATION 5, CURRENT_STATION 6) nearest the chart point
// (Mercator metres) by rhumb line, over the port databases of g_pPortPagesTable from entry 0 to 471;
// on equal distances the lower entry wins. A database whose filter, closest-site answer (exactly one
// site), position or distance fails is passed over. FALSE when no site was found. Reads charts: call
// under a recovery point.
BOOLEAN T_CHART_INFO_bNearestSite(S32 s32Qualifier, POINT ptChart, POINT* pptSite);

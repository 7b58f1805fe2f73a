// Stand-in until the chart block cache is built: there is nothing to initialise yet.
#include "chartsource/u_chart_cache.h"

void U_CHART_CACHE_vInit(void) {}

#include "chartsource/standin_remote.h"

BOOLEAN U_CHART_GENERIC_bIsChartTarnmark(void) {
    return FALSE;
}

BOOLEAN U_CHART_GENERIC_bIsChartVossart(void) {
    return FALSE;
}

#include "chartsource/standin_databox.h"

CHART_SOURCE_MODE U_CHART_GENERIC_eGetChartSourceMode(void) {
    return CSM_NORMAL;
}

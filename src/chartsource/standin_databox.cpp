#include "chartsource/standin_databox.h"

#include <atomic>

namespace {
std::atomic<U32> s_eMode{CSM_NORMAL};
}

CHART_SOURCE_MODE U_CHART_GENERIC_eGetChartSourceMode(void) {
    return (CHART_SOURCE_MODE)s_eMode.load();
}

void U_CHART_GENERIC_vSetChartSourceMode(CHART_SOURCE_MODE eMode) {
    s_eMode = eMode;
}

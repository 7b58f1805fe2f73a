// Stand-in until the chart information screens are built: requests are counted.
#include "chartsource/standin_chartinfo.h"

#include <atomic>

namespace {
std::atomic<unsigned> s_uRequests{0};
}

void T_CHART_INFO_vHandlePortInfoMenu(POINT, double, double) {
    s_uRequests++;
}

void T_CHART_INFO_vRequest(POINT, double, double) {
    s_uRequests++;
}

unsigned T_CHART_INFO_uRequests(void) {
    return s_uRequests;
}

// Stand-in until the chart task is built: re-render requests are counted.
#include "charttask/standin_rerender.h"

#include <atomic>

namespace {
std::atomic<unsigned> s_uRequests{0};
}

void T_CHART_vReRenderAll(void) {
    s_uRequests++;
}

unsigned T_CHART_uReRenderRequests(void) {
    return s_uRequests;
}

#include "chartsource/u_chart_generic.h"

#include <atomic>

namespace {
std::atomic<bool> s_bPOSMode{false};
}

U32 U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(void) {
    return 0;
}

const char* U_CHART_GENERIC_pcGetVossartDataCurrentSoftwareNumber(void) {
    return "";
}

void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bOn) {
    s_bPOSMode = bOn != 0;
}

BOOLEAN U_CHART_GENERIC_bGetPOSMode(void) {
    return s_bPOSMode.load();
}

BOOLEAN U_CHART_GENERIC_bIsPOSMode(void) {
    return s_bPOSMode.load();
}

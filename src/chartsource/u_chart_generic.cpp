#include "chartsource/u_chart_generic.h"

#include <atomic>

#include "runtime/h_database.h"

namespace {
std::atomic<bool> s_bPOSMode{false};

S32 s32SlotType(U32 u32Device) {
    S32 type = 0;
    H_DATABASE_bFetchS32(u32Device ? FCC("CSL1") : FCC("CSL0"), &type);
    return type;
}
}  // namespace

BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 u32Device) {
    return s32SlotType(u32Device) > 0 ? TRUE : FALSE;
}

const char* U_CHART_GENERIC_pcChartCardName(U32 u32Device) {
    if (u32Device > 1) return nullptr;
    return s32SlotType(u32Device) == 3 ? "Tresset" : "";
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

U32 U_CHART_GENERIC_u32UpdateVossartEmbeddedData(const char*) {
    return 0;
}

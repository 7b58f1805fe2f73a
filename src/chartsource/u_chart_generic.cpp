#include "chartsource/u_chart_generic.h"

U32 U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(void) {
    return 0;
}

const char* U_CHART_GENERIC_pcGetVossartDataCurrentSoftwareNumber(void) {
    return "";
}

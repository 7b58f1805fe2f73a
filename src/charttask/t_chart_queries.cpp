// The chart availability queries (see the header).
#include "charttask/t_chart_queries.h"

#include "chartsource/u_chart_generic.h"

BOOLEAN T_CHART_bZVLVectorCardAvailable(void) {
    // Both are asked, slot 0 first.
    const BOOLEAN slot0 = U_CHART_GENERIC_bHasVossartMap("/mnt/mmc0/");
    const BOOLEAN slot1 = U_CHART_GENERIC_bHasVossartMap("/mnt/mmc1/");
    return slot0 || slot1 ? TRUE : FALSE;
}

BOOLEAN T_CHART_bZVLLegacyCardAvailable(void) {
    const S32 type = T_CHART_s32SlotType(0);
    return type >= 2 && type <= 6 ? TRUE : FALSE;
}

void T_CHART_vCallRegisterTressetMenuItem(void) {
    // The registration rewrites the chart task's choice lists, which the chart task's reloads rewrite too.
    T_CHART_vRequest(T_CHART_REQUEST_MAP_SOURCE_ITEM);
}

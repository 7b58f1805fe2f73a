// The nearest-site search of the chart-info task (see the header).
#include "navscreens/t_chart_info_sites.h"

#include "charttask/t_chart_ports.h"

// Asks each loaded port database for its own closest site, then compares those candidates by
// distance from the chart point, so a database's own choice only settles the matter within that
// database. The result is written only when a candidate wins, so *pptSite stays untouched on
// FALSE.
BOOLEAN T_CHART_INFO_bNearestSite(S32 s32Qualifier, POINT ptChart, POINT* pptSite) {
    POSITION from = {0, 0};
    nv_MeterToDegr(&ptChart, &from);
    bool kept = false;
    double best = 0;
    for (int i = 0; i < (int)T_CHART_FILES; i++) {
        BPTABLE* t = g_pPortPagesTable[i];
        if (!t) continue;
        if (bp_SetSiteFilters(t, (SITE_QUALIFIER)s32Qualifier, ALL_SITES, nullptr) != BP_SUCCESS) continue;
        BUFFER codes;
        codes.Count = 0;
        if (bp_GetClosestPortCodes(t, ptChart.x, ptChart.y, &codes, 1) != BP_SUCCESS || codes.Count != 1)
            continue;
        SLONG xy[2];
        if (bp_GetPortCoord(t, codes.Buff[0], xy) != BP_SUCCESS) continue;
        const POINT at = {xy[0], xy[1]};
        POSITION to;
        if (nv_MeterToDegr(&at, &to) != NV_SUCCESS) continue;
        double bearing = 0, d = 0;
        // The bearing is worked out from the metre points and the distance from the degree
        // positions, so both forms are needed.
        const ERRORCODE angle = nv_RouteAngle(&ptChart, &at, &bearing);
        // A site at the boat itself has no bearing: its distance is 0.
        if (angle == NV_WARN_SAME_POINT) {
            d = 0;
        } else if (angle != NV_SUCCESS || nv_CalcDistance(&from, &to, bearing, &d) != NV_SUCCESS) {
            continue;
        }
        // best starts at 0, which no distance could beat, so kept lets the first candidate in.
        if (!kept || d < best) {
            kept = true;
            best = d;
            *pptSite = at;
        }
    }
    return kept;
}

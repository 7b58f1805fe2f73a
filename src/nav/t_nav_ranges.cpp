// Depth ranges kept open: the other bound moves when a new bound comes too close, by a gap that
// grows with the depth.
#include <initializer_list>

#include "charttask/t_chart_task.h"
#include "menu/u_menu.h"
#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_newdata.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"
#include "texts/u_text_nav.h"

namespace {

size_t uEntry(const MENU_LIMITS* pLimits, U32 u32Unit) {
    if (pLimits[0].Units == U_NONE || pLimits[0].Units == u32Unit) return 0;
    size_t i = 1;
    while (pLimits[i].Units != u32Unit && pLimits[i].Units != U_NONE) i++;
    return i;
}

// The depth unit ranges are shown in; metres until the unit is known.
UNIT_TYPE eUnit() {
    return s_u32CurrentDepthUnit == U_NONE ? U_METRES : (UNIT_TYPE)s_u32CurrentDepthUnit;
}

double dShown(double dInternal) {
    return dConvertFromInternal(dInternal, D_DEPTH, eUnit());
}

}  // namespace

void T_NAV_vAdjustMaxRange(FOURCHARID maxKey, const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pSteps,
                           const MENU_STEP_MULTIPLIER* pMultipliers, float fNewMin) {
    float stored = 0;
    if (!H_DATABASE_bFetchFloat(maxKey, &stored)) return;
    const size_t i = uEntry(pLimits, s_u32CurrentDepthUnit);
    const double mx = dShown(stored), mn = dShown(fNewMin), m = mx > mn ? mx : mn;
    const MENU_STEP_LEVELS& s = pSteps[i];
    const MENU_STEP_MULTIPLIER& k = pMultipliers[i];
    const U32 mult = m < s.fStep1 ? k.mult1 : m < s.fStep2 ? k.mult2 : m < s.fStep3 ? k.mult3 : k.mult4;
    const double gap = mult * (double)pLimits[i].fIncrement;
    if (mx >= mn + gap) return;
    double v = mn + gap;
    if (v > pLimits[i].fMaximum) v = pLimits[i].fMaximum;
    H_DATABASE_bUpdateValueFloat(maxKey, (float)dConvertToInternal(v, D_DEPTH, eUnit()), P_NORMAL);
}

void T_NAV_vAdjustMinRange(FOURCHARID minKey, const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pSteps,
                           const MENU_STEP_MULTIPLIER* pMultipliers, float fNewMax) {
    float stored = 0;
    if (!H_DATABASE_bFetchFloat(minKey, &stored)) return;
    const size_t i = uEntry(pLimits, s_u32CurrentDepthUnit);
    const double mx = dShown(fNewMax), mn = dShown(stored), m = mx < mn ? mx : mn;
    const MENU_STEP_LEVELS& s = pSteps[i];
    const MENU_STEP_MULTIPLIER& k = pMultipliers[i];
    const U32 mult = m <= s.fStep1 ? k.mult1 : m <= s.fStep2 ? k.mult2 : m <= s.fStep3 ? k.mult3 : k.mult4;
    const double gap = mult * (double)pLimits[i].fIncrement;
    if (mn <= mx - gap) return;
    double v = mx - gap;
    if (v < pLimits[i].fMinimum) v = pLimits[i].fMinimum;
    H_DATABASE_bUpdateValueFloat(minKey, (float)dConvertToInternal(v, D_DEPTH, eUnit()), P_NORMAL);
}

void T_NAV_vResetBaseOverlaySelections(void) {
    // The reload rebuilds the chart task's layer table, which only the chart task may change.
    T_CHART_vRequest(T_CHART_REQUEST_BASE_OVERLAY_RESET);
}

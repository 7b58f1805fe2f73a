// Stand-ins of the navigation task's later parts (see the header).
#include "nav/standin_navigation.h"

#include <atomic>

#include "charttask/t_chart_view.h"
#include "nav/t_nav.h"
#include "nav/t_nav_conf.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_startup.h"
#include "view/u_keyboard.h"

namespace {
std::atomic<bool> s_b_GPSDetected{false};
}

void T_NAV_vRawOrMapData(void) {
    U32 mode = 0;
    H_DATABASE_bFetchU32(FCC("SACM"), &mode);
    H_DATABASE_bUpdateValueU32(FCC("SACM"), mode == 0 ? 1 : 0, P_NORMAL);
}

void T_NAV_vSetupZVLChartMenus(void) {}

void T_NAV_vSetupFlatruleSourceMenus(U32) {}
void T_NAV_vZQLContourIntervalsMenu(void) {}
void T_NAV_vZQLBottomOptionsMenu(void) {}
void T_NAV_vShowContourLinesMenus(void) {}
void T_NAV_vShowDepthPaletteMenus(void) {}
void T_NAV_vShowDepthHighlightMenus(U32, bool) {}
void T_NAV_vSetupDepthHighlightMenus(U32) {}
void T_NAV_vSetupChartStyleDependentMenus(U32) {}
void T_NAV_vChartOptionMenu(FOURCHARID, U32) {}
void T_NAV_vRefreshSkyViewsViews(void) {}
void T_NAV_vUpdateChartMenu(void) {}
void T_NAV_vRegisterPremiumMenus(bool) {}
void T_NAV_vSetupShorelineReference(bool) {}
void T_NAV_vEnableSonarDisplays(BOOLEAN, U32) {}
void T_NAV_vRegisterHTMLView(bool) {}

void T_NAV_vCardsChanged(FOURCHARID id, U32 u32Value) {
    log_me("[%d]%s: %08X = %u", __LINE__, __func__, (unsigned)id, (unsigned)u32Value);
}

void T_NAV_vShowWaterLevelOffset(float fOffset) {
    log_me("[%d]%s: water level offset %.2f", __LINE__, __func__, (double)fOffset);
}

void T_NAV_vHandleGPSDetected(void) {
    if (!s_b_GPSDetected) {
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_GOTO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_EXCLUSIVE);
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_MARK, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_EXCLUSIVE);
    }
    s_b_GPSDetected = true;
    // The full chart view; its panes, the split views and the data boxes come with the view table.
    U_VIEW_bRegisterLayer(T_CHART_vDrawChartView, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, FCC("SVNA"), TRUE,
                          Playback, Simulation, Simulation);
    T_NAV_vStartUpdateTimer();
}

BOOLEAN T_NAV_bGPSDetected(void) {
    return s_b_GPSDetected;
}

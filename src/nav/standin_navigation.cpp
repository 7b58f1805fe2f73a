// Stand-ins of the navigation task's later parts (see the header).
#include "nav/standin_navigation.h"

#include <atomic>

#include "nav/t_nav.h"
#include "nav/t_nav_conf.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "view/u_keyboard.h"

void T_NAV_vRegisterPremiumMenus(bool) {}

void T_NAV_vCardsChanged(FOURCHARID id, U32 u32Value) {
    log_me("[%d]%s: %08X = %u", __LINE__, __func__, (unsigned)id, (unsigned)u32Value);
}

void T_NAV_vShowWaterLevelOffset(float fOffset) {
    log_me("[%d]%s: water level offset %.2f", __LINE__, __func__, (double)fOffset);
}

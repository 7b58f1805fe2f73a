#include "navscreens/t_nav_group.h"

#include <stdio.h>

#include "base/u_wstring.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

char s_acDefaultName[16];
char s_acDefaultWideName[32];

S32 s32NextCounter() {
    const S32 next = T_NAV_s32GetMaxWayPointCounter() + 1;
    H_DATABASE_bUpdateEverythingS32(FCC("SWID"), next, P_NORMAL, D_SIGNED32, nullptr, 0xFFFFFFFF);
    return next;
}

}  // namespace

void T_NAV_GROUP_vShutdown(void) {}

char* T_NAV_GROUP_pGetDefaultWaypointName(void) {
    BOOLEAN ice = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &ice);
    snprintf(s_acDefaultName, sizeof s_acDefaultName, ice ? "IC%03d" : "WP%03d", (int)s32NextCounter());
    return s_acDefaultName;
}

char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(void) {
    char digits[16];
    snprintf(digits, sizeof digits, "%03d", (int)s32NextCounter());
    U_WSTRING_vAscii2Unicode(s_acDefaultWideName, digits, sizeof s_acDefaultWideName, TRUE);
    return s_acDefaultWideName;
}

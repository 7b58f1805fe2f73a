// Stand-ins of the info window and the manager's deleting (see the header).
#include "navscreens/standin_navscreens.h"

#include "navscreens/standin_navinfo.h"
#include "navstore/t_nav_group_data.h"

BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE*) {
    return FALSE;
}

void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link) {
    for (int i = 0; i < MAX_WAYPOINTS && T_NAV_GROUP_DATA_bRemoveLink(u16Group, u16Link); i++) {
    }
}

void T_NAV_INFO_vSetup(U32 u32Mode, U32 u32Page) {
    T_NAV_INFO_vRecordCall("Setup %u %u", (unsigned)u32Mode, (unsigned)u32Page);
}

void T_NAV_INFO_vReset(void) {
    T_NAV_INFO_vRecordCall("Reset");
}

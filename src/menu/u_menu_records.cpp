/*
 * Forwards waypoint and route reads through four hooks, which one call installs together. Each
 * reader passes its arguments unchanged to its own hook, so the slot, index and buffer rules are
 * those of the installed function.
 */
#include "menu/u_menu_records.h"

#include "runtime/u_hook.h"

namespace {

U_HOOK<void(U16, WAYPOINT*)> s_CopyWaypoint;
U_HOOK<void(U16, ROUTE*)> s_CopyRoute;
U_HOOK<void(U16, char*, U32)> s_CopyWaypointName;
U_HOOK<U8(U16)> s_GetWaypointIcon;

}  // namespace

void U_MENU_vSetRecordHooks(void (*pfnCopyWaypoint)(U16 u16Slot, WAYPOINT* pWaypoint),
                            void (*pfnCopyRoute)(U16 u16Index, ROUTE* pRoute),
                            void (*pfnCopyWaypointName)(U16 u16Slot, char* pcName, U32 u32Limit),
                            U8 (*pfnGetWaypointIcon)(U16 u16Slot)) {
    s_CopyWaypoint.vSet(pfnCopyWaypoint);
    s_CopyRoute.vSet(pfnCopyRoute);
    s_CopyWaypointName.vSet(pfnCopyWaypointName);
    s_GetWaypointIcon.vSet(pfnGetWaypointIcon);
}

void U_MENU_vCopyWaypoint(U16 u16Slot, WAYPOINT* pWaypoint) {
    s_CopyWaypoint(u16Slot, pWaypoint);
}

void U_MENU_vCopyRoute(U16 u16Index, ROUTE* pRoute) {
    s_CopyRoute(u16Index, pRoute);
}

void U_MENU_vCopyWaypointName(U16 u16Slot, char* pcName, U32 u32Limit) {
    // With no hook nothing would write the buffer, so it is ended at its first character and the
    // caller reads an empty name. A limit of 0 leaves no room even for that terminator.
    if (!s_CopyWaypointName.pfnGet()) {
        if (pcName && u32Limit > 0) pcName[0] = 0;
        return;
    }
    s_CopyWaypointName(u16Slot, pcName, u32Limit);
}

U8 U_MENU_u8GetWaypointIcon(U16 u16Slot) {
    return s_GetWaypointIcon(u16Slot);
}

/*
 * Carries the store's requests up to the navigation task through functions the task hands down.
 * T_NAV_TWR_vSetNavHooks spreads one table over separate hooks, and each forwarding function then
 * calls its own hook with the arguments unchanged. The waypoint icon takes the same way, but as a
 * pointer that is stored and read back rather than called. The table has to be set before the
 * tasks start, because its entries are replaced one after another and not as a unit.
 */
#include "navstore/t_nav_twr_nav.h"

#include <atomic>

#include "runtime/u_hook.h"

namespace {

U_HOOK<void(U16)> s_UpdateCursorWaypoint;
U_HOOK<void()> s_UnregisterLastWaypointMenu;
U_HOOK<void()> s_UnregisterLastSavedRouteMenu;
U_HOOK<void()> s_UpdateCursorToWaypointMenuRegistration;
U_HOOK<void()> s_RemoveTargetNow;
U_HOOK<void()> s_RemoveGridNow;
U_HOOK<void(U16)> s_UpdateCurrentRouteArray;
U_HOOK<U32(U32)> s_ActivateUpdateHideStatus;
U_HOOK<void(const char* const*, const char*, BOOLEAN)> s_SetNavUINote;
U_HOOK<void(const char*)> s_SetNavUIRawNote;
// Atomic, so that a reader gets either the former or the new pointer without taking a lock.
std::atomic<const ICON*> s_pWaypointIcon{nullptr};

}  // namespace

void T_NAV_TWR_vSetNavHooks(const T_NAV_TWR_NAV_HOOKS* pHooks) {
    // An empty initializer makes every member null, so a null argument takes the same path as a
    // table and clears all hooks and the icon.
    const T_NAV_TWR_NAV_HOOKS none = {};
    const T_NAV_TWR_NAV_HOOKS& h = pHooks ? *pHooks : none;
    s_UpdateCursorWaypoint.vSet(h.pfnUpdateCursorWaypoint);
    s_UnregisterLastWaypointMenu.vSet(h.pfnUnregisterLastWaypointMenu);
    s_UnregisterLastSavedRouteMenu.vSet(h.pfnUnregisterLastSavedRouteMenu);
    s_UpdateCursorToWaypointMenuRegistration.vSet(h.pfnUpdateCursorToWaypointMenuRegistration);
    s_RemoveTargetNow.vSet(h.pfnRemoveTargetNow);
    s_RemoveGridNow.vSet(h.pfnRemoveGridNow);
    s_UpdateCurrentRouteArray.vSet(h.pfnUpdateCurrentRouteArray);
    s_ActivateUpdateHideStatus.vSet(h.pfnActivateUpdateHideStatus);
    s_SetNavUINote.vSet(h.pfnSetNavUINote);
    s_SetNavUIRawNote.vSet(h.pfnSetNavUIRawNote);
    // Only the address is kept, so the icon must outlive its use by the store.
    s_pWaypointIcon.store(h.pWaypointIcon);
}

void T_NAV_TWR_vNavUpdateCursorWaypoint(U16 u16Waypoint) {
    s_UpdateCursorWaypoint(u16Waypoint);
}

void T_NAV_TWR_vNavUnregisterLastWaypointMenu(void) {
    s_UnregisterLastWaypointMenu();
}

void T_NAV_TWR_vNavUnregisterLastSavedRouteMenu(void) {
    s_UnregisterLastSavedRouteMenu();
}

void T_NAV_TWR_vNavUpdateCursorToWaypointMenuRegistration(void) {
    s_UpdateCursorToWaypointMenuRegistration();
}

void T_NAV_TWR_vNavRemoveTargetNow(void) {
    s_RemoveTargetNow();
}

void T_NAV_TWR_vNavRemoveGridNow(void) {
    s_RemoveGridNow();
}

void T_NAV_TWR_vNavUpdateCurrentRouteArray(U16 u16Waypoint) {
    s_UpdateCurrentRouteArray(u16Waypoint);
}

U32 T_NAV_TWR_u32NavActivateUpdateHideStatus(U32 u32Any) {
    return s_ActivateUpdateHideStatus(u32Any);
}

void T_NAV_TWR_vNavSetNavUINote(const char* const* pMessageText, const char* sParam, BOOLEAN bParamWyptName) {
    s_SetNavUINote(pMessageText, sParam, bParamWyptName);
}

void T_NAV_TWR_vNavSetNavUIRawNote(const char* pString) {
    s_SetNavUIRawNote(pString);
}

const ICON* T_NAV_TWR_pNavWaypointIcon(void) {
    return s_pWaypointIcon.load();
}

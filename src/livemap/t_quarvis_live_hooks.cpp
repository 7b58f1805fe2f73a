/*
 * Forwards live mapping's questions and menu updates through three file-local hooks that one
 * setter fills together, so this code can call upward without including anything of the task above
 * it or linking to its functions.
 */
#include "livemap/t_quarvis_live_hooks.h"

#include "runtime/u_hook.h"

namespace {

U_HOOK<BOOLEAN()> s_GPSDetected;
U_HOOK<void()> s_UpdateFloatingLayerMenu;
U_HOOK<void()> s_UpdateLayerMenu;

}  // namespace

void T_QUARVIS_LIVE_vSetNavHooks(BOOLEAN (*pfnGPSDetected)(void), void (*pfnUpdateFloatingLayerMenu)(void),
                                 void (*pfnUpdateLayerMenu)(void)) {
    s_GPSDetected.vSet(pfnGPSDetected);
    s_UpdateFloatingLayerMenu.vSet(pfnUpdateFloatingLayerMenu);
    s_UpdateLayerMenu.vSet(pfnUpdateLayerMenu);
}

BOOLEAN T_QUARVIS_LIVE_bGPSDetected(void) {
    return s_GPSDetected();
}

void T_QUARVIS_LIVE_vUpdateLayerMenus(void) {
    s_UpdateFloatingLayerMenu();
    s_UpdateLayerMenu();
}

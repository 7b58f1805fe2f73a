#pragma once
// What live mapping asks of the navigation task, which lies above it: whether a GPS was found and
// the live-map layer menus it owns. The navigation task hands its functions down before any task
// starts (T_NAV_vRegisterHooks); unset, no GPS was found and no menu is updated. Any task.

#include "runtime/types.h"

void T_QUARVIS_LIVE_vSetNavHooks(BOOLEAN (*pfnGPSDetected)(void), void (*pfnUpdateFloatingLayerMenu)(void),
                                 void (*pfnUpdateLayerMenu)(void));
// T_NAV_bGPSDetected.
BOOLEAN T_QUARVIS_LIVE_bGPSDetected(void);
// T_NAV_vUpdateQuarvis_Live_FloatingLayerMenu, then T_NAV_vUpdateQuarvis_Live_LayerMenu: the layer
// items follow the shared map data.
void T_QUARVIS_LIVE_vUpdateLayerMenus(void);

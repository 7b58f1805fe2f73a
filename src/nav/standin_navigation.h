#pragma once
// Stand-ins until the navigation task's chart and live-map menus are built: what the task calls of them, each
// doing the least the loop and the cycle rely on.

#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_livemenus.h"
#include "runtime/h_database.h"

// Chart and live-map option menus that follow settings: not registered yet, so these do nothing.
void T_NAV_vRegisterPremiumMenus(bool bOn);
// Card presence changes: logged. "CSLR" (the chart task published the slot types): the layer list is
// rebuilt from the cards, then "CSLR" = 0 and "CLMR" = 1.
void T_NAV_vCardsChanged(FOURCHARID id, U32 u32Value);
// The water-level offset warning: logged.
void T_NAV_vShowWaterLevelOffset(float fOffset);

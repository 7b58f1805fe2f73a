#pragma once
// Stand-ins until the navigation task's chart and live-map menus are built: what the task calls of them, each
// doing the least the loop and the cycle rely on.

#include "nav/t_nav_chartmenus.h"
#include "runtime/h_database.h"

// Raw or map data of the live map: the mode "SACM" becomes 1 - mode (above 1: 0); no menu item yet.
void T_NAV_vRawOrMapData(void);

// Chart and live-map option menus that follow settings: not registered yet, so these do nothing.
void T_NAV_vSetupFlatruleSourceMenus(U32 u32ShorelineReference);
void T_NAV_vZQLContourIntervalsMenu(void);
void T_NAV_vZQLBottomOptionsMenu(void);
void T_NAV_vRegisterPremiumMenus(bool bOn);
void T_NAV_vSetupShorelineReference(bool bBlankCard);
// The pilot-book split view: not registered yet.
void T_NAV_vRegisterHTMLView(bool bAvailable);
// Card presence and layer changes: logged.
void T_NAV_vCardsChanged(FOURCHARID id, U32 u32Value);
// The water-level offset warning: logged.
void T_NAV_vShowWaterLevelOffset(float fOffset);
// Lake-chart layer items and the chart info menu: not registered yet.
void T_NAV_vSetupTarnmarkMenus(BOOLEAN bEnable);
void T_NAV_vSetupChartInfo(void);

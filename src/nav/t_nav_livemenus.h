#pragma once
// Live-map option menus of the navigation task: the "Quarvis" sub-menu of the "Zvl Chart" tab, the
// hot item that jumps into it and the right pane's floating menus (whose keys are the right pane's).

#include "menu/u_menu.h"
#include "runtime/h_database.h"

// The "Quarvis" sub-menu and the hot items, registered once with the "Zvl Chart" tab.
void T_NAV_vRegisterQuarvisLiveMenus(void);
// "Contour Intervals" with the choice texts of the depth unit in use.
void T_NAV_vZQLContourIntervalsMenu(void);
// "Bottom Type" and the hardness or vegetation items, as "SABL" and "SABT" say.
void T_NAV_vZQLBottomOptionsMenu(void);
void T_NAV_vSetupFlatruleSourceMenus(BOOLEAN bEnable);
// "Shoreline Reference" (and its source sub-menu) only while a slot holds a blank chart card.
void T_NAV_vSetupShorelineReference(bool bBlankCard);
// "Quarvis Layer" and "Velmora Data Borders", only while shared map data exist.
void T_NAV_vUpdateQuarvis_Live_LayerMenu(void);
// The same for the right pane's floating menu (the borders there on "SARE").
void T_NAV_vUpdateQuarvis_Live_FloatingLayerMenu(void);
// The check mark "Quarvis" with its transparency and the raw/map item, as the live map is shown.
void T_NAV_vUpdateQuarvisLiveItems(void);
// Raw soundings or map data: flips "SACM" and swaps the item offering the other mode.
void T_NAV_vRawOrMapData(void);
// "Save Location" from the two slot flags (1: a blank live-map card in the slot) and the cards'
// write protection; the live-map task hears of locked or removed cards.
void T_NAV_vAddZQLSaveLocationsMenu(U32 u32Slot0, U32 u32Slot1);
// Reads the slot flags "CSD0"/"CSD1", checks each card for the live-map folder, then the above.
void T_NAV_vUpdateZQLSaveLocations(void);
// Hot action: jumps into the "Quarvis" sub-menu.
void T_NAV_vRegisterZQLFloatingMenus(void);
// Hot action of the right pane of the chart-plus-chart views: the floating menu "Quarvis".
void T_NAV_vRegisterZQLRighChartFloatingMenus(void);
void T_NAV_vRegisterZQLOptionsFloatingMenus(void);
void T_NAV_vRegisterZQLBottomOptionsFloatingMenus(void);
// The choice texts of "Contour Intervals" for a depth unit (7 entries).
const MENU_TEXT* T_NAV_pContourIntervalTexts(U32 u32DepthUnit);

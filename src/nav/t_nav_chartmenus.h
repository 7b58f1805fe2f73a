#pragma once
// Chart option menus of the navigation task: the items that follow the chart source, the chart
// selection "SCSL", the cards and the chart preset. Every item edits one key, written by the menu
// task at priority 2; each setup function called with FALSE removes exactly what it registers.

#include "runtime/h_database.h"

// Rebuilds the items of the chart source in use and stores it as the task's chart source.
void T_NAV_vUpdateChartMenu(void);
// Rebuilds the "Zvl Chart" tab for the chart selection.
void T_NAV_vSetupZVLChartMenus(void);
void T_NAV_vSetupZVLVectorChartMenus(BOOLEAN bEnable);
void T_NAV_vSetupZVLChartNonVectorMenus(BOOLEAN bEnable);
void T_NAV_vSetupChartStyleDependentMenus(U32 u32ChartStyle, BOOLEAN bEnable);
void T_NAV_vSetupChartObjectsMenu(BOOLEAN bEnable);
void T_NAV_vSetupSafeDepthMenus(BOOLEAN bEnable);
void T_NAV_vSetupDepthContourLinesMenus(BOOLEAN bEnable);
void T_NAV_vShowContourLinesMenus(void);
void T_NAV_vShowDepthPaletteMenus(void);
void T_NAV_vSetupDepthDataSourceMenus(BOOLEAN bEnable);
void T_NAV_vSetupDepthHighlightMenus(BOOLEAN bEnable);
// Range 1 to 4 shown or hidden: in "Depth Highlights" where the vector-chart menus apply, else
// range 1's sliders as main items.
void T_NAV_vShowDepthHighlightMenus(U32 u32Range, bool bShow);
// The shallow-water slider and, on the own vector charts, its colour.
void T_NAV_vShowShallowHighlightMenus(bool bShow);
void T_NAV_vSetupDevediroChartMenu(BOOLEAN bEnable);
void T_NAV_vSetupTarnmarkZadavezoRhareMenu(BOOLEAN bEnable, BOOLEAN bTarnmark);
void T_NAV_vRegisterLakeList(void);
// Lake-chart layer items of the "Zvl Chart" tab: base layer, overlay options and the right pane's
// hot "Overlay Options".
void T_NAV_vSetupTarnmarkMenus(BOOLEAN bEnable);
// Hot action of the right chart pane: the floating menu "Overlay Options" of the right pane's lake
// chart overlay.
void T_NAV_vRegisterXQFloatingMenus(void);
// Opens the info menu "Chart Info" with the pages the cards, the chart source and AIS allow (needs
// a position).
void T_NAV_vSetupChartInfo(void);
void T_NAV_vRegisterChartDetailMenuItem(void);
// The Premium tab of a card with aerial photos ("IPEN"): the 2D photo overlay "SPCO", the 3D view
// "SP3E" and its photos "SP3O"; FALSE removes the tab and its items.
void T_NAV_vRegisterPremiumMenus(bool bOn);
// The items that follow one chart option key of family D (object filters, bathymetry, palette).
void T_NAV_vChartOptionMenu(FOURCHARID id, U32 u32Value);
// "Base/Overlay Reset": the lake-chart base and overlay choices back to none, charts reloaded.
void T_NAV_vResetBaseOverlaySelections(void);
// The AIS sub-menu of the Accessories tab and the chart info's nearest-vessel page (once the NMEA
// task has seen AIS).
void T_NAV_vSetupAISMenuItems(void);
BOOLEAN T_NAV_bAISMenusRegistered(void);
// "SCCS" as a preset 0 to 2 (out of range: 0, with a log line).
U32 T_NAV_u32ChartPreset(void);
// The selection "SCSL" with "automatic" resolved by the cards present.
U32 T_NAV_u32ResolvedChartSelection(void);

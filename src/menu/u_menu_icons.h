#pragma once
// Pictures of the menu rows and their controls, drawn in code as 4-bit palette art.

#include "graphics/g_types.h"

extern const ICON Zvl_Zorvu_9_10_Checkbox_On;       // 54 x 54, a whole row's right end
extern const ICON Zvl_Zorvu_9_10_Checkbox_Off;      // 54 x 54
extern const ICON Zorvu_9_10_Radio_On;              // 54 x 54
extern const ICON Zorvu_9_10_Radio_Off;             // 54 x 54
extern const ICON Zvl_Zorvu_Slider_Tray;            // 132 x 20
extern const ICON Zvl_Zorvu_Slider_Fill;            // 1 x 10, one column of a filled tray
extern const ICON Zvl_Zorvu_Selection_Arrow_Left;   // 29 x 29
extern const ICON Zvl_Zorvu_Selection_Arrow_Right;  // 29 x 29
extern const ICON arrow_left_highlight_icon;        // 29 x 32
extern const ICON arrow_right_highlight_icon;       // 29 x 32
extern const ICON route_icon_menu;                  // 44 x 44
extern const ICON Zvl_Zorvu_Last_Saved_Wpt;         // 20 x 20
extern const ICON Zvl_Zorvu_Cursor_Wpt;             // 20 x 20

// Main-menu tab pictures, 34 x 34; each has an "_over" variant shown on the active tab.
extern const ICON Data_icon;
extern const ICON Data_icon_over;
extern const ICON acc_icon;
extern const ICON acc_icon_over;
extern const ICON Alarm_icon;
extern const ICON Alarm_icon_over;
extern const ICON ChartTab_icon;
extern const ICON ChartTab_icon_over;
extern const ICON Vorlane_Cartography_icon;
extern const ICON Vorlane_Cartography_icon_over;
extern const ICON Navtab_icon;
extern const ICON Navtab_icon_over;
extern const ICON NetworkTab_icon;
extern const ICON NetworkTab_icon_over;
extern const ICON PremTab_icon;
extern const ICON PremTab_icon_over;
extern const ICON Setup_icon;
extern const ICON Setup_icon_over;
extern const ICON SonarTab_icon;
extern const ICON SonarTab_icon_over;
extern const ICON ViewTab_icon;
extern const ICON ViewTab_icon_over;
// View pictures of the hot menu's sub-menu headers, 34 x 34.
extern const ICON Radar_icon_over;
extern const ICON System_icon_over;
extern const ICON NMEA2K_icon_over;

// The picture the active tab shows for a tab icon: its "_over" variant when it has one.
const ICON* U_MENU_pTabIconOver(const ICON* pIcon);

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
extern const ICON ViewTab_icon_over;                // 34 x 34

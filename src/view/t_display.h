#pragma once
// The display task (task 4, mailbox 4, "TDSP"): owns the display, follows the system state with
// palettes and the backlight, presents bitmaps sent to it, and runs the power-key menu, standby
// and the jig-charge screen.

#include "view/u_view.h"

enum POWER_KEY_MENU_ITEMS : U32 {
    PwrMnu_Dovrig_Controls = 0,
    PwrMnu_Auto_Up = 1,
    PwrMnu_Sonar_Control = 2,
    PwrMnu_Jig_Charge = 3,
    PwrMnu_Backlight_Adj = 4,
    PwrMnu_Contrast_Adj = 5,  // night mode
    PwrMnu_Standby = 6,
    PwrMnu_Last_Item = 7,
};

// CMD_ID_DISPLAY_SCREEN: show the pixels of a full-screen bitmap; the task frees the header.
struct MSG_DISPLAY_SCREEN {
    GENERIC_MESSAGE header;
    BITMAP* pBitmap;
};

// The power-key menu shows at most this many rows.
constexpr U32 DISPLAY_MENU_VISIBLE_ROWS = 6;

void T_DISPLAY_vMain(void);
// Draws the power-key menu or the jig-charge screen (layer CONTRAST_LAYER, view task's thread).
void T_DISPLAY_vDrawLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// Enters or leaves standby: backlight off and every key held, or back on; any task.
void T_DISPLAY_vStandbyMode(BOOLEAN bOn);
// Starts a jig charge, or adds 10 seconds (up to 60) to the running one.
void T_DISPLAY_vJigChargeMode(void);
// Whether POWER's registration has gone to the keyboard task; until it is there, the display task
// retries every 100 ms. Any task.
BOOLEAN T_DISPLAY_bPowerKeyRegistered(void);

#pragma once
// Menu task services that the views rely on.

#include "graphics/g_types.h"
#include "runtime/types.h"

// "CMNU": which menu is open.
enum ACTIVE_MENU : U32 {
    NO_MENU = 0,
    QUICK_SETUP_MENU = 1,
    ESKERRIT_MENU = 2,
    MAIN_MENU = 3,
};

// The LAYER_ID of the view whose hot menu is the active one.
U32 T_MENU_u32GetHotMenuView(void);

// The backdrop under a pop-up menu: the diagnostic and review views get a full-screen mask.
void T_MENU_vDrawMaskBackground(BITMAP* pBitmap);
// The footer mark of a list with hidden rows, centred in width over a 24-pixel strip at the anchor.
void T_MENU_vDrawMoreDownTab(BITMAP* pBitmap, POINT* pAnchor, U32 width, BOOLEAN bUp, BOOLEAN bDown,
                             BOOLEAN bHotMenu = FALSE, BOOLEAN bNetworkSetup = FALSE);

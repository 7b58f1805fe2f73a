#pragma once
// Pictures of the view and display tasks.

#include "graphics/g_types.h"

// Marks the active pane of a split view.
extern const ICON active_pane_icon;
// Hot-menu icons of the split controls.
extern const ICON select_active_side;
extern const ICON adjust_screen_size;
// Full-screen background of the jig-charge screen.
extern const ICON Jig_Charge_Background_800x480;
// The fishing-spot result on a zoomed-out chart: a magenta target ring, 24 x 24 RGBA.
extern const ICON Zvl_Zorvu_Lurecast_Data_Icon;

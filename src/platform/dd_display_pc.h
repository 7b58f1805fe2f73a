#pragma once
// PC stand-in of the frame buffer: the four pages live in memory. With a display server (DISPLAY
// or WAYLAND_DISPLAY set, TESSIX_DISPLAY not "none") the visible page is shown 1:1 in an
// 800 x 480 SDL window; with TESSIX_SCREENSHOT naming a file, the presented page is written
// there as a PNG at most once a second (the variables are read at each open of the device).
// Colour-key requests are accepted and ignored.

#include "platform/omapfb.h"
#include "runtime/types.h"

const OMAPFB_DEVICE* DD_DISPLAY_PC_pDevice(void);

// Receives the window's key presses and releases (SDL key codes), on the window's thread.
typedef void (*DD_DISPLAY_PC_KEY_HOOK)(S32 s32KeyCode, BOOLEAN bPressed);
void DD_DISPLAY_PC_vSetKeyHook(DD_DISPLAY_PC_KEY_HOOK pfnHook);

// Page number last panned to since the device was opened; -1 before the first pan.
S32 DD_DISPLAY_PC_s32VisiblePage(void);
// Number of pans and of waits for the vertical sync since the device was opened. The stand-in
// returns from the wait at once: it has no vertical sync.
U32 DD_DISPLAY_PC_u32PanCount(void);
U32 DD_DISPLAY_PC_u32VsyncCount(void);

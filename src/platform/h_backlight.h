#pragma once
// The display backlight.

#include "runtime/types.h"

// Sets the backlight up from the restored settings, for the display task's mailbox.
void H_BACKLIGHT_vSetup(MBOX mailbox);

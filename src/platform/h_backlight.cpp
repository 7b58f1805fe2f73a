#include "platform/h_backlight.h"

// Stand-in until the backlight driver exists: there is nothing to set up.
void H_BACKLIGHT_vSetup(MBOX) {}

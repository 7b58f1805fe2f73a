#pragma once
// The display backlight: eleven brightness levels through sysfs, followed from the setting "SBAK".

#include "runtime/types.h"

enum DISPLAY_BACKLIGHT : U32 {
    DISPLAY_BACKLIGHT_OFF = 0,
    DISPLAY_BACKLIGHT_1 = 1,
    DISPLAY_BACKLIGHT_2 = 2,
    DISPLAY_BACKLIGHT_LOW = 3,
    DISPLAY_BACKLIGHT_4 = 4,
    DISPLAY_BACKLIGHT_5 = 5,
    DISPLAY_BACKLIGHT_MEDIUM = 6,
    DISPLAY_BACKLIGHT_7 = 7,
    DISPLAY_BACKLIGHT_8 = 8,
    DISPLAY_BACKLIGHT_HIGH = 9,
    DISPLAY_BACKLIGHT_MAX = 10,
};

// Sets the backlight up from the restored settings, for the display task's mailbox.
void H_BACKLIGHT_vSetup(MBOX mailbox);
// Writes the brightness of a level up to DISPLAY_BACKLIGHT_MAX; larger levels do nothing.
void H_BACKLIGHT_vChangeIntensity(U32 level);
void H_BACKLIGHT_vEnableDisableBacklight(BOOLEAN bOn);
// Steps "SBAK" by the amount within 0 to 10; true when it was written.
BOOLEAN H_BACKLIGHT_bChange(S32 amount);
// Remembers "SBAK" when it is valid.
void H_BACKLIGHT_vSave(void);
// Writes the remembered level to "SBAK".
void H_BACKLIGHT_vRestore(void);
// The panel needs nothing from the board revision.
void H_BACKLIGHT_vProcessRevisionBits(U32 bits);

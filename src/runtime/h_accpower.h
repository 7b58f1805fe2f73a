#pragma once
// Accessory power; the board has no switch for it, so these change nothing.

void H_ACCPOWER_vPowerOn(void);
void H_ACCPOWER_vPowerOff(void);

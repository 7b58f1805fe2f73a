#pragma once
// The power driver ends every reset and power-off with status 10.

#include "runtime/types.h"

[[noreturn]] void DD_POWER_vShutdown(void);
void DD_POWER_vSetupPins(void);
void DD_ACCPOWER_vPowerOn(void);
void DD_ACCPOWER_vPowerOff(void);

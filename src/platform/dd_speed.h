#pragma once
// The paddle-wheel water-speed sensor: a device returning its running pulse count as 32 bits.

#include "runtime/types.h"

// Opens "/dev/paddlewheel"; a missing device is fatal on the unit, and leaves the sensor silent
// elsewhere.
void DD_SPEED_vInit(void);
// Pulses since the previous read (wrapping); 0 for the first successful read and a failed one.
U32 DD_SPEED_u32GetPulses(void);

#pragma once
// Water speed from the paddle wheel, polled by the speed task.

#include "runtime/types.h"

void H_SPEED_vInit(void);
// The speed in metres per second since the previous call; true when it is plausible (50 m/s or
// less). The first call only starts measuring and gives false; no pulses give 0 with the previous
// plausibility.
BOOLEAN H_SPEED_bGetSpeed(float* speed);
// The speed of `pulses` in `ms` milliseconds (both above 0) through the calibration bands;
// true when plausible.
BOOLEAN H_SPEED_bSpeedFromPulses(U32 pulses, U32 ms, float* speed);

#pragma once
// Bottom hardness (echo energy of the bottom) and vegetation (energy just above it) of the 200 kHz
// pings, smoothed over pings. Process task only; no lock.

#include "runtime/ping_descriptor.h"
#include "runtime/types.h"
#include "sonar/s_pescal.h"

// Measures one ping whose bottom lies at fDpt metres.
void BTUpdate(const PING_DESCRIPTOR* pPing, float fDpt, WATER_TYPE eWaterType);
// Gain in dB, limited to +-100 dB; prints the linear factor.
void SetBTGain(double dDBValue);
// Once per processed ping of any beam: the hardness lapses on the 22nd ping without a measurement.
void InvalidBtData(void);
// Copy the smoothed value out; TRUE when it is valid.
BOOLEAN bGetBtBHValue(double* BhValue);
BOOLEAN bGetBtVegValue(double* VegValue);
// Back to the state at start (gain 1).
void S_BOTTOMTYPE_vReset(void);

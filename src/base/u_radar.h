#pragma once
// Radar hooks; this unit has no radar.

#include "runtime/types.h"

// Always 0.125.
float U_RADAR_fConvertIdxToRange(U8 u8Model, U32 u32Index);
// Always false; clears the 16-byte address text at pIp and the 18-byte one at pMac.
BOOLEAN U_RADAR_bRadarIpAndMacAddress(U8 u8Model, char* pIp, char* pMac);

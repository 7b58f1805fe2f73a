#pragma once
// Transmit power chosen from the depth.

#include "runtime/types.h"

enum TXPOWER : U32 { TXPOWER_AUTO = 0, TXPOWER_LOW = 1, TXPOWER_MED = 2, TXPOWER_HI = 3 };

TXPOWER H_XMITPOWER_eSelectTransmitPower(float fDepthInMetres, BOOLEAN bIceMode);

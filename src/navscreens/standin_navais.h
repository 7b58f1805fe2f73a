#pragma once
// Stand-in until the navigation data screens are built: the chart cursor moved to an AIS target.

#include "runtime/types.h"

struct ais_DeviceInfo;

// Moves the chart cursor to the AIS target's position: the cursor is made active, "ICLT"/"ICLN" and
// "ICTD"/"ICND" written, and the distance and bearing from the boat published. The caller holds
// RES_AIS_DATA.
void T_NAV_vCursorToAisPoint(ais_DeviceInfo* pTarget);

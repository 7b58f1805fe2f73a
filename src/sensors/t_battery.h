#pragma once
// The battery monitor ("TBAT", mailbox 25): the supply voltage of "AD05" in volts ("IVLT") and as
// a percentage ("IBAT"), the low-battery alarm at the set point "SLBV", a warning above 18 V,
// and power-off through the keyboard task when the smoothed voltage falls below 8 V.

#include "runtime/h_database.h"
#include "runtime/types.h"

void T_BATTERY_vMain(void);

// Volts of a raw "AD05" reading.
float T_BATTERY_fVolts(U32 u32Raw);
// The battery percentage of a voltage, 0 to 100.
S32 T_BATTERY_s32Percentage(float fVolts);
// The percentage shown next, from the one shown (-1 before the first) and the new one: falls at
// once, rises of one or two points are ignored.
S8 T_BATTERY_s8DisplayPercentage(S8 s8Shown, S32 s32New);
// A change notice of "AD05" or "SLBV", as the task handles it; for tests, in one thread only.
void T_BATTERY_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
// Power-off has been asked for.
BOOLEAN T_BATTERY_bWaitingForShutdown(void);

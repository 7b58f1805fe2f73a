#pragma once
// Stand-in until the sonar history task is built: the range the transmit block reports.

#include "runtime/types.h"

// The displayed lower depth range in whole feet. Without the history task there is no automatic
// range: the lower-range setting "SSLD" (metres, 0 = automatic) rounded to feet, else 0.
U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void);

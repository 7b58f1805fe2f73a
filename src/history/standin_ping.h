#pragma once
// Stand-in until the sonar history task is built: the range and scroll services the ping task
// asks of it.

#include "runtime/types.h"

// The scroll direction a playback mode asks for: TRUE for modes 2 to 5 and 12, FALSE for 7 to 10
// and 13; any other mode keeps bReverseScroll.
BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll);
// Seeds the transducer selection "SSTS" with the default transducer (default priority, so a stored
// selection stays), publishes "TSMG" (the ping task waits for it) and asks the ping task to ping
// every beam: without the history there are no views to choose beams by.
void T_N_HISTORY_vStandinPublishAndFillPingList(void);

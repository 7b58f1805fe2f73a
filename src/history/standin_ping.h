#pragma once
// Stand-in until the sonar history task is built: the services the ping task asks of it.

#include "history/standin_process.h"  // the scroll direction of a playback mode
#include "runtime/types.h"

// Seeds the transducer selection "SSTS" with the default transducer (default priority, so a stored
// selection stays), publishes "TSMG" (the ping task waits for it) and asks the ping task to ping
// every beam: without the history there are no views to choose beams by.
void T_N_HISTORY_vStandinPublishAndFillPingList(void);

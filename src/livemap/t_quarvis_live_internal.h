#pragma once
// Between the live-mapping task and the live-map manager: the task's state that the manager reads
// and the requests other tasks leave for the task.

#include "runtime/types.h"

// Logging is on ("CACL").
BOOLEAN QUARVISLIVE_bIsOn(void);
// Logging is on and live depth came within the last 5.5 s: the boat drives the map centre.
BOOLEAN QUARVISLIVE_bBoatDrivesCentre(void);
// The chart centre asks for a map around it once 20 ticks passed without a newer request.
void QUARVISLIVE_vSetChartTrigger(double dLat, double dLong);
// The caller runs on the live-mapping task, or the task loop does not run (tools, tests): the
// store and the gridder may be touched directly.
BOOLEAN QUARVISLIVE_bMayTouchStore(void);
// Asks the running task to close the log and waits, at most u32Ms of real time, for its
// answer; FALSE when it did not come or the close failed.
BOOLEAN QUARVISLIVE_bCloseLogByTask(U32 u32Ms);
// Wakes the task so that it takes up the requests at once.
void QUARVISLIVE_vWake(void);

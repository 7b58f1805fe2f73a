#pragma once
// Stand-in until the chart display task is built: its detailed renders are never stopped and it
// has no mail to handle in between.

#include "runtime/types.h"

// TRUE when the current detailed render must stop.
BOOLEAN T_CHART_bAbortDetailedRender(void);
// Lets a detailed render yield to the task's mail; TRUE when the render should stop.
BOOLEAN T_CHART_bCheckpointDetailed(void);

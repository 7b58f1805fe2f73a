#pragma once
// Stand-in until the detailed renders are built: a render has no mail to handle in between.

#include "charttask/t_chart_task.h"
#include "runtime/types.h"

// Lets a detailed render yield to the task's mail; TRUE when the render should stop.
BOOLEAN T_CHART_bCheckpointDetailed(void);

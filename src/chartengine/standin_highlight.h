#pragma once
// Depth highlight ranges of the chart engine (stand-in until the engine's C interface takes them:
// the last value of each range is kept for the renderers to come).

#include "runtime/types.h"

void vSetDepthHighlight1(U32 u32On);
void vSetDepthHighlight2(U32 u32On);
void vSetDepthHighlight3(U32 u32On);
void vSetDepthHighlight4(U32 u32On);
// The last value given for range 1 to 4.
U32 u32DepthHighlight(U32 u32Range);

#pragma once
// The chart display task's chart memory: carved downward from the top of the chart image
// cache's bitmap buffer (charttask/t_chart_image.h); every image slot it reaches is taken from
// the cache until the charts are reloaded.

#include "runtime/types.h"

// The most that can be carved: an allocation must leave the buffer's first bytes.
constexpr U32 T_CHART_CHART_MEMORY = 20u * 1024u * 768u * 2u - 8u;

// Carves nBytes (rounded up to 8, zeroed) from the chart memory; never freed one by one, taken
// back as a whole when the task reloads its charts. A request beyond what is left records a fatal
// error and resets the unit: callers that can do without ask T_CHART_u32ChartMemoryLeft first.
// Chart display task only.
void* T_CHART_pvMalloc(U32 nBytes);
// The largest request that T_CHART_pvMalloc grants now.
U32 T_CHART_u32ChartMemoryLeft(void);
// Takes all of it back and gives the cache its twenty slots again; what was carved must not be
// used afterwards.
void T_CHART_vFreeAll(void);
// The start of the chart bitmap buffer, lent as scratch memory once the chart task has ended.
void* T_CHART_vpAlloc(void);

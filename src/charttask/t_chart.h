#pragma once
// The chart display task's chart-image memory (stand-in until the chart task is built: a fixed
// arena of T_CHART_CHART_MEMORY bytes in place of the part of the image buffer it gives up).

#include "runtime/types.h"

constexpr U32 T_CHART_CHART_MEMORY = 8u << 20;

// Carves nBytes (8-byte aligned, zeroed) from the chart-image memory; never freed one by one,
// taken back as a whole when the task reloads its charts. A request beyond what is left records a
// fatal error and resets the unit. Chart display task only.
void* T_CHART_pvMalloc(U32 nBytes);
// What is left of the chart-image memory, in bytes.
U32 T_CHART_u32ChartMemoryLeft(void);
// Takes all of it back; what was carved must not be used afterwards.
void T_CHART_vReclaimChartMemory(void);
// The chart task's bitmap buffer (2 MiB), lent as scratch memory once the chart task has ended.
void* T_CHART_vpAlloc(void);

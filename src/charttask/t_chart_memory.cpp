// Stand-in of the chart-image memory (see the header).
#include <string.h>

#include "charttask/t_chart.h"
#include "runtime/error.h"

namespace {

alignas(8) U8 s_au8Arena[T_CHART_CHART_MEMORY];
U32 s_u32Used = 0;

}  // namespace

void* T_CHART_pvMalloc(U32 nBytes) {
    const U64 size = ((U64)nBytes + 7) & ~(U64)7;
    if (size > T_CHART_CHART_MEMORY - s_u32Used) ERROR_FATAL("Chart image memory exhausted.");
    U8* p = s_au8Arena + s_u32Used;
    s_u32Used += (U32)size;
    memset(p, 0, (size_t)size);
    return p;
}

U32 T_CHART_u32ChartMemoryLeft(void) {
    return T_CHART_CHART_MEMORY - s_u32Used;
}

void T_CHART_vReclaimChartMemory(void) {
    s_u32Used = 0;
}

void* T_CHART_vpAlloc(void) {
    // The chart task's bitmap buffer, lent as scratch once the task has ended.
    alignas(8) static U8 s_au8Bitmap[2u << 20];
    return s_au8Bitmap;
}

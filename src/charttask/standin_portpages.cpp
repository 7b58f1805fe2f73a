// Stand-in of the chart display task's port database table (see the header).
#include "charttask/standin_portpages.h"

BPTABLE* g_pPortPagesTable[T_CHART_PORT_PAGES_SLOTS] = {};

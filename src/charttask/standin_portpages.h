#pragma once
// Stand-in until the chart display task is built: its table of the port databases of the chart file
// slots, which the chart loading fills; here every entry stays null until a caller (a test) sets one.

#include "vectorkit/gp_portp.h"

constexpr int T_CHART_PORT_PAGES_SLOTS = 472;

// One BPTABLE per chart file slot, null where the slot has no port database. Written by the chart
// display task when it loads charts; read by the chart-info task.
extern BPTABLE* g_pPortPagesTable[T_CHART_PORT_PAGES_SLOTS];

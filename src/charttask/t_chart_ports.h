#pragma once
// The port tables of the loaded chart entries (kept apart: the port database header clashes with
// the navigation headers).

#include "charttask/t_chart_slots.h"
#include "vectorkit/gp_portp.h"

static_assert(sizeof(BPTABLE) <= T_CHART_PORT_TABLE_BYTES, "the port table fits its block");

// The chart's own and its companion database's table of each loaded entry; null where an entry
// has none. Written by the loading; read by the chart-info task.
extern BPTABLE* g_pPortPagesTable[T_CHART_FILES];
extern BPTABLE* g_pPortPagesTable2[T_CHART_FILES];
BPTABLE* T_CHART_pPortTable(U32 u32Entry, BOOLEAN bCompanion);

#pragma once
// The scan of the vector chart files: "DEVEDIRO/CHARTS/" of the two cards, then the built-in
// charts of the internal storage. Each file goes into a slot of the block cache; charts get their
// map directory loaded, and the cards' display names are published in "CCHA" and "CCH1".
// Runs in the chart display task, after it closed every cache slot and took its chart-image
// memory back.

#include "runtime/types.h"
#include "vectorkit/gp2chart.h"

constexpr U32 T_CHART_READB_CARD_FILES = 372;
constexpr U32 T_CHART_READB_BUILT_IN = 100;

// Fills pChartList (472 entries) and pMapDirectory (472 pointers, the directory of entry j or
// none) and returns the number of entries used. Directories are carved from the chart display
// task's chart-image memory (T_CHART_pvMalloc); a chart whose directory would not fit in what is
// left of it is skipped with a log line. Every entry not used reads iChartId -1.
S32 T_CHART_READB_nInitCharts(CHARTCONFIG2* pChartList, MAPDIRECTORY2** pMapDirectory);
// Whether the last scan took a chart file from a card.
BOOLEAN T_CHART_READB_bHasZadavezorChartFromSdCard(void);
// Whether the last scan found chart files of the first or the second family on card slot device
// (0 or 1); FALSE for other slots.
BOOLEAN T_CHART_READB_bIsChartCard(U32 device);
BOOLEAN T_CHART_READB_bIsInlandCardCard(U32 device);

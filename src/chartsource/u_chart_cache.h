#pragma once
// Stand-in until the chart block cache is built: the cache that the chart readers share.

// Initialises the block pool and the file-control table; the platform set-up calls it once.
void U_CHART_CACHE_vInit(void);

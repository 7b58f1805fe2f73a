#pragma once
// Runs the feature searches of the chart database reader around a position, as `vkit_dump FILE find`
// prints them: per map, the nearest point features page by page (ten to a page), the areas holding
// the position and the lines passing near it, and the point features carrying a unique id. Shared by
// tools/vkit_dump and the feature search fuzz target.

#include <stdio.h>

#include "runtime/types.h"

struct VKIT_FIND_OPTIONS {
    S32 s32X = 0, s32Y = 0;  // the position, Mercator metres
    double dMaxNM = 0;       // farthest point taken; 0: no limit
    U32 u32Uid = 0;          // only features carrying this unique id; 0: any
    int iScale = 14;         // zoom exponent of the window around the position
    int iWidth = 512, iHeight = 512;
    // Bounds of one run, so that a damaged chart costs a bounded time.
    int iMaxMaps = 64, iMaxPages = 1000;
};

// Searches the chart of the block cache's slot, printing to out (nothing when null). Runs on a
// chart-reading task under recovery points of its own: false when a read of the chart failed and the
// searches were abandoned there.
bool VKIT_bFind(S32 s32Slot, const VKIT_FIND_OPTIONS& options, FILE* out);

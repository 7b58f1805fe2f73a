#pragma once
// Lists the aerial photos of a photo chart through the photo index (vectorkit/gp_apchart.h), as
// `vkit_dump FILE photos` prints them: the chart information's status, then the photos meeting a
// view at a scale, batch by batch, each file tested in the card's photo folder. Shared by
// tools/vkit_dump and the photo index fuzz target, which also runs the other searches.

#include <stdio.h>

#include "runtime/types.h"

struct VKIT_PHOTOS_OPTIONS {
    S32 s32West = -20038300, s32South = -15433198, s32East = 20038300, s32North = 15433198;  // metres
    double dScale = 1;    // 0: every scale (the search without the scale filter)
    bool bDevice = true;  // only photos whose file is on the card
    bool bAll = false;    // also every search of the index (the fuzz target)
    int iMaxBatches = 1000;
};

// Runs on a chart-reading task under recovery points of its own: false when a read of the file
// failed and the listing was abandoned there.
bool VKIT_bPhotos(S32 s32Slot, const VKIT_PHOTOS_OPTIONS& options, FILE* out);

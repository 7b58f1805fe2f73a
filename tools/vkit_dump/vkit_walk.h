#pragma once
// Walks a vector chart database through the chart database reader, as the dump prints it: maps and
// their views, layers, features with their attributes, window-pixel vectors and relations, languages
// and texts. Shared by tools/vkit_dump and the database fuzz target.

#include <stdio.h>

#include "runtime/types.h"

struct VKIT_WALK_OPTIONS {
    int iScale = 14;  // zoom exponent of the views (14: one chart pixel per window pixel)
    int iWidth = 512, iHeight = 512;
    const char* pcLanguage = nullptr;  // two letters; the chart's first language when null
    const U32* pu32Texts = nullptr;    // texts to print by id
    int iTexts = 0;
    // Bounds of one walk, so that a damaged chart costs a bounded time.
    int iMaxMaps = 64, iMaxLayers = 4096, iMaxFeatures = 200000, iMaxBuffers = 4096;
};

// Walks the chart of the block cache's slot, printing to out (nothing when null). Runs on a
// chart-reading task, under recovery points of its own: false when a read of the chart failed and
// the walk was abandoned there.
bool VKIT_bWalk(S32 s32Slot, const VKIT_WALK_OPTIONS& options, FILE* out);

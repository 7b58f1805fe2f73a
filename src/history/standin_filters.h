#pragma once
// Stand-in until the sonar history task is built: the part of its column store that the fish
// symbols of the bottom-lock view read.

#include "runtime/types.h"

constexpr U32 TSU_STORE_COLUMNS = 820;

struct TSU_STORE_COLUMN {
    U32 u32SmoothedDepthInSamples;  // bottom of the column in samples
};

struct FULL_SCREEN_TSU {
    U32 u32NextFreeColumn;
    TSU_STORE_COLUMN aTsuStore[TSU_STORE_COLUMNS];
};

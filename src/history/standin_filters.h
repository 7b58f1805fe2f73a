#pragma once
// Stand-in until the column intake is built: the stored sonar column and the column store that
// the history windows are rebuilt from and that the fish symbols of the bottom-lock view read.

#include "runtime/types.h"
#include "sonar/s_ping_descriptor.h"

constexpr U32 TSU_STORE_COLUMNS = 820;

enum HEADING_SOURCE : U32 {
    HEADING_SOURCE_NO_DATA = 0,
    HEADING_SOURCE_GPS = 1,
    HEADING_SOURCE_COMPASS = 2,
};

struct TSU_STORE_COLUMN {
    U8 u8SampleFactor;      // raw samples per stored sample; 0 marks an empty column
    U32 u32SamplesInStore;  // samples held in au8Data
    U8* au8Data;            // owned by the store, never replaced by a copy
    SONAR_PING_LOCATION Location;
    float fDepthMetres;
    U32 u32SmoothedDepthInSamples;  // bottom of the column in samples
    BOOLEAN bNoiseTooHighForBlend;
    U32 u32TimeStamp;
    U32 u32TSUDataLength;  // size of au8Data in bytes
    HEADING_SOURCE HeadingSource;
    float fHeadingTrueDegrees;
    U32 u32PingIndex;
};

struct FULL_SCREEN_TSU {
    U32 u32NextFreeColumn;
    U32 u32ColumnsInUse;
    TSU_STORE_COLUMN aTsuStore[TSU_STORE_COLUMNS];
};

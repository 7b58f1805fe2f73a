#pragma once
// The stored sonar column and the per-beam store of 820 of them, from which sonar windows are
// redrawn, zoomed and replayed. Callers hold the store's mutex (RES_TSU) around both operations.

#include "runtime/ping_descriptor.h"
#include "runtime/types.h"

constexpr U32 TSU_STORE_COLUMNS = 820;

enum HEADING_SOURCE : U32 {
    HEADING_SOURCE_NO_DATA = 0,
    HEADING_SOURCE_GPS = 1,
    HEADING_SOURCE_COMPASS = 2,
};

struct TSU_STORE_COLUMN {
    U8 u8SampleFactor;  // raw samples per stored sample
    U32 u32SamplesInStore;
    U8* au8Data;  // belongs to the store: never replaced by a copy
    SONAR_PING_LOCATION Location;
    float fDepthMetres;
    U32 u32SmoothedDepthInSamples;  // bottom of the column in samples
    BOOLEAN bNoiseTooHighForBlend;
    U32 u32TimeStamp;
    U32 u32TSUDataLength;  // size of au8Data
    HEADING_SOURCE HeadingSource;
    float fHeadingTrueDegrees;
    U32 u32PingIndex;
};

struct FULL_SCREEN_TSU {
    U32 u32NextFreeColumn;
    U32 u32ColumnsInUse;
    TSU_STORE_COLUMN aTsuStore[TSU_STORE_COLUMNS];
};

// Empties the column's fields and zeroes its buffer; the buffer, its length, the smoothed depth
// and the position words stay.
void S_TSU_vResetColumn(TSU_STORE_COLUMN* pTsuColumn);
// Copies the record and the source's u32TSUDataLength bytes of data; the destination keeps its
// own buffer, which must hold that many bytes. A column without a buffer receives no bytes.
void S_TSU_vCopyTsuColumn(TSU_STORE_COLUMN* pDest, const TSU_STORE_COLUMN* pSrc);

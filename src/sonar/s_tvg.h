#pragma once
// Time-varied gain: a falling attenuation subtracted from each sample by its time after the
// transmit, chosen by frequency, beam, transducer and three mode flags. The flags are set from the
// process task's settings and read in the process task and the simulator (one word each).

#include "runtime/ping_descriptor.h"
#include "runtime/types.h"
#include "sonar/s_pescal.h"

struct ATT_DEPTH_PAIR {
    U8 u8Attenuation;
    U32 u32RunLengthMicroSeconds;  // time after the previous entry's end up to this one's
};

struct RLE_TVG_DESCRIPTOR {
    U32 u32TableLength;
    const ATT_DEPTH_PAIR* pAttDepthTable;
};

// The built-in curves (generated from their sample points by tools/gen_tvg.py).
extern const RLE_TVG_DESCRIPTOR g_Tvg50kHz, g_Tvg83kHz, g_Tvg83kHzIceMode, g_Tvg200kHz, g_Tvg200kHzClear,
    g_Tvg200kHzIceMode, g_Tvg455kHz, g_Tvg455kHzMaxMode, g_Tvg800kHz, g_Tvg800kHzMaxMode;

// The curves in use; each may be pointed at another table of the same form.
extern const RLE_TVG_DESCRIPTOR* pTvg50kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg83kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg83kHzTableIceMode;
extern const RLE_TVG_DESCRIPTOR* pTvg200kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg200kHzClearTable;
extern const RLE_TVG_DESCRIPTOR* pTvg200kHzTableIceMode;
extern const RLE_TVG_DESCRIPTOR* pTvg455kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg800kHzTable;
extern const RLE_TVG_DESCRIPTOR* pTvg455kHzTableMaxMode;
extern const RLE_TVG_DESCRIPTOR* pTvg800kHzTableMaxMode;

// Suppression slopes by water row (salt deep, other) and level 1..10.
extern const S16 s16SuppressionSlopes[2][10];

// Transducers whose side-looking beams (2, 3) and whose down-looking beam (4) are true imaging
// beams; the gain curves and the process task's paths follow these two sets.
BOOLEAN S_TVG_bLatrelImagingTransducer(U8 u8Transducer);
BOOLEAN S_TVG_bNadrelImagingTransducer(U8 u8Transducer);

// The curve a ping uses, from its beam, frequency and transducer and the mode flags.
const RLE_TVG_DESCRIPTOR* pSelectTvgCurve(const PING_DESCRIPTOR* pPing);

// Writes u32NumberOfSamples gain-corrected samples (at most PING_MAX_SAMPLES). u32TvgScale 0 leaves
// the curve as it is, otherwise scales every attenuation by u32TvgScale / 1024. Levels outside
// 1..10 are taken as the nearest one. pu8TvgdData may be pu8RawData.
void S_TVG_TvgRawSonar(const PING_DESCRIPTOR* pPing, const U8* pu8RawData, U8* pu8TvgdData,
                       U8 u8SuppressionLevel, BOOLEAN bUseSuppression, WATER_TYPE eWaterType,
                       U32 u32TvgScale);
// The inverse for the simulator: a zero stays zero, others get the attenuation added (at most 255).
void S_TVG_ReverseTvgSonar(const PING_DESCRIPTOR* pPing, const U8* pu8TvgdData, U8* pu8RawData);
void S_TVG_TvgRawSonarSetImagingMode(BOOLEAN bImagingTvgOn);
void S_TVG_TvgRawSonarSet2DMode(BOOLEAN b2DTvgOn);
void S_TVG_vSetIceMode(BOOLEAN bIceMode);

#pragma once
// Per-sample operations on 8-bit sonar columns: decayed average across pings, the ping-to-ping
// spike filter, the noise floor and the sharpening of imaging columns. Each runs in one task and
// keeps its state unlocked.

#include "runtime/types.h"

constexpr U32 S_FILTER_MAX_SAMPLES = 89000;
constexpr U32 S_FILTER_BEAMS = 5;
// Widest column the sharpening filter works on.
constexpr U32 S_FILTER_MAX_SHARPEN_SAMPLES = 800;

enum FILTER_TYPE : U8 {
    NO_FILTER = 0,
    SHARP_FILTER_1L = 1,
    SHARP_FILTER_1M = 2,
    SHARP_FILTER_1H = 3,
};

// The 3 x 3 kernel of a filter type, row by row; null for NO_FILTER and unknown types.
const S32* S_FILTER_ps32Kernel(FILTER_TYPE eFilter);

void S_FILTER_vInitExponentialAverageData(void);
// Decays the beam's average towards the new samples and copies it out. Does nothing for null
// buffers, a factor of 1 or less, no samples or a beam above 4; counts above 89000 are limited.
void S_FILTER_vGetExponentialAverageData(U32 u32NumberOfSamples, U8 Beam, const U8* pu8RawSonarData,
                                         U8* pu8DecayedAverageData, U8 u8AveragingFactor);
// pu8Output may be pu8Input; pu8PrevInput receives the input.
void S_FILTER_v2of2Filter(U32 u32NumberOfSamples, const U8* pu8Input, U8* pu8PrevInput, U8* pu8Output,
                          BOOLEAN bMinFilter);
// out[i] = 0 where the noise reference lies below the level, else the filter input; in place allowed.
void S_FILTER_vNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8NoiseIn, const U8* pu8FilterIn,
                            U8* pu8FilterOut, U8 u8NoiseLevel);
void S_FILTER_vFilterAndNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8RawSonarData, U8* pu8FilteredData,
                                     U8* pu8PreviousRawData, BOOLEAN b2Of2FilterActive,
                                     U8 u8BackgroundNoiseLevel);
// Sharpens across three consecutive columns kept in the caller's pu8FilterBuffer (3 x
// u32PixelsInRow bytes; a column wider than that is copied unfiltered) with *ps32Line naming
// the row to fill next. The output is the previous column sharpened, one ping late. pu8Out may be pu8In.
void S_FILTER_v2D_Side_Imaging_Filter(U32 u32NumberOfSamples, const U8* pu8In, U8* pu8Out,
                                      FILTER_TYPE eFilter, S32* ps32Line, U8* pu8FilterBuffer,
                                      U32 u32PixelsInRow);

/*
 * Cleans up and sharpens 8-bit sonar columns, one sample at a time. The decayed average keeps its
 * history in a static array here, while the spike and sharpening filters work on history buffers
 * that the caller owns and must pass again with the next ping. Each filter updates its history as
 * it runs, so a column should go through it once and in ping order.
 */
#include "sonar/s_filter.h"

#include <string.h>

namespace {

U8 s_u8ExponentialAverageData[S_FILTER_BEAMS][S_FILTER_MAX_SAMPLES];

// The weights of each kernel add up to 4 (8 - 4, 12 - 8, 16 - 12), which the shift by 2 in the
// sharpening loop divides out, so flat areas keep their brightness.
const S32 sharpFilter1_low[9] = {0, -1, 0, -1, 8, -1, 0, -1, 0};
const S32 sharpFilter1_med[9] = {0, -2, 0, -2, 12, -2, 0, -2, 0};
const S32 sharpFilter1_high[9] = {0, -3, 0, -3, 16, -3, 0, -3, 0};

inline U8 clampToByte(S32 v) {
    return (U8)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

const S32* S_FILTER_ps32Kernel(FILTER_TYPE eFilter) {
    switch (eFilter) {
        case SHARP_FILTER_1L:
            return sharpFilter1_low;
        case SHARP_FILTER_1M:
            return sharpFilter1_med;
        case SHARP_FILTER_1H:
            return sharpFilter1_high;
        default:
            return nullptr;
    }
}

void S_FILTER_vInitExponentialAverageData(void) {
    memset(s_u8ExponentialAverageData, 0, sizeof s_u8ExponentialAverageData);
}

void S_FILTER_vGetExponentialAverageData(U32 u32NumberOfSamples, U8 Beam, const U8* pu8RawSonarData,
                                         U8* pu8DecayedAverageData, U8 u8AveragingFactor) {
    if (!pu8RawSonarData || !pu8DecayedAverageData || u8AveragingFactor <= 1 || u32NumberOfSamples == 0 ||
        Beam >= S_FILTER_BEAMS)
        return;
    const U32 n = u32NumberOfSamples < S_FILTER_MAX_SAMPLES ? u32NumberOfSamples : S_FILTER_MAX_SAMPLES;
    const U32 f = u8AveragingFactor;
    U8* a = s_u8ExponentialAverageData[Beam];
    for (U32 i = 0; i < n; i++) {
        // Both quotients are truncated separately, so the sum stays within a byte but settles
        // slightly low: with a factor of 4, a steady input of 100 climbs from 0 through 25, 43 and
        // 57 and stops at 97.
        a[i] = (U8)((a[i] * (f - 1)) / f + pu8RawSonarData[i] / f);
        pu8DecayedAverageData[i] = a[i];
    }
}

void S_FILTER_v2of2Filter(U32 u32NumberOfSamples, const U8* pu8Input, U8* pu8PrevInput, U8* pu8Output,
                          BOOLEAN bMinFilter) {
    if (bMinFilter) {
        for (U32 i = 0; i < u32NumberOfSamples; i++) {
            // Both values are read before anything is written, because the output may be the input
            // buffer.
            const U8 in = pu8Input[i], p = pu8PrevInput[i];
            pu8Output[i] = in < p ? in : p;
            pu8PrevInput[i] = in;
        }
        return;
    }
    for (U32 i = 0; i < u32NumberOfSamples; i++) {
        const U8 in = pu8Input[i], p = pu8PrevInput[i];
        // A rise of a quarter or more is held back for one ping: after 100, 124 passes but 125
        // gives 100. The raw input is remembered, so an echo that stays passes next time; after a
        // 0 the result is 0.
        pu8Output[i] = (U32)in < ((U32)p * 5) / 4 ? in : p;
        pu8PrevInput[i] = in;
    }
}

void S_FILTER_vNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8NoiseIn, const U8* pu8FilterIn,
                            U8* pu8FilterOut, U8 u8NoiseLevel) {
    for (U32 i = 0; i < u32NumberOfSamples; i++)
        pu8FilterOut[i] = pu8NoiseIn[i] < u8NoiseLevel ? 0 : pu8FilterIn[i];
}

void S_FILTER_vFilterAndNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8RawSonarData, U8* pu8FilteredData,
                                     U8* pu8PreviousRawData, BOOLEAN b2Of2FilterActive,
                                     U8 u8BackgroundNoiseLevel) {
    for (U32 i = 0; i < u32NumberOfSamples; i++) {
        const U8 in = pu8RawSonarData[i];
        if (in < u8BackgroundNoiseLevel) {
            pu8FilteredData[i] = 0;
            // Clearing the history means that, with the spike filter active, an echo must stand
            // above the floor in two successive pings to show.
            pu8PreviousRawData[i] = 0;
            continue;
        }
        const U8 p = pu8PreviousRawData[i];
        pu8FilteredData[i] = (b2Of2FilterActive && (U32)in >= ((U32)p * 5) / 4) ? p : in;
        pu8PreviousRawData[i] = in;
    }
}

void S_FILTER_v2D_Side_Imaging_Filter(U32 u32NumberOfSamples, const U8* pu8In, U8* pu8Out,
                                      FILTER_TYPE eFilter, S32* ps32Line, U8* pu8FilterBuffer,
                                      U32 u32PixelsInRow) {
    if (eFilter > SHARP_FILTER_1H) return;
    const U32 n = u32NumberOfSamples;
    // The row index is left alone on the copying path below, which stores nothing in the ring.
    const S32 L = *ps32Line;
    // A row buffer narrower than the column would be overrun: copy as for a column too long.
    if (eFilter == NO_FILTER || L < 0 || L > 2 || n > S_FILTER_MAX_SHARPEN_SAMPLES || n > u32PixelsInRow) {
        if (pu8Out != pu8In)
            memcpy(pu8Out, pu8In, n < S_FILTER_MAX_SHARPEN_SAMPLES ? n : S_FILTER_MAX_SHARPEN_SAMPLES);
        return;
    }
    const S32* k = S_FILTER_ps32Kernel(eFilter);
    U8* cur = pu8FilterBuffer + (size_t)L * u32PixelsInRow;
    // With L = 0 the previous column is row 2 and the one before it row 1.
    const U8* prev = pu8FilterBuffer + (size_t)((L + 2) % 3) * u32PixelsInRow;
    const U8* old = pu8FilterBuffer + (size_t)((L + 1) % 3) * u32PixelsInRow;
    // The input is saved before any output is written, which is what lets pu8Out be pu8In.
    memmove(cur, pu8In, n);
    for (U32 s = 1; s + 1 < n; s++) {
        const S32 sum = k[0] * old[s - 1] + k[1] * old[s] + k[2] * old[s + 1] + k[3] * prev[s - 1] +
                        k[4] * prev[s] + k[5] * prev[s + 1] + k[6] * cur[s - 1] + k[7] * cur[s] +
                        k[8] * cur[s + 1];
        // With the low kernel, a centre of 100 among neighbours of 80 gives (800 - 320) >> 2 =
        // 120.
        pu8Out[s] = clampToByte(sum >> 2);
    }
    // The end samples lack a neighbour and are passed on unsharpened, from the same previous
    // column as the rest.
    if (n > 0) {
        pu8Out[0] = prev[0];
        pu8Out[n - 1] = prev[n - 1];
    }
    *ps32Line = (L + 1) % 3;
}

/*
 * Smooths a ping by replacing each sample with a weighted sum of itself and up to 63 samples after
 * it. The transmit settings are turned into a pulse length in samples, and that length picks a
 * weight row from a table built once, on first use. Weights count in 128ths, so each sum is
 * divided by 128.
 */
#include "sonar/s_matchedfilter.h"

#include <math.h>
#include <string.h>

namespace {

typedef S8 WEIGHT_ROW[S_MATCHEDFILTER_TAPS];

// Rows measured on the transducers; the others are shaped between them.
const S8 kRow2[] = {99, 33, -6, 3, -1, 1, 0, 1};
const S8 kRow10[] = {41, 24, 18, 14, 11, 9, 7, 5, 3, 0, -5, 0, 0, 0, 1, 1, 1};

// Row of a k-sample pulse: a peak at the first tap falling off over the pulse, a small
// negative lobe just after it, and flattening as the pulse grows past the 64 taps.
void shapeRow(U32 k, S8* row) {
    double w[S_MATCHEDFILTER_TAPS] = {};
    const double flat = (k - 10.0) / 117.0;
    double sum = 0;
    for (U32 j = 0; j < S_MATCHEDFILTER_TAPS && j < k; j++) {
        const double peaked = (double)(k - j) * (j + 4.0) / (j + 1.0);
        w[j] = flat > 0 ? (1 - flat) * peaked / k + flat : peaked / k;
        sum += w[j];
    }
    // Brings the taps to a total of 128 before rounding. For k = 3 the raw weights 4, 1.67 and
    // 0.67 become 81, 34 and 13, and the lobe of -5 comes on top.
    const double scale = 128.0 / sum;
    for (U32 j = 0; j < S_MATCHEDFILTER_TAPS; j++) row[j] = (S8)lround(w[j] * scale);
    if (k < S_MATCHEDFILTER_TAPS) row[k] = (S8)lround(-5.0 * (flat > 0 ? 1 - flat : 1));
}

struct WeightTable {
    WEIGHT_ROW as8FilterWeights[S_MATCHEDFILTER_ROWS] = {};
    WeightTable() {
        as8FilterWeights[0][0] = 127;
        memcpy(as8FilterWeights[1], kRow2, sizeof kRow2);
        // This loop also fills the rows for 10 and 127 samples, so their fixed values have to be
        // written after it.
        for (U32 k = 3; k < S_MATCHEDFILTER_ROWS; k++) shapeRow(k, as8FilterWeights[k - 1]);
        memset(as8FilterWeights[9], 0, S_MATCHEDFILTER_TAPS);
        memcpy(as8FilterWeights[9], kRow10, sizeof kRow10);
        as8FilterWeights[126][0] = 4;
        for (U32 j = 1; j < S_MATCHEDFILTER_TAPS; j++) as8FilterWeights[126][j] = 2;
    }
};

const WeightTable& table() {
    static const WeightTable t;
    return t;
}

}  // namespace

const S8* S_MATCHEDFILTER_ps8Weights(U32 u32PulseSamples) {
    if (u32PulseSamples < 1 || u32PulseSamples > S_MATCHEDFILTER_ROWS) return nullptr;
    return table().as8FilterWeights[u32PulseSamples - 1];
}

U32 S_MATCHEDFILTER_u32PulseSamples(U32 u32TxFrequencyHertz, U8 u8TxCycles, U8 u8PulseStretchingFactor) {
    // 64 bits: the numerator passes 2^32 for long stretched pulses.
    const U64 d = 1664ull * u32TxFrequencyHertz;
    if (d == 0) return 0;
    // Adding d / 2 rounds to the nearest sample: 200 kHz, 20 cycles and factor 16 give 320000000 /
    // 332800000, so 1.
    const U64 k = ((U64)u8PulseStretchingFactor * u8TxCycles * 1000000ull + d / 2) / d;
    return k > S_MATCHEDFILTER_ROWS ? S_MATCHEDFILTER_ROWS : (U32)k;
}

void S_MATCHEDFILTER_vFilter(const U8* pu8Input, U8* pu8Output, U32 u32OutLength, U32 u32TxFrequencyHertz,
                             U8 u8TxCycles, U8 u8PulseStretchingFactor) {
    const U32 k = S_MATCHEDFILTER_u32PulseSamples(u32TxFrequencyHertz, u8TxCycles, u8PulseStretchingFactor);
    if (k <= 1) {
        if (pu8Output != pu8Input) memcpy(pu8Output, pu8Input, u32OutLength);
        return;
    }
    const S8* w = table().as8FilterWeights[k - 1];
    for (U32 i = 0; i < u32OutLength; i++) {
        const U32 rest = u32OutLength - i;
        const U32 c = rest < S_MATCHEDFILTER_TAPS ? rest : S_MATCHEDFILTER_TAPS;
        S32 acc = 0;
        for (U32 j = 0; j < c; j++) acc += w[j] * pu8Input[i + j];
        // Clamped before the cast, which would wrap: 40000 / 128 is 312. Sums from -127 to -1
        // truncate to 0.
        pu8Output[i] = acc > 32767 ? 255 : (acc < -127 ? 0 : (U8)(acc / 128));
    }
}

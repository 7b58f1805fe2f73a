/*
 * Measures the mean and the largest raw sample of a ping, leaving out its opening stretch.
 */
#include "sonar/s_noise.h"

U8 S_NOISE_u8Measure(const PING_DESCRIPTOR* pPing, U8* pu8Max) {
    U32 n = pPing->u32NumberOfSamples;
    if (n > PING_MAX_SAMPLES) n = PING_MAX_SAMPLES;
    if (n == 0 || !pPing->pu8RawSonarData) {
        if (pu8Max) *pu8Max = 0;
        return 0;
    }
    const U32 p = pPing->u32SamplePeriodMicroSeconds;
    // A 26 us period skips 32 samples. The last sample is kept, so the divisor below is at least
    // 1.
    U32 skip = p ? 832 / p : n - 1;
    if (skip > n - 1) skip = n - 1;
    U32 sum = 0;
    U8 max = 0;
    for (U32 i = skip; i < n; i++) {
        const U8 v = pPing->pu8RawSonarData[i];
        sum += v;
        if (v > max) max = v;
    }
    if (pu8Max) *pu8Max = max;
    const U32 mean = sum / (n - skip);
    return (U8)(mean > 255 ? 255 : mean);
}

/*
 * Fits a run of samples to a given number of rows, by linear interpolation when rows outnumber
 * samples and by group means otherwise. Both paths step through the input with a Q15 ratio, stop
 * at the extent of the data present and fill the remaining rows with 0.
 */
#include "sonar/s_fresamp.h"

#include <string.h>

namespace {

// Q15 ratio of input samples per output row; 64 bits so that long pings cannot overflow it.
inline U64 q15Ratio(U32 u32InputLength, U32 u32OutputLength) {
    // 100 samples on 400 rows give 8192, a quarter of a sample per row.
    return ((U64)u32InputLength << 15) / u32OutputLength;
}

void vFastUpSample(const U8* in, U32 inLength, U32 extent, U8* out, U32 outLength) {
    if (inLength == 0 || extent == 0) {
        memset(out, 0, outLength);
        return;
    }
    // Interpolation never reaches past the last sample present.
    const U32 last = (inLength < extent ? inLength : extent) - 1;
    out[0] = in[0];
    U32 i = 1;
    if (outLength > 1) {
        const U64 ratio = q15Ratio(inLength, outLength);
        for (;; i++) {
            const U64 a = i * ratio;
            const U32 index = (U32)(a >> 15);
            if (index > last) break;
            const U32 f = (U32)(a & 0x7FFF);
            const U32 next = in[index < last ? index + 1 : last];
            // Samples 10 and 20 on four rows give 10, 15, 20, 20: the last row lies past the final
            // sample, which stands in for its own neighbour.
            out[i] = (U8)(((32768 - f) * in[index] + f * next) >> 15);
            if (i + 1 >= outLength) {
                i++;
                break;
            }
        }
    }
    // Reached when the data ends above the range: one more row repeats the last sample and the
    // rest stay empty.
    if (i < outLength) {
        out[i++] = in[last];
        memset(out + i, 0, outLength - i);
    }
}

void vFastDownSample(const U8* in, U32 inLength, U32 extent, U8* out, U32 outLength) {
    if (inLength == 0 || outLength == 0 || extent == 0) {
        memset(out, 0, outLength);
        return;
    }
    const U64 ratio = q15Ratio(inLength, outLength);
    U32 lower = 0, i = 0;
    while (i < outLength) {
        // Groups are inclusive and start after the previous one, so no sample counts twice: 10
        // samples on 4 rows form 0-2, 3-5, 6-7 and 8-9, the last end being cut from 10 to 9.
        U64 upper = ((i + 1) * ratio) >> 15;
        if (upper > extent - 1) upper = extent - 1;
        out[i++] = lower <= upper ? S_FRESAMPLE_u8FindAvg(in + lower, in + upper) : 0;
        lower = (U32)upper + 1;
        if (lower >= inLength || lower >= extent) break;
    }
    memset(out + i, 0, outLength - i);
}

}  // namespace

void S_FRESAMPLE_vFastResample(const U8* pu8InData, U32 u32InputLength, U32 u32ExtentOfInputData,
                               U8* pu8OutData, U32 u32OutputLength) {
    // An output length of 0 always takes the averaging path, which returns before dividing by it.
    if (u32OutputLength > u32InputLength)
        vFastUpSample(pu8InData, u32InputLength, u32ExtentOfInputData, pu8OutData, u32OutputLength);
    else
        vFastDownSample(pu8InData, u32InputLength, u32ExtentOfInputData, pu8OutData, u32OutputLength);
}

U8 S_FRESAMPLE_u8FindAvg(const U8* pu8FirstElement, const U8* pu8LastElement) {
    if (pu8LastElement < pu8FirstElement) return 0;
    // Wide sum and count: a group may hold thousands of samples.
    U32 sum = 0;
    const U32 count = (U32)(pu8LastElement - pu8FirstElement) + 1;
    for (U32 k = 0; k < count; k++) sum += pu8FirstElement[k];
    return (U8)(sum / count);
}

U8 S_FRESAMPLE_u8FindMax(const U8* pu8FirstElement, const U8* pu8LastElement) {
    U8 m = 0;
    for (const U8* p = pu8FirstElement; p <= pu8LastElement; p++)
        if (*p > m) m = *p;
    return m;
}

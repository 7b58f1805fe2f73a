/*
 * Corrects sonar samples by subtracting an attenuation that follows a stepped curve over the time
 * since the transmit, and adds it back in the reverse direction. Both directions select the curve
 * once per call from the ping and the shared mode flags, then move a CurveWalk along the sample
 * times. A flag changed during a call therefore takes effect at the next one, and the two
 * directions use the same curve only while flags, curve pointers and ping fields agree.
 */
#include "sonar/s_tvg.h"

#include <atomic>

const RLE_TVG_DESCRIPTOR* pTvg50kHzTable = &g_Tvg50kHz;
const RLE_TVG_DESCRIPTOR* pTvg83kHzTable = &g_Tvg83kHz;
const RLE_TVG_DESCRIPTOR* pTvg83kHzTableIceMode = &g_Tvg83kHzIceMode;
const RLE_TVG_DESCRIPTOR* pTvg200kHzTable = &g_Tvg200kHz;
const RLE_TVG_DESCRIPTOR* pTvg200kHzClearTable = &g_Tvg200kHzClear;
const RLE_TVG_DESCRIPTOR* pTvg200kHzTableIceMode = &g_Tvg200kHzIceMode;
const RLE_TVG_DESCRIPTOR* pTvg455kHzTable = &g_Tvg455kHz;
const RLE_TVG_DESCRIPTOR* pTvg800kHzTable = &g_Tvg800kHz;
const RLE_TVG_DESCRIPTOR* pTvg455kHzTableMaxMode = &g_Tvg455kHzMaxMode;
const RLE_TVG_DESCRIPTOR* pTvg800kHzTableMaxMode = &g_Tvg800kHzMaxMode;

// Extra attenuation at time 0, fading linearly to nothing at 8192 microseconds: a slope of 130
// adds 130 at the start and 65 at 4096. Negative slopes weaken the curve instead.
const S16 s16SuppressionSlopes[2][10] = {
    {130, 110, 100, 90, 80, 60, 40, 20, 10, 0},
    {90, 60, 40, 20, 10, 0, -10, -20, -30, -40},
};

// Written by the process task, read by the simulator in the ping task as well.
static std::atomic<BOOLEAN> s_bIceMode{FALSE};
static std::atomic<BOOLEAN> s_bImagingTvgOn{FALSE};
static std::atomic<BOOLEAN> s_b2DTvgOn{FALSE};

// Relaxed order is enough for these setters, since each flag stands alone and publishes no other
// data.
void S_TVG_TvgRawSonarSetImagingMode(BOOLEAN bImagingTvgOn) {
    s_bImagingTvgOn.store(bImagingTvgOn, std::memory_order_relaxed);
}
void S_TVG_TvgRawSonarSet2DMode(BOOLEAN b2DTvgOn) {
    s_b2DTvgOn.store(b2DTvgOn, std::memory_order_relaxed);
}
void S_TVG_vSetIceMode(BOOLEAN bIceMode) {
    s_bIceMode.store(bIceMode, std::memory_order_relaxed);
}

BOOLEAN S_TVG_bLatrelImagingTransducer(U8 id) {
    switch (id) {
        case 5:
        case 9:
        case 10:
        case 16:
        case 25:
        case 26:
        case 31:
        case 34:
        case 36:
        case 37:
        case 38:
            return TRUE;
        default:
            return FALSE;
    }
}
// Ids 26, 31, 36 and 37 are in both sets.
BOOLEAN S_TVG_bNadrelImagingTransducer(U8 id) {
    switch (id) {
        case 15:
        case 17:
        case 18:
        case 26:
        case 28:
        case 30:
        case 31:
        case 33:
        case 35:
        case 36:
        case 37:
            return TRUE;
        default:
            return FALSE;
    }
}

const RLE_TVG_DESCRIPTOR* pSelectTvgCurve(const PING_DESCRIPTOR* pPing) {
    const U32 f = pPing->u32TransmitFrequencyHertz;
    const BOOLEAN ice = s_bIceMode.load(std::memory_order_relaxed);
    if (f < 60000) return pTvg50kHzTable;
    if (f < 100000) return ice ? pTvg83kHzTableIceMode : pTvg83kHzTable;
    const BEAM b = pPing->Beam;
    // This test comes before the 300 kHz split, so an imaging beam at 200000 Hz gets a 455 kHz
    // table, not a 200 kHz one. Below 100 kHz the beam and transducer play no part.
    const BOOLEAN imaging = ((b == 2 || b == 3) && S_TVG_bLatrelImagingTransducer(pPing->u8Transducer)) ||
                            (b == 4 && S_TVG_bNadrelImagingTransducer(pPing->u8Transducer));
    if (imaging) {
        if (s_bImagingTvgOn.load(std::memory_order_relaxed))
            return f < 600000 ? pTvg455kHzTable : pTvg800kHzTable;
        return f < 600000 ? pTvg455kHzTableMaxMode : pTvg800kHzTableMaxMode;
    }
    if (f < 300000) {
        if (ice) return pTvg200kHzTableIceMode;
        return s_b2DTvgOn.load(std::memory_order_relaxed) ? pTvg200kHzClearTable : pTvg200kHzTable;
    }
    return f < 600000 ? pTvg455kHzTable : pTvg800kHzTable;
}

namespace {

// Walks a curve by ping time: entry k holds from just after entry k-1's end up to its own end.
struct CurveWalk {
    const RLE_TVG_DESCRIPTOR* curve;
    U32 entry = 0;
    U32 end = 0;
    U32 t = 0;

    explicit CurveWalk(const RLE_TVG_DESCRIPTOR* c) : curve(c) {
        // An empty curve is never indexed; it reads as attenuation 0.
        end = curve->u32TableLength ? curve->pAttDepthTable[0].u32RunLengthMicroSeconds : 0;
    }
    U8 attenuation() const { return curve->u32TableLength ? curve->pAttDepthTable[entry].u8Attenuation : 0; }
    // Returns true when the entry changed.
    bool advance(U32 period) {
        t += period;
        bool moved = false;
        // One period may pass several short entries: with run lengths 100, 50 and 200, a step from
        // 0 to 160 lands in the third. The last entry holds for all later times.
        while (entry + 1 < curve->u32TableLength && t > end) {
            entry++;
            end += curve->pAttDepthTable[entry].u32RunLengthMicroSeconds;
            moved = true;
        }
        return moved;
    }
};

U32 limitCount(U32 n) {
    return n > PING_MAX_SAMPLES ? PING_MAX_SAMPLES : n;
}

}  // namespace

void S_TVG_TvgRawSonar(const PING_DESCRIPTOR* pPing, const U8* pu8RawData, U8* pu8TvgdData,
                       U8 u8SuppressionLevel, BOOLEAN bUseSuppression, WATER_TYPE eWaterType,
                       U32 u32TvgScale) {
    const U32 n = limitCount(pPing->u32NumberOfSamples);
    const U32 period = pPing->u32SamplePeriodMicroSeconds;
    CurveWalk walk(pSelectTvgCurve(pPing));
    // Scale 512 turns 101 into 50, rounding down. Scales above 1024 can give more than 255, hence
    // the U32 result.
    auto scaled = [u32TvgScale](U8 a) -> U32 { return u32TvgScale ? u32TvgScale * a / 1024 : a; };
    U32 a = scaled(walk.attenuation());
    U32 i = 0;
    if (bUseSuppression) {
        const U32 level = u8SuppressionLevel < 1 ? 1 : (u8SuppressionLevel > 10 ? 10 : u8SuppressionLevel);
        const S32 slope = s16SuppressionSlopes[eWaterType == WATER_SALT_DEEP ? 0 : 1][level - 1];
        for (; i < n && walk.t < 8192; i++) {
            // Signed arithmetic, because a negative slope can take the total below zero; it is
            // then clamped and the raw sample passes unchanged. A total above 255 leaves the
            // output at 0.
            S32 total = (S32)a + slope * (S32)(8192 - walk.t) / 8192;
            U8 out = 0;
            if (total <= 255) {
                if (total < 0) total = 0;
                const U8 raw = pu8RawData[i];
                out = raw > total ? (U8)(raw - total) : 0;
            }
            pu8TvgdData[i] = out;
            if (walk.advance(period)) a = scaled(walk.attenuation());
        }
    }
    // Runs of one attenuation, so the inner loop is a plain saturating subtraction.
    while (i < n) {
        U32 runEnd = n;
        // With end 1000, t 900 and period 40, left is 3: the samples at 900, 940 and 980. A zero
        // period would divide by zero and never leaves the entry, so the rest is one run.
        if (walk.entry + 1 < walk.curve->u32TableLength && period) {
            // Samples still inside the current entry: t + k*period <= end.
            const U32 left = walk.end >= walk.t ? (walk.end - walk.t) / period + 1 : 1;
            if (i + left < runEnd) runEnd = i + left;
        }
        const U8 att = a > 255 ? 255 : (U8)a;
        for (U32 k = i; k < runEnd; k++) {
            const U8 raw = pu8RawData[k];
            pu8TvgdData[k] = raw > att ? (U8)(raw - att) : 0;
        }
        const U32 steps = runEnd - i;
        i = runEnd;
        if (i < n) {
            // Moves to the run's last sample, so that the advance below makes the step across the
            // entry's end, as in 980 to 1020.
            walk.t += (steps - 1) * period;
            if (walk.advance(period)) a = scaled(walk.attenuation());
        }
    }
}

void S_TVG_ReverseTvgSonar(const PING_DESCRIPTOR* pPing, const U8* pu8TvgdData, U8* pu8RawData) {
    const U32 n = limitCount(pPing->u32NumberOfSamples);
    const U32 period = pPing->u32SamplePeriodMicroSeconds;
    CurveWalk walk(pSelectTvgCurve(pPing));
    U32 a = walk.attenuation();
    for (U32 i = 0; i < n; i++) {
        const U8 v = pu8TvgdData[i];
        const U32 sum = v + a;
        // A zero may stand for any raw value up to the attenuation, so it is not raised. With
        // attenuation 50, 150 becomes 200 and 240 stops at 255. Scale and suppression are not
        // undone here.
        pu8RawData[i] = v == 0 ? 0 : (U8)(sum > 255 ? 255 : sum);
        if (walk.advance(period)) a = walk.attenuation();
    }
}

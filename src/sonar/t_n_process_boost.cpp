// Darker or brighter water column above the bottom of the imaging beams, with the bottom edge
// placed by fitting a step template.
#include <algorithm>

#include "sonar/t_n_process_internal.h"

// Finds the bottom edge in a ping and darkens or brightens the samples above it in place.
// u32RefineDepthEstimate2 starts from the measured depth and slides a 19-sample step over squared
// amplitudes, from up to 70 samples shallower to 2 samples deeper; the position with the least
// squared error wins. bWaterColBoost converts the depth to a sample index, refines it and then
// changes that column, using s_u8TmpTvgData for its thresholds. Pings too short for the search
// keep the unrefined index.
U32 u32RefineDepthEstimate2(const U8* x, U32 n, U32 last) {
    if (last <= 24) return last;
    S64 s = last > 500 ? (S64)last - 70 : (last > 250 ? (S64)last - 50 : (S64)last - 30);
    if (s < 25) s = 25;
    if ((S64)n - 20 < s) return last;
    const S64 e = std::min<S64>((S64)last + 3, (S64)n - 20);
    if (s + 1 >= e) return last;
    S64 lo = 255, hi = 0;
    for (S64 k = s - 9; k <= e + 8; k++) {
        if (k < 0 || k >= (S64)n) continue;
        lo = std::min<S64>(lo, x[k]);
        hi = std::max<S64>(hi, x[k]);
    }
    const double L = (double)(lo * lo), H = (double)(hi * hi);
    const double step = (H - L) * 0.25;
    double tmpl[19];
    for (int k = 0; k < 8; k++) tmpl[k] = L;
    tmpl[8] = L + step;
    tmpl[9] = L + 2 * step;
    tmpl[10] = L + 3 * step;
    for (int k = 11; k < 19; k++) tmpl[k] = H;
    // The largest possible error is 19 * 255^4, about 8.03e10, so the first candidate beats this
    // start value; on equal errors the shallowest stays.
    double best = 1e11;
    U32 found = last;
    for (S64 i = s; i < e; i++) {
        double err = 0;
        for (int k = 0; k < 19; k++) {
            const S64 j = i - 9 + k;
            const double v = (j >= 0 && j < (S64)n) ? (double)x[j] * x[j] : 0.0;
            const double d = v - tmpl[k];
            err += d * d;
        }
        if (err < best) {
            best = err;
            found = (U32)i;
        }
    }
    return found;
}

static inline U8 darken(U8 v, U8 d) {
    return v > d ? (U8)(v - d) : 0;
}
static inline U8 brighten(U8 v, U8 b) {
    return v < 255 - b ? (U8)(v + b) : 255;
}

BOOLEAN bWaterColBoost(PING_DESCRIPTOR* pReturn, U8* x, S32 level) {
    if (pReturn->fDepthMetres < 0.5f || level == 0) return FALSE;
    const U32 count = std::min(pReturn->u32NumberOfSamples, PING_MAX_SAMPLES);
    const U32 bottom =
        T_N_PROCESS_u32MetresToSamples(pReturn->fDepthMetres, pReturn->u32SamplePeriodMicroSeconds);
    const U32 last = u32RefineDepthEstimate2(x, count, bottom);
    // The water column must lie inside the ping.
    if (last <= 30 || last > count) return FALSE;
    const U32 end = last - 5;
    // The level comes from a setting: any value saturates at a full byte.
    const S64 c = (S64)level * 25;
    if (c <= 0) {
        // Level -3 gives d = 75. Samples up to last - 5 lose all of it and the next four lose 60,
        // 45, 30 and 15, so the change fades out at the bottom edge.
        const U8 d = (U8)(-c > 255 ? 255 : -c);
        for (U32 i = 0; i <= end; i++) x[i] = darken(x[i], d);
        for (U32 i = last - 4; i < last; i++) x[i] = darken(x[i], (U8)(d * (last - i) / 5));
        return TRUE;
    }
    const U8 b = (U8)(c > 255 ? 255 : c);
    U8* T = s_u8TmpTvgData;
    if (last <= 140) {
        U32 sum = 0, M = 0, cnt = 0;
        for (U32 i = end / 2; i < end; i++) {
            sum += x[i];
            M = std::max<U32>(M, x[i]);
            cnt++;
        }
        const U32 m = cnt ? sum / cnt : 0;
        // With mean 40 and peak 130, q is 30 and the threshold 100; with peak 70, q is 10 and the
        // fixed margin gives 75.
        const U32 q = (M - m) / 3;
        const U32 t = std::min<U32>(255, m + (q < 18 ? 35 : 2 * q));
        for (U32 i = 0; i <= last; i++) T[i] = (U8)t;
    } else {
        auto thr = [](U32 sum) -> U8 {
            const U32 mean = sum / 100;
            // Above a mean of 220, adding 35 would wrap the byte; 255 is a threshold no sample can
            // exceed.
            return mean > 220 ? 255 : (U8)(mean + 35);
        };
        U32 sum = 0;
        for (U32 i = 40; i < 140; i++) sum += x[i];
        U8 t = thr(sum);
        for (U32 i = 40; i < 90; i++) T[i] = t;
        // Window k - 49 .. k + 50 slides by one sample per step.
        for (U32 k = 90; k + 51 <= last; k++) {
            sum += x[k + 50];
            sum -= x[k - 50];
            t = thr(sum);
            T[k] = t;
        }
        for (U32 i = last - 50; i <= last + 1 && i < PING_MAX_SAMPLES; i++) T[i] = t;
    }
    // The first 40 samples are never brightened. T was filled before any sample changes, so the
    // means do not include the boost.
    for (U32 i = 40; i < end; i++)
        if (x[i] > T[i]) x[i] = brighten(x[i], b);
    if (end >= 40 && x[end] > T[end]) x[end] = brighten(x[end], b);
    for (U32 i = last - 4; i < last; i++)
        if (i >= 40 && x[i] > T[i]) x[i] = brighten(x[i], (U8)(b * (last - i) / 5));
    return TRUE;
}

// The two-of-two filter against the beam's previous ping, the averaged copy of the 2D beams and
// the adaptive noise cutoff.
#include <cstring>

#include "sonar/s_filter.h"
#include "sonar/t_n_process_internal.h"

// Prepares a raw ping: vFilterSonarData fills s_u8TemporaryStore with filtered or plain samples,
// has the averaged copy made for beams 0 and 1, and on request derives a noise cutoff. Both arrays
// carry state from one ping of a beam to its next, so beams must not share an entry.
// T_N_PROCESS_vResetFilterState clears the cutoffs but leaves the previous pings.
static float s_fPreviousNoiseCutoff[PROCESS_BEAMS];
static U8 s_u8PreviousRawData[PROCESS_BEAMS][PING_MAX_SAMPLES];

void T_N_PROCESS_vResetFilterState(void) {
    memset(s_fPreviousNoiseCutoff, 0, sizeof s_fPreviousNoiseCutoff);
}

void vFilterSonarData(PING_DESCRIPTOR* pReturn, U32* pu32NoiseCutoff) {
    PROCESS_STATE& s = g_sProcess;
    const BEAM beam = pReturn->Beam;
    if (beam >= PROCESS_BEAMS) return;
    const U32 count =
        pReturn->u32NumberOfSamples > PING_MAX_SAMPLES ? PING_MAX_SAMPLES : pReturn->u32NumberOfSamples;

    U32 menu = s.s_u32NoiseFilterMenu;
    H_DATABASE_bFetchU32(FCC("SSNF"), &menu);
    U32 floor = 0;
    H_DATABASE_bFetchU32(FCC("SSZC"), &floor);
    U32 v = s.s_u32NoiseFilterValue;
    if (pReturn->u8NoiseLevel > 164 && v < 75) v = 75;

    if (pu32NoiseCutoff) {
        if (v == 0) {
            s_fPreviousNoiseCutoff[beam] = 0;
            *pu32NoiseCutoff = floor;
        } else {
            const S32 L = pReturn->u8NoiseLevel;
            const S32 P = pReturn->u8PeakNoiseLevel;
            // A value of 25 puts the target halfway between noise and peak. With L 40, P 60 and a
            // previous cutoff of 0, the target is 50, the step is held to 20 and the rate of 0.6
            // gives 12. Falls use 0.04 and are much slower.
            const float targetF = (float)L + (float)(P - L) * 0.02f * (float)v;
            const U32 target = targetF <= 0 ? 0 : (U32)targetF;
            const S32 d = (S32)((float)target - s_fPreviousNoiseCutoff[beam]);
            const float r = (P - L) > 20 ? 0.15f : 0.6f;
            float step, rate;
            if (d > 20) {
                step = 20.0f;
                rate = r;
            } else if (d >= 1) {
                step = (float)d;
                rate = r;
            } else {
                step = (float)d;
                rate = 0.04f;
            }
            s_fPreviousNoiseCutoff[beam] += step * rate;
            const float prev = s_fPreviousNoiseCutoff[beam];
            U32 cutoff = prev <= 0 ? 0 : (U32)prev;
            // The floor applies to the result only; the stored cutoff keeps following the target
            // below it.
            if (cutoff < floor) cutoff = floor;
            *pu32NoiseCutoff = cutoff;
        }
    }

    if (v != 0 || menu != 0) {
        if (beam <= 1) s.s_bExpAverageSelect = TRUE;
        S_FILTER_v2of2Filter(count, pReturn->pu8RawSonarData, s_u8PreviousRawData[beam], s_u8TemporaryStore,
                             s.bMinFilter);
    } else {
        s.s_bExpAverageSelect = FALSE;
        memcpy(s_u8TemporaryStore, pReturn->pu8RawSonarData, count);
        // Keeps the latest raw ping, so that the filter has a current predecessor when it is
        // switched on.
        memcpy(s_u8PreviousRawData[beam], pReturn->pu8RawSonarData, count);
    }
    if (beam <= 1)
        S_FILTER_vGetExponentialAverageData(
            count, beam, s_u8TemporaryStore, s_u8ExpAveragedData,
            (U8)(s.s_u32ExpAverageFactor > 255 ? 255 : s.s_u32ExpAverageFactor));
}

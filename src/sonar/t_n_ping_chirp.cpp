// Chirp bands, their limits by transducer, and the receiver bandwidth codes.

#include <initializer_list>

#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_internal.h"

namespace t_n_ping {

ChirpInfo s_ChirpSettings;
// Atomic because the limit functions below may be called from any task, while the ping task works
// with the same values.
std::atomic<U32> s_db_TransducerSelect{0};
std::atomic<BOOLEAN> s_bIceMode{FALSE};
std::atomic<U32> s_u32InterferenceRejection{IR_Setting_Off};
std::atomic<U32> s_u32ConeAngle{Spectrum_15_21};
std::atomic<BOOLEAN> s_bChirpOnShared{FALSE};
std::atomic<U32> s_u32ChirpTypeShared{0};
std::atomic<BOOLEAN> s_bSingleChannelPing{FALSE};

BOOLEAN bIsOneOf(U32 v, std::initializer_list<U32> set) {
    for (U32 x : set)
        if (v == x) return TRUE;
    return FALSE;
}

BOOLEAN bWideChirpType(U32 u32Type) {
    return u32Type == 11 || u32Type == 12 || (u32Type >= 14 && u32Type <= 17);
}

// The result is the middle of the band highBand gives for the cone: (130 + 210) / 2 = 170 for
// Spectrum_21 and (170 + 250) / 2 = 210 for Spectrum_15. Spectrum_15_21 also gets 210. Transducer
// 27 counts as wide only in ice mode.
U32 u32HighFrequencyForConeAngle(void) {
    const U32 t = s_db_TransducerSelect;
    const BOOLEAN bWideBand = (t >= 28 && t <= 31) || (t >= 33 && t <= 37) || (t == 27 && s_bIceMode);
    if (!bWideBand) return 200;
    return s_u32ConeAngle == Spectrum_21 ? 170 : 210;
}

}  // namespace t_n_ping

using namespace t_n_ping;

namespace {

// Both ends are in kHz.
struct BAND {
    U32 u32Lower;
    U32 u32Upper;
};

// Finds the high band of the selected transducer. The flag is set only when the cone angle chose
// the band, and an unknown transducer gives 0 for both ends.
BAND highBand(BOOLEAN* pbConeRow) {
    const U32 t = s_db_TransducerSelect;
    *pbConeRow = FALSE;
    if (bIsOneOf(t, {1, 2, 9, 10, 11, 17, 26})) return {175, 225};
    if (bIsOneOf(t, {4, 5, 8, 18, 25})) return {180, 220};
    if (t == 15) return {185, 225};
    if (bIsOneOf(t, {21, 22, 24})) return {130, 250};
    const U32 ir = s_u32InterferenceRejection;
    // Interference rejection has to be tested before the cone angle: transducer 27 takes a narrow
    // band while a setting is active and drops to the cone rows only when it is off. IR_Setting2
    // reads entry 1, which is 135 to 175 kHz.
    if (t == 27 && ir >= IR_Setting1 && ir <= IR_Setting6) {
        static const BAND kByRejection[6] = {{210, 240}, {135, 175}, {220, 250},
                                             {140, 180}, {215, 245}, {130, 170}};
        return kByRejection[ir - 1];
    }
    if (t == 27 || (t >= 28 && t <= 31) || (t >= 33 && t <= 37)) {
        *pbConeRow = TRUE;
        const U32 cone = s_u32ConeAngle;
        if (cone == Spectrum_21) return {130, 210};
        if (cone == Spectrum_15) return {170, 250};
        return {140, 240};
    }
    // The clamps in T_N_PING_u32ModifyLimits read 0 as no limit, so an unknown transducer leaves
    // the value alone.
    return {0, 0};
}

}  // namespace

ChirpInfo* T_N_PING_pChirpSettings(void) {
    return &s_ChirpSettings;
}

U32 T_N_PING_u32GetChirpHighFreqLowerLimit(void) {
    BOOLEAN bCone;
    return highBand(&bCone).u32Lower;
}

U32 T_N_PING_u32GetChirpHighFreqUpperLimit(void) {
    BOOLEAN bCone;
    const U32 u32Upper = highBand(&bCone).u32Upper;
    if (bCone) log_me("[%d]%s: SCHU max %d", __LINE__, __func__, (int)u32Upper);
    return u32Upper;
}

// Clamps one side only: a lower-limit key can only raise the value and an upper-limit key can only
// reduce it. For transducer 20, "SCMU" at 170 becomes 155 and at 120 stays 120. An unknown key or
// a transducer without a row returns the value unchanged, and the lower and upper values are not
// checked against each other.
U32 T_N_PING_u32ModifyLimits(FOURCHARID fcid, U32 u32CurrentVal) {
    const U32 t = s_db_TransducerSelect;
    U32 v = u32CurrentVal;
    auto atLeast = [&v](U32 limit) {
        if (limit != 0 && v < limit) v = limit;
    };
    auto atMost = [&v](U32 limit) {
        if (limit != 0 && v > limit) v = limit;
    };
    BOOLEAN bCone;
    if (fcid == FCC("SCHL")) {
        atLeast(highBand(&bCone).u32Lower);
    } else if (fcid == FCC("SCHU")) {
        atMost(highBand(&bCone).u32Upper);
    } else if (fcid == FCC("SCML")) {
        if (bIsOneOf(t, {1, 2, 9, 10, 11, 17, 20, 23, 24, 26})) atLeast(75);
    } else if (fcid == FCC("SCMU")) {
        if (bIsOneOf(t, {1, 2, 9, 10, 11, 17, 26}))
            atMost(95);
        else if (bIsOneOf(t, {20, 23, 24}))
            atMost(155);
    } else if (fcid == FCC("SCLL")) {
        if (bIsOneOf(t, {4, 5, 8, 18, 25}))
            atLeast(40);
        else if (bIsOneOf(t, {19, 22, 23}))
            atLeast(28);
    } else if (fcid == FCC("SCLU")) {
        if (bIsOneOf(t, {4, 5, 8, 18, 25}))
            atMost(60);
        else if (bIsOneOf(t, {19, 22, 23}))
            atMost(75);
    }
    return v;
}

BOOLEAN T_N_PING_bSingleChannelPing(void) {
    return s_bSingleChannelPing;
}

void T_N_PING_vSetChirpSettings(U32* pu32StartHigh, U32* pu32EndHigh, U32* pu32StartLow, U32* pu32EndLow) {
    const U32 t = s_db_TransducerSelect;
    // Refreshed on each call, with chirp on or off.
    s_bSingleChannelPing = bIsOneOf(t, {19, 20, 21, 28, 29, 30, 31, 33, 34, 35, 36, 37});
    const ChirpInfo& c = s_ChirpSettings;
    // With chirp off the caller's values stay, so they have to be filled in beforehand.
    if (c.bLocalChirpOn) {
        BAND high = {c.u32HighFreqLowLimit, c.u32HighFreqUpperLimit};
        BAND low = {c.u32LowFreqLowLimit, c.u32LowFreqUpperLimit};
        const BAND medium = {c.u32MedFreqLowLimit, c.u32MedFreqUpperLimit};
        // Transducer 15 sends its 455 kHz band in the low slot. Otherwise chirp type 14 puts the
        // medium band in the high slot, and the transducers listed last put it in the low slot.
        // The first match wins, so type 14 leaves the low pair alone even for those.
        if (t == 15)
            low = {c.u32High455FreqLowLimit, c.u32High455FreqUpperLimit};
        else if (c.u32ChirpType == 14)
            high = medium;
        else if (bIsOneOf(t, {1, 9, 10, 17, 20, 24, 26}))
            low = medium;
        *pu32StartHigh = high.u32Lower;
        *pu32EndHigh = high.u32Upper;
        *pu32StartLow = low.u32Lower;
        *pu32EndLow = low.u32Upper;
    }
    // Comes last because it copies the low pair as the chirp step above left it.
    if (t == 19 || t == 20) {
        *pu32StartHigh = *pu32StartLow;
        *pu32EndHigh = *pu32EndLow;
    }
}

// A non-zero stored code ("SSW1" for beam 0, "SSW2" for beam 1, "SSW3" for the rest) wins over the
// computed one; a missing key or 0 means automatic.
U8 u8FetchBandwidth(BEAM beam) {
    U32 v = 0;
    if (beam >= 5) return 3;
    if (beam == 0) {
        if (H_DATABASE_bFetchU32(FCC("SSW1"), &v) && v != 0) return (U8)v;
        U32 u32LowFreq = 0;
        H_DATABASE_bFetchU32(FCC("CSFL"), &u32LowFreq);
        if (u32LowFreq > 60) return (s_copies.bTvgView && s_bIceMode) ? 2 : 1;
        // An automatic range skips the depth look-up. With a manual range, a lower limit of 350
        // still gives 3, and 351 gives 2.
        if (s_copies.bLowerDepthAuto) return 3;
        float fLower = 0;
        H_DATABASE_bFetchFloat(FCC("CSLD"), &fLower);
        return fLower > 350.0f ? 2 : 3;
    }
    if (beam == 1) {
        if (H_DATABASE_bFetchU32(FCC("SSW2"), &v) && v != 0) return (U8)v;
        return s_copies.bTvgView ? 3 : 1;
    }
    if (H_DATABASE_bFetchU32(FCC("SSW3"), &v) && v != 0) return (U8)v;
    return bIsOneOf(s_db_TransducerSelect, {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38}) ? 2 : 3;
}

// Differs from u8FetchBandwidth in that beam 0 shares the "SSW3" override with the imaging beams.
// The frequency is in hertz.
U8 u8FetchWKBandwidth(BEAM beam, U32 u32Frequency) {
    U32 v = 0;
    if (beam >= 5) return 3;
    if (beam == 1) {
        if (H_DATABASE_bFetchU32(FCC("SSW2"), &v) && v != 0) return (U8)v;
        return s_copies.bTvgView ? 3 : 1;
    }
    if (H_DATABASE_bFetchU32(FCC("SSW3"), &v) && v != 0) return (U8)v;
    if (beam == 0 || beam == 2) return 1;
    return u32Frequency == 800000 ? 3 : 1;
}

// How deep to ping and to listen, and the ping list the display side fills.

#include "history/t_n_history.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/t_n_process.h"
#include "sonar/u_ping.h"

namespace {

constexpr U32 kPingListLength = 10;
constexpr float kSmallestDepth = 2.1336f;  // 7 ft
constexpr float kSmallestIceDepth = 1.0f;

// Guarded by mutex 29 (RES_PINGLIST).
BEAM s_PingList[kPingListLength] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
U8 s_u8PingListSize = 0;
U8 s_u8CurrentPingIndex = 0;

// Multipliers on the base depth for the listening depth, used in turn so that successive pings
// listen to slightly different depths.
const float fNewPingDepth[16] = {1.294f, 1.345f, 1.385f, 1.228f, 1.263f, 1.338f, 1.322f, 1.279f,
                                 1.326f, 1.307f, 1.221f, 1.245f, 1.398f, 1.251f, 1.273f, 1.306f};
// Ping task only.
int iNewPingIndex = 0;
// Counts consecutive failed depth fetches; one good reading returns it to zero.
U32 u32InvalidDepthCnt = 0;
// Number of search steps taken without a usable depth, each adding 5 m to the search.
U16 s_u16DepthSearchThrottle = 0;

BOOLEAN maxDepthIsAutomatic() {
    return T_N_PING_bAutoDepthRange(t_n_ping::s_copies.fMaxDepth, t_n_ping::s_copies.u32DepthUnits);
}

float maximumDepth() {
    return maxDepthIsAutomatic() ? S_TRANSDUCER_fMaximumDepthRangeMetres() : t_n_ping::s_copies.fMaxDepth;
}

}  // namespace

namespace t_n_ping {

// Converts range to two-way travel time in microseconds, then to 26 µs samples, rounded to
// nearest. With the 1463 fallback speed, 10 m gives 13670 µs and 526 samples. Zero, negative and
// NaN ranges give 0.
U32 u32SamplesForRange(float fMetres) {
    if (!(fMetres > 0.0f)) return 0;
    const U32 sound = g_u32SpeedOfSoundInWater.load();
    const U32 c = sound ? sound : 1463;
    const double dTravelUs = (double)fMetres * 2000000.0 / c;
    // Must precede the cast, since converting a double too large for U32 is undefined; an infinite
    // range also ends here.
    if (!(dTravelUs < (double)PING_MAX_SAMPLES * 26)) return PING_MAX_SAMPLES;
    return ((U32)dTravelUs + 13) / 26;
}

// After this the next depth calculation starts from the first multiplier, and a search starts
// again at its shallowest step.
void vResetDepthSearch(void) {
    iNewPingIndex = 0;
    u32InvalidDepthCnt = 0;
    s_u16DepthSearchThrottle = 0;
}

U8 u8PingListSize(void) {
    return s_u8PingListSize;
}

BOOLEAN bBeamInPingList(BEAM beam) {
    for (U32 i = 0; i < s_u8PingListSize && i < kPingListLength; i++)
        if (s_PingList[i] == beam) return TRUE;
    return FALSE;
}

// Returns the list size and a bit mask of its beams, both taken under one lock so they agree.
// Beams 32 and up, including the 255 filler, get no bit because the shift would be undefined. With
// three entries the index runs 1, 2, 3, 1.
U8 u8AdvancePingIndex(U32* pu32Beams) {
    L_MUTEX_LockWait(RES_PINGLIST);
    const U8 u8Size = s_u8PingListSize;
    U32 u32Beams = 0;
    for (U32 i = 0; i < u8Size && i < kPingListLength; i++)
        if (s_PingList[i] < 32) u32Beams |= 1u << s_PingList[i];
    *pu32Beams = u32Beams;
    if (u8Size == 0) {
        s_u8CurrentPingIndex = 0;
    } else {
        if (s_u8CurrentPingIndex >= u8Size) s_u8CurrentPingIndex = 0;
        s_u8CurrentPingIndex++;
    }
    L_MUTEX_Unlock(RES_PINGLIST);
    return u8Size;
}

}  // namespace t_n_ping

using namespace t_n_ping;

// Returns FALSE when the list is full. Duplicates take a slot each but share one bit in the mask.
BOOLEAN T_N_PING_bAddBeamToPingList(BEAM Beam, BOOLEAN) {
    L_MUTEX_LockWait(RES_PINGLIST);
    const BOOLEAN bAdded = s_u8PingListSize < kPingListLength;
    if (bAdded) s_PingList[s_u8PingListSize++] = Beam;
    L_MUTEX_Unlock(RES_PINGLIST);
    return bAdded;
}

void T_N_PING_vClearPingList(BOOLEAN) {
    L_MUTEX_LockWait(RES_PINGLIST);
    for (U32 i = 0; i < s_u8PingListSize && i < kPingListLength; i++) s_PingList[i] = 255;
    s_u8PingListSize = 0;
    L_MUTEX_Unlock(RES_PINGLIST);
}

// A setting below 2 ft, or below 1 in metres or fathoms, means automatic. Unknown units count as
// manual.
BOOLEAN T_N_PING_bAutoDepthRange(float fLowerDepthSetting, U32 DepthUnits) {
    if (DepthUnits != U_METRES && DepthUnits != U_FEET && DepthUnits != U_FATHOMS) return FALSE;
    const double d = dConvertFromInternal(fLowerDepthSetting, D_DEPTH, (UNIT_TYPE)DepthUnits);
    return d < (DepthUnits == U_FEET ? 2.0 : 1.0);
}

// Single channel pinging overrides everything else. The beam number matters only for beam 0 deeper
// than 200 m.
BOOLEAN T_N_PING_bIsBeamUsed(BEAM Beam, U32 u32CurrentView, float fDepthToPing) {
    if (s_bSingleChannelPing) return FALSE;
    const BOOLEAN bDepthOrView =
        (Beam == 0 && fDepthToPing > 200.0f) || u32CurrentView == 33 || u32CurrentView == 74;
    if (!s_bChirpOnShared) {
        const U8 u8Selected = U_PING_beamGetBeamSelected();
        if (u8Selected == 0 || u8Selected == 5) return TRUE;
        return (u8Selected & 0x2) != 0 || bDepthOrView;
    }
    return bWideChirpType(s_u32ChirpTypeShared) || bDepthOrView;
}

float fLocalFindDepthToPing(float* pfDepthToListen) {
    const BOOLEAN bIce = s_bIceMode;
    const float fSmallest = bIce ? kSmallestIceDepth : kSmallestDepth;
    float fCurrent = 0;
    BOOLEAN bValid = FALSE;
    // The self-comparison rejects NaN, which would otherwise slip through the later comparisons.
    if (H_DATABASE_bFetchFloat(FCC("IDEP"), &fCurrent, &bValid) && bValid && fCurrent == fCurrent) {
        u32InvalidDepthCnt = 0;
        U_PING_vIncrementDepthKnownCnt(1);
    } else {
        fCurrent = 0;
        // Three misses in a row are tolerated; the fourth discards the known-depth count.
        if (++u32InvalidDepthCnt > 3) U_PING_vSetDepthKnownCnt(0);
    }
    U_PING_vSetCurrentDepth(fCurrent);
    if (U_PING_u32GetDepthKnownCnt() > 4) U_PING_vSetDeepWaterMode(FALSE);

    // Deep water mode uses the full transducer range until the depth is established, and leaves
    // the multiplier index and search step untouched.
    if (U_PING_u32GetDepthKnownCnt() < 5 && U_PING_bGetDeepWaterMode()) {
        const float fRange = S_TRANSDUCER_fMaximumDepthRangeMetres();
        *pfDepthToListen = fRange;
        return fRange > fSmallest ? fRange : fSmallest;
    }

    const float fBaseFloor = bIce ? 1.0f : 10.0f;
    float fBase = fCurrent > fBaseFloor ? fCurrent : fBaseFloor;
    float fSearchFloor = fBaseFloor;
    float fLower = 0;
    if (H_DATABASE_bFetchFloat(FCC("CSLD"), &fLower)) {
        if (fLower > fBase) fBase = fLower;
        fSearchFloor = fLower;
    }
    // Without a bottom the base grows by 5 m per call: 60, 65, 70 and so on, or from the lower
    // limit if that is deeper. The counter stops at its maximum, as wrapping would restart the
    // search.
    if (fCurrent < 0.05f) {
        const float fSearch = (fSearchFloor > 60.0f ? fSearchFloor : 60.0f) + 5.0f * s_u16DepthSearchThrottle;
        if (fSearch > fBase) fBase = fSearch;
        if (s_u16DepthSearchThrottle < 0xFFFF) s_u16DepthSearchThrottle++;
    } else {
        s_u16DepthSearchThrottle = 0;
    }

    // With a base of 20 m and multiplier 1.294, listening reaches 56.88 m in the widest case and
    // 45.88 m in the ordinary shallow one; a base of 100 m gives 129.4 m.
    const float f = fNewPingDepth[iNewPingIndex];
    iNewPingIndex = (iNewPingIndex + 1) % 16;
    const BOOLEAN bChirpOn = s_ChirpSettings.bLocalChirpOn;
    const U8 u8Selected = U_PING_beamGetBeamSelected();
    const LAYER_ID view = U_PING_layeridGetCurrentView();
    float fListen;
    if (bIce && s_db_TransducerSelect == 27)
        fListen = fBase * (f + 0.3f);
    else if (fBase < 80.0f &&
             (view == 33 || view == 74 || (!bChirpOn && (u8Selected == 0 || u8Selected == 5)) ||
              (bChirpOn && bWideChirpType(s_ChirpSettings.u32ChirpType))))
        fListen = fBase * (f + 1.55f);
    else if (fBase < 80.0f)
        fListen = fBase * (1.0f + f);
    else
        fListen = fBase * f;

    const float fMax = maximumDepth();
    if (fListen > fMax) fListen = fMax;
    // Applied after the maximum, so the minimum wins if the two conflict. Listening keeps the
    // larger minimum even in ice mode, where pinging may go down to 1 m.
    if (fListen < kSmallestDepth) fListen = kSmallestDepth;
    *pfDepthToListen = fListen;

    float fPing = fBase * 1.25f;
    if (fPing > fMax) fPing = fMax;
    if (fPing < fSmallest) fPing = fSmallest;
    return fPing;
}

// Only ever lowers the two depths, and leaves both alone without a positive display range and a
// valid positive depth.
void T_N_PING_vModifyPingDepth(float* pfDepthToPing, float* pfDepthToListen) {
    const float fRange = T_N_HISTORY_fGetLowerRangeForDisplay();
    float fDepth = 0;
    BOOLEAN bValid = FALSE;
    if (!(fRange > 0.0f) || !H_DATABASE_bFetchFloat(FCC("IDEP"), &fDepth, &bValid) || !bValid ||
        !(fDepth > 0.0f))
        return;
    auto limit = [pfDepthToPing, pfDepthToListen](float fMax) {
        if (*pfDepthToPing > fMax) *pfDepthToPing = fMax;
        if (*pfDepthToListen > fMax) *pfDepthToListen = fMax;
    };
    if (!s_bIceMode) {
        if (fRange < 10.0f && s_copies.bJigging) limit(12.0f);
        return;
    }
    // Ice mode allows 2 m beyond the displayed range. With a manual maximum of 20 m, a 15 m range
    // limits both to 17 m, while 19 m changes nothing.
    if (maxDepthIsAutomatic() || fRange < s_copies.fMaxDepth - 2.0f) limit(fRange + 2.0f);
}

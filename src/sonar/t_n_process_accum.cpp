// The return accumulators: each beam's pings folded into one column between two takes by the
// column intake, and the latest ping kept whole for the real-time column.
#include <algorithm>
#include <cstring>

#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "sonar/s_fresamp.h"
#include "sonar/t_n_process_internal.h"

static RETURN_ACCUMULATOR Accumulator[PROCESS_BEAMS];
static const MUTEX s_aResource[PROCESS_BEAMS] = {RES_ACC_83, RES_ACC_200, RES_ACC_455_L, RES_ACC_455_R,
                                                 RES_ACC_SHORT_TRANMIT};

// Noise flags kept apart from the accumulators (only their own caller updates them).
static U32 s_u32DampedNoiseValue[4];
static U32 s_TimeStamps[4];
static BOOLEAN bNoiseTooHighFlag[6];
static const U8 u8NoiseThreshold[4] = {145, 255, 255, 255};

RETURN_ACCUMULATOR* T_N_PROCESS_pAccumulator(BEAM beam) {
    return beam < PROCESS_BEAMS ? &Accumulator[beam] : nullptr;
}

static U32 u32DepthIn26us(float fMetres) {
    const U32 c = g_u32SpeedOfSoundInWater.load(std::memory_order_relaxed);
    const double us = (double)fMetres * 2000000.0 / (double)c;
    const U32 t = us <= 0 ? 0 : (us >= 4294967000.0 ? 4294967000u : (U32)us);
    return (t + 13) / 26;
}

static void vClearCommon(RETURN_ACCUMULATOR* a) {
    a->FishTargetList.u8NumberOfTargets = 0;
    a->FishTargetList.bSimulatedFishList = FALSE;
    a->u32TimeStamp = 0;
    a->u32PingIndex = 0;
}

static void vEmpty(RETURN_ACCUMULATOR* a) {
    a->u32NumberOfSamples[0] = a->u32NumberOfSamples[1] = 0;
    a->bNoiseTooHigh[0] = a->bNoiseTooHigh[1] = FALSE;
    a->Location = SONAR_PING_LOCATION{};
    a->fDepthMetres = 0;
    a->u32DepthInSamples = 0;
    a->u32SmoothedDepthInSamples = 0;
    vClearCommon(a);
}

void vInitializeAccumulators(void) {
    for (U32 b = 0; b < PROCESS_BEAMS; b++) {
        RETURN_ACCUMULATOR* a = &Accumulator[b];
        a->Resource = s_aResource[b];
        a->u8Use = 0;
        vEmpty(a);
        a->u32RtsSamples = 0;
        g_sProcess.s_u32ThresholdCntForExpAvg[b] = 0;
    }
}

void vClearAccumulator(BEAM beam, BOOLEAN bClearAll) {
    RETURN_ACCUMULATOR* a = &Accumulator[beam];
    if (bClearAll) {
        a->u32NumberOfSamples[0] = a->u32NumberOfSamples[1] = 0;
        a->bNoiseTooHigh[0] = a->bNoiseTooHigh[1] = FALSE;
        a->u8Use = 0;
    } else {
        if (a->u8Use > 1) a->u8Use = 0;
        if (a->u32NumberOfSamples[a->u8Use] != 0) {
            a->u8Use = (U8)(1 - a->u8Use);
            a->u32NumberOfSamples[a->u8Use] = 0;
            a->bNoiseTooHigh[a->u8Use] = FALSE;
        }
    }
    vClearCommon(a);
}

// Byte-wise maximum, written so the compiler can vectorise it.
static void vMaxMerge(U8* __restrict acc, U8* __restrict rts, const U8* __restrict src, U32 n) {
    for (U32 i = 0; i < n; i++) {
        const U8 v = src[i];
        acc[i] = acc[i] > v ? acc[i] : v;
        rts[i] = v;
    }
}

void vPlaceInAccumulator(BEAM beam, const PING_DESCRIPTOR* p, const FISH_TARGET_LIST* pFish) {
    if (beam >= PROCESS_BEAMS) return;
    const U8* src = beam <= 1 ? s_u8TmpTvgData : p->pu8TvgdData;
    const U32 count = std::min(p->u32NumberOfSamples, PING_MAX_SAMPLES);
    RETURN_ACCUMULATOR* a = &Accumulator[beam];
    L_MUTEX_LockWait(a->Resource);
    if (a->u8Use > 1) a->u8Use = 0;
    const U8 u = a->u8Use;
    const U32 n = std::min(a->u32NumberOfSamples[u], count);
    vMaxMerge(a->pu8Data[u], a->pu8RtsData, src, n);
    memcpy(a->pu8Data[u] + n, src + n, count - n);
    memcpy(a->pu8RtsData + n, src + n, count - n);
    a->u32NumberOfSamples[u] = std::max(a->u32NumberOfSamples[u], count);
    a->u32RtsSamples = count;
    a->Location = p->Location;
    a->fDepthMetres = p->fDepthMetres;
    a->u32DepthInSamples = u32DepthIn26us(p->fDepthMetres);
    if (p->bSimulated || a->u32SmoothedDepthInSamples == 0)
        a->u32SmoothedDepthInSamples = a->u32DepthInSamples;
    else if (a->u32DepthInSamples != 0)
        a->u32SmoothedDepthInSamples = (a->u32DepthInSamples + 7 * a->u32SmoothedDepthInSamples) >> 3;
    if (bNoiseTooHighFlag[beam]) a->bNoiseTooHigh[u] = TRUE;
    if (pFish) S_PESCAL_vMergeFishTargetLists(&a->FishTargetList, pFish);
    if (a->u32TimeStamp == 0) a->u32TimeStamp = p->u32TimeStampMilliSeconds;
    if (a->u32PingIndex == 0) a->u32PingIndex = p->u32PingIndex;
    L_MUTEX_Unlock(a->Resource);
}

void vOverwriteAccumulator(BEAM beam, const PING_DESCRIPTOR* p) {
    if (beam >= PROCESS_BEAMS) return;
    const U32 count = std::min(p->u32NumberOfSamples, PING_MAX_SAMPLES);
    RETURN_ACCUMULATOR* a = &Accumulator[beam];
    L_MUTEX_LockWait(a->Resource);
    if (a->u8Use > 1) a->u8Use = 0;
    const U8 u = a->u8Use;
    memcpy(a->pu8Data[u], p->pu8TvgdData, count);
    memcpy(a->pu8RtsData, p->pu8TvgdData, count);
    a->u32NumberOfSamples[u] = count;
    a->u32RtsSamples = count;
    a->Location = p->Location;
    a->fDepthMetres = p->fDepthMetres;
    a->u32DepthInSamples = a->u32SmoothedDepthInSamples = u32DepthIn26us(p->fDepthMetres);
    if (bNoiseTooHighFlag[beam]) a->bNoiseTooHigh[u] = TRUE;
    a->u32TimeStamp = p->u32TimeStampMilliSeconds;
    a->u32PingIndex = p->u32PingIndex;
    L_MUTEX_Unlock(a->Resource);
}

// Resamples count samples from offset, reading no further than the samples present.
static void vResampleFrom(const U8* data, U32 present, U32 offset, U32 count, U8* out, U32 outLength) {
    const U32 extent = offset < present ? present - offset : 0;
    S_FRESAMPLE_vFastResample(data + (offset < present ? offset : 0), count, extent, out, outLength);
}

static void vHeading(TSU_STORE_COLUMN* c) {
    float h = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchFloat(FCC("ICHT"), &h, &valid) && valid) {
        c->HeadingSource = HEADING_SOURCE_COMPASS;
    } else if (H_DATABASE_bFetchFloat(FCC("IHDC"), &h, &valid) && valid) {
        c->HeadingSource = HEADING_SOURCE_COMPASS;
    } else if (H_DATABASE_bFetchFloat(FCC("IHDG"), &h, &valid) && valid) {
        c->HeadingSource = HEADING_SOURCE_GPS;
    } else {
        c->HeadingSource = HEADING_SOURCE_NO_DATA;
        return;
    }
    c->fHeadingTrueDegrees = h;
}

ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(
    BEAM Beam, TSU_STORE_COLUMN* pTsuStore, U8* pu8DisplayDestination, U32 u32InputOffset,
    U32 u32InputSamplesToUse, U8* pu8ZoomDestination, U32 u32ZoomInputOffset, U32 u32ZoomInputSamplesToUse,
    U8* pu8NadrelImagingDestination, U32 u32NadrelImagingInputOffset, U32 u32NadrelImagingInputSamplesToUse,
    FISH_TARGET_LIST* pFishTargetList, U32 u32SizeOfDisplayDestination, U32 u32SizeOfZoomDestination,
    U32 u32SizeOfNadrelImagingDestination, BOOLEAN bForceResample, BOOLEAN* pbNoiseTooHigh,
    U8* pu8LowerDisplayDestination, U32 u32SizeOfLowerDisplayDestination, U8* pu8UpperDisplayDestination,
    U32 u32SizeOfUpperDisplayDestination) {
    if (Beam >= PROCESS_BEAMS) return ACCUMULATOR_HAD_NO_DATA;
    RETURN_ACCUMULATOR* a = &Accumulator[Beam];
    BOOLEAN noise = FALSE;
    ACCUMULATOR_STATUS result;
    L_MUTEX_LockWait(a->Resource);
    if (a->u8Use > 1) {
        log_me("[%d]%s: buffer index %u", __LINE__, "T_N_PROCESS_eGetDataForDisplay", (unsigned)a->u8Use);
        a->u8Use = 0;
        noise = TRUE;
    }
    const U8 u = a->u8Use;
    const U8 other = (U8)(1 - u);
    U8 b;
    if (a->u32NumberOfSamples[u] > 0) {
        b = u;
        result = ACCUMULATOR_HAD_NEW_DATA;
        noise = noise || a->bNoiseTooHigh[u];
    } else if (bForceResample) {
        b = other;
        result = ACCUMULATOR_HAD_NEW_DATA;
        noise = noise || a->bNoiseTooHigh[b];
    } else {
        noise = noise || a->bNoiseTooHigh[other];
        result = a->u32NumberOfSamples[other] ? ACCUMULATOR_HAD_NO_NEW_DATA : ACCUMULATOR_HAD_NO_DATA;
        if (pbNoiseTooHigh) *pbNoiseTooHigh = noise;
        vClearAccumulator(Beam, FALSE);
        L_MUTEX_Unlock(a->Resource);
        return result;
    }
    if (pbNoiseTooHigh) *pbNoiseTooHigh = noise;
    const U32 s = a->u32NumberOfSamples[b];
    if (pTsuStore) {
        const U32 len = pTsuStore->u32TSUDataLength;
        U32 f = len ? (len - 1 + s) / len : 1;
        if (f < 1) f = 1;
        if (f > 255) f = 255;
        pTsuStore->u8SampleFactor = (U8)f;
        pTsuStore->u32SamplesInStore = std::min(s / f, len);
        if (pTsuStore->au8Data && pTsuStore->u32SamplesInStore)
            S_FRESAMPLE_vFastResample(a->pu8Data[b], s, s, pTsuStore->au8Data, pTsuStore->u32SamplesInStore);
        pTsuStore->Location = a->Location;
        pTsuStore->fDepthMetres = a->fDepthMetres;
        pTsuStore->u32SmoothedDepthInSamples = a->u32SmoothedDepthInSamples;
        pTsuStore->bNoiseTooHighForBlend = a->bNoiseTooHigh[b];
        pTsuStore->u32TimeStamp = a->u32TimeStamp;
        pTsuStore->u32PingIndex = a->u32PingIndex;
        vHeading(pTsuStore);
        const U32 f8 = pTsuStore->u8SampleFactor;
        const U32 o = u32InputOffset / f8;
        const U32 k = u32InputSamplesToUse / f8;
        struct {
            U8* dest;
            U32 size;
        } outs[3] = {{pu8DisplayDestination, u32SizeOfDisplayDestination},
                     {pu8LowerDisplayDestination, u32SizeOfLowerDisplayDestination},
                     {pu8UpperDisplayDestination, u32SizeOfUpperDisplayDestination}};
        for (auto& out : outs)
            if (out.dest && pTsuStore->au8Data)
                vResampleFrom(pTsuStore->au8Data, pTsuStore->u32SamplesInStore, o, k, out.dest, out.size);
    }
    if (pu8ZoomDestination)
        vResampleFrom(a->pu8Data[b], s, u32ZoomInputOffset, u32ZoomInputSamplesToUse, pu8ZoomDestination,
                      u32SizeOfZoomDestination);
    if (pu8NadrelImagingDestination)
        vResampleFrom(a->pu8Data[b], s, u32NadrelImagingInputOffset, u32NadrelImagingInputSamplesToUse,
                      pu8NadrelImagingDestination, u32SizeOfNadrelImagingDestination);
    if (pFishTargetList) S_PESCAL_vCopyFishTargetList(pFishTargetList, &a->FishTargetList);
    vClearAccumulator(Beam, FALSE);
    L_MUTEX_Unlock(a->Resource);
    return result;
}

void T_N_PROCESS_vGetRtsDataForDisplay(BEAM Beam, U8* pu8DisplayDestination, U32 u32InputOffset,
                                       U32 u32InputSamplesToUse, U32 u32SizeOfDestination) {
    if (Beam >= PROCESS_BEAMS || !pu8DisplayDestination) return;
    RETURN_ACCUMULATOR* a = &Accumulator[Beam];
    L_MUTEX_LockWait(a->Resource);
    vResampleFrom(a->pu8RtsData, a->u32RtsSamples, u32InputOffset, u32InputSamplesToUse,
                  pu8DisplayDestination, u32SizeOfDestination);
    L_MUTEX_Unlock(a->Resource);
}

U32 T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM Beam) {
    if (Beam >= PROCESS_BEAMS) return 0;
    RETURN_ACCUMULATOR* a = &Accumulator[Beam];
    L_MUTEX_LockWait(a->Resource);
    const U32 d = a->u32SmoothedDepthInSamples;
    L_MUTEX_Unlock(a->Resource);
    return d;
}

void T_N_PROCESS_vClearAllAccumulators(void) {
    for (U32 b = 0; b < PROCESS_BEAMS; b++) {
        RETURN_ACCUMULATOR* a = &Accumulator[b];
        L_MUTEX_LockWait(a->Resource);
        vEmpty(a);
        L_MUTEX_Unlock(a->Resource);
    }
}

void T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM Beam, U8 u8NoiseMeasure) {
    if (Beam > 3) return;
    const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    U32& damped = s_u32DampedNoiseValue[Beam];
    if (u8NoiseMeasure > damped) {
        damped = u8NoiseMeasure;
    } else {
        const U32 e = now - s_TimeStamps[Beam];
        if (e == 0) {
            damped = damped * 5 / 6;
        } else {
            const U32 a = 500 / e;
            damped = damped * a / (a + 1);
        }
    }
    s_TimeStamps[Beam] = now;
    if (bNoiseTooHighFlag[Beam] && u8NoiseThreshold[Beam] >= damped)
        bNoiseTooHighFlag[Beam] = FALSE;
    else if (!bNoiseTooHighFlag[Beam] && damped >= (U32)u8NoiseThreshold[Beam] + 25)
        bNoiseTooHighFlag[Beam] = TRUE;
}

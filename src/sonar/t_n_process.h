#pragma once
// The process task ("TSNR", mailbox 9): gain, filters, bottom and depth, bottom type, fish, the
// per-beam return accumulators and the column cadence of the history. Pings arrive as
// PING_MESSAGE from the ping task; every descriptor goes back into Q_PING exactly once.

#include <atomic>

#include "runtime/ping_descriptor.h"
#include "runtime/types.h"
#include "sonar/s_tsu.h"

// Metres per second: 1463 at start; the history sets 1500 in salt water and 1463 in fresh.
// Read by every sonar conversion between depth, time and samples, in several tasks.
extern std::atomic<U32> g_u32SpeedOfSoundInWater;

// Task entry; returns only at the end of the shutdown drain.
void T_N_PROCESS_vMain(void);

// ---- Return accumulators (one per beam 0..4, each under its own mutex)

enum ACCUMULATOR_STATUS : U32 {
    ACCUMULATOR_HAD_NO_DATA = 0,
    ACCUMULATOR_HAD_NEW_DATA = 1,
    ACCUMULATOR_HAD_NO_NEW_DATA = 2,
};

struct RETURN_ACCUMULATOR {
    U8 pu8Data[2][PING_MAX_SAMPLES];  // the buffer named by u8Use accumulates
    U32 u32NumberOfSamples[2];        // 0: no data since the last switch
    BOOLEAN bNoiseTooHigh[2];
    SONAR_PING_LOCATION Location;
    float fDepthMetres;
    U32 u32DepthInSamples;  // 26-us samples
    U32 u32SmoothedDepthInSamples;
    U8 u8Use;
    U8 pu8RtsData[PING_MAX_SAMPLES];  // the latest ping, unmerged
    U32 u32RtsSamples;
    FISH_TARGET_LIST FishTargetList;
    U32 u32TimeStamp;  // first ping since the last switch; 0 none
    U32 u32PingIndex;
    MUTEX Resource;
};

constexpr U32 PROCESS_BEAMS = 5;

// Takes the accumulated column of a beam for the history (see the column intake). Every
// destination may be null; a display destination needs pTsuStore. Beams above 4 give
// ACCUMULATOR_HAD_NO_DATA and write nothing. Takes the beam's mutex.
ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(
    BEAM Beam, TSU_STORE_COLUMN* pTsuStore, U8* pu8DisplayDestination, U32 u32InputOffset,
    U32 u32InputSamplesToUse, U8* pu8ZoomDestination, U32 u32ZoomInputOffset, U32 u32ZoomInputSamplesToUse,
    U8* pu8NadrelImagingDestination, U32 u32NadrelImagingInputOffset, U32 u32NadrelImagingInputSamplesToUse,
    FISH_TARGET_LIST* pFishTargetList, U32 u32SizeOfDisplayDestination, U32 u32SizeOfZoomDestination,
    U32 u32SizeOfNadrelImagingDestination, BOOLEAN bForceResample, BOOLEAN* pbNoiseTooHigh,
    U8* pu8LowerDisplayDestination, U32 u32SizeOfLowerDisplayDestination, U8* pu8UpperDisplayDestination,
    U32 u32SizeOfUpperDisplayDestination);
// The latest ping of a beam resampled into a column (the real-time column); nothing for a null
// destination or a beam above 4. Takes the beam's mutex.
void T_N_PROCESS_vGetRtsDataForDisplay(BEAM Beam, U8* pu8DisplayDestination, U32 u32InputOffset,
                                       U32 u32InputSamplesToUse, U32 u32SizeOfDestination);
// 0 for a beam above 4.
U32 T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM Beam);
// Empties every beam's buffers (the buffer index and the real-time column stay).
void T_N_PROCESS_vClearAllAccumulators(void);
void T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM Beam, U8 u8NoiseMeasure);

// ---- Best depth (process task unless said otherwise)

struct BEAM_DEPTH_HISTORY {
    BEAM LastChosenBeam;
    U32 u32HFBeamValidCnt;
    U32 u32HFBeamInValidCnt;
    U32 u32LFBeamValidCnt;
    U32 u32LFBeamInValidCnt;
    U32 u32ShortTxBeamValidCnt;
    U32 u32ShortTxBeamInValidCnt;
    U32 u32UnknownDepth;
};

// Reads "IDE2", "IDE8", "IDES" (and "IDE4") and returns the best depth in metres, 0 for none.
float fSelectBestDepth(void);
// The counter-based choice; a value <= 0 means no depth. Advances the counters.
float T_N_PROCESS_fSelectBestDepthInMeters(float f200depth, float fLFdepth, float fShortTxDepth);
float T_N_PROCESS_fSelectBestDepthInMetersWKModels(float f200depth, float f455depth);
// The same choice on depths in 26-us samples, for the view task: it works on a copy of the
// counters as the process task last left them and changes nothing.
U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 u32DepthSamples200, U32 u32DepthSamplesLF);
// Publishes "IDEP", "ITWE" and "ITVE" at most every 250 ms and checks the depth alarm.
void T_N_PROCESS_vUpdateDepthInDatabase(float fDepthInMetres);

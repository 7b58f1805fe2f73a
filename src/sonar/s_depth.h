#pragma once
// Bottom detection: the search for echoes above a threshold along one ping, the bottom lock of the
// 2D beams (beams 0 and 1), the threshold curves, depth range selection and slope limits.
// Only the process task runs the finder; its per-beam state is static and has no lock. Nothing
// here allocates per ping.

#include "runtime/types.h"
#include "runtime/u_convert.h"
#include "sonar/t_n_process.h"

// One echo found in a ping; bottom and fish detection keep ranked lists of them.
struct TARGETCANDIDATE {
    U32 u32StartIndex;  // first sample whose local mean reached the threshold
    U32 u32StopIndex;   // last sample of that run
    U32 u32PeakIndex;   // largest raw sample of the run (refined for the 2D beams)
    U8 u8TVGPeak;
    U8 u8RawPeak;
    U32 u32ElongationMicroSeconds;
    U64 u64Energy;       // energy above the threshold
    U64 u64EnergyTotal;  // energy of the samples themselves
};

// Bottom tracker of a 2D beam: eleven recent bottom peaks and the lock built on them.
struct BottomTracker2018 {
    U32 u32PeakHist[11];
    U32 u32PeakHistTemp[11];
    U32 u32PeakHistIndex;  // next slot; above 10 the history is empty
    U32 u32LockCount;      // 0..20, locked above 15
    U32 u32LastPeakIndex;
    U32 u32PatternInLockCount;  // 0..20
    U32 u32PatternInLockPeakIndex;
    U32 u32ReverseHoldCount;   // 0..50
    U32 u32EnergyTrackedPeak;  // low 32 bits of the smoothed energy
    U32 u32EnergyPeakZero;
    U32 u32PeakZeroPeakIndex;
    U32 u32PeakZeroPeakCnt;  // 0..5
};

struct SLOPETESTVALUE {
    U8 u8MinimumSlope;
    U32 u32ValidUntilSample;  // in basic samples of 26 us
};

constexpr U32 S_DEPTH_MAX_CANDIDATES = 10;

// 2^(4 + i/17) and 2^32 * 10^(-9 (255 - i) / 255), both rounded, by sample level i.
extern const U32 PU32_ANTI_LOG_TABLE_AMP[256];
extern const U32 g_pu32AntiLogTable[256];
extern const SLOPETESTVALUE g_BottomSlopeTestValues[4];
extern const U16 u16StandardDepthRangesFeet[22];
extern const U16 u16StandardDepthRangesMetres[24];
extern const U16 u16StandardDepthRangesFathoms[20];

// Two-way time of the bottom echo in microseconds, 0 when there is none. The stop argument is not
// used. Reads "SSLD" (lower range, metres). Pings of a beam above 4 or without a sample period
// give 0 and leave all state alone.
U32 S_DEPTH_u32FindDepth(PING_DESCRIPTOR* pPing, U32 u32StartSearchMicroSeconds,
                         U32 u32StopSearchMicroSeconds);

// Inserts a copy into a list kept by descending ranking energy, ahead of equals; the last entry of a
// full list drops out, and nothing is inserted past u32SizeOfList.
void S_DEPTH_vAddCandidateToList(TARGETCANDIDATE* pSortedCandidates, U32* pu32CandidatesInList,
                                 const TARGETCANDIDATE* pCandidate, U32 u32SizeOfList);
void S_DEPTH_vSetEnergyCriteriaFlag(BOOLEAN bEngeryAboveThreshold);
void S_DEPTH_vSetIceMode(BOOLEAN bIceMode);
void S_DEPTH_vDecraseLockCount(const PING_DESCRIPTOR* pPing, BOOLEAN bGraceful);

// 2D bottom lock. Index of the selected candidate or 255; may rewrite the peaks of the candidates.
U8 S_DEPTH_u8DepthAlgorithmsWindowTest2018(TARGETCANDIDATE* pCandidates, const PING_DESCRIPTOR* pPing,
                                           U32 u32Candidates, BottomTracker2018* pbottomTrackerData);
U32 S_DEPTH_u32RefinePeakLocation(const TARGETCANDIDATE* pCandidates, const PING_DESCRIPTOR* pPing,
                                  U8 u8SelectedCandidateIndex);
// Candidate index, -1 for none.
S32 S_DEPTH_s32FindMultiReturnPattern(const TARGETCANDIDATE* pCandidates, U32 u32Candidates, S32 s32RefIndex,
                                      U32 u32LastPeakIndex);
// A peak index, or 1 while there is no depth yet.
U32 S_DEPTH_u32MedianFilt(U32 u32NewPeakIndex, BottomTracker2018* pbottomTrackerData);
U32 S_DEPTH_u32MedianFind(BottomTracker2018* pbottomTrackerData);

// Threshold curves over the gain-corrected samples pData; entries 0..n-1 of pu8Threshold.
void S_DEPTH_vMedianThresholdDepthDep2018b(const PING_DESCRIPTOR* pPing, U8* pu8Threshold, const U8* pData);
void S_DEPTH_vMedianThreshold(const PING_DESCRIPTOR* pPing, U8* pu8Threshold, const U8* pData);
void S_DEPTH_vMemCopyWithStep(U8* pu8Out, const U8* pu8In, S32 s32InLength, S32 s32OutLength, S32 s32Step);
// Reorders u8Array; k is 0-based and below u32Length.
U8 S_DEPTH_u8GetKthSmallest(U8* u8Array, U32 u32Length, U32 k);

// Automatic lower range in the unit of the depth (U_FEET, U_METRES, U_FATHOMS; 11 for others).
U16 S_DEPTH_u16SelectDepthRange(U16 u16DepthInAnyUnits, UNIT_TYPE uUnits);
// Minimum fish slope at that distance; *pu32NextSlopeChangeIndex gets the sample where it changes.
U8 S_DEPTH_u8GetMinimumSlopeValue(U32* pu32NextSlopeChangeIndex, U32 u32SamplesSinceTransmit,
                                  const SLOPETESTVALUE* pSlopeTable, U32 u32SamplePeriodMicroseconds);

// Back to the state of a fresh start (trackers, averages, history, flags).
void S_DEPTH_vResetState(void);
// The tracker of a beam 0..4, for the process task's reports and for tests.
BottomTracker2018* S_DEPTH_pGetBottomTracker(U8 beam);

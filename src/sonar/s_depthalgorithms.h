#pragma once
// Bottom lock of the imaging beams (2 to 4) and the second-return test. Depth points are peak
// indices when bUsePeak is set, start indices otherwise; depths are two-way times in microseconds.
// Reads g_u32SpeedOfSoundInWater; no lock (process task only).

#include "runtime/types.h"
#include "sonar/s_depth.h"

struct BOTTOMTRACKER {
    U8 u8LockedCounter;  // saturating; locked above 3
    U8 u8TallestLockedCounter;
    U32 u32DepthWindowSizeDividedBy2;
    U32 u32PrevTallestDepthMicroseconds;
    U32 u32LastLockedDepthMicroseconds;
    U32 u32LastLockTimeMs;
    U64 u64LockedEnergy;
    U64 u64TallestEnergy;
};

// Index of the candidate in the depth window, or 255.
U8 S_DEPTHALGORITHMS_u8WindowTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates,
                                  U32 u32SamplePeriodMicroseconds, BOTTOMTRACKER* pBottomTrackerInfo,
                                  BOOLEAN bUsePeak, U32 u32TimeStampMs, BOOLEAN bUseEnenergyAboveThreshold);
// Half width of the depth window in microseconds (saturates at the U32 range).
U32 S_DEPTHALGORITHMS_u32WindowSize(U32 u32PrevDepthMicroSecs, U32 u32TimeSinceLockMs);
// Index of the candidate whose second return is a strong echo, or 255; sets the locked depth.
U8 S_DEPTHALGORITHMS_u8SecondReturnTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates,
                                        U32 u32SamplePeriodMicroseconds, BOTTOMTRACKER* pBottomTrackerInfo,
                                        BOOLEAN bUseModifiedSecondReturnTest, BOOLEAN bUsePeak);

// The imaging tracker of a beam 0..4.
BOTTOMTRACKER* S_DEPTHALGORITHMS_pGetBottomTracker(U8 beam);

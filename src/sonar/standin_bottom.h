#pragma once
// The ping descriptor and the speed of sound, as the ping and process tasks will hand them to the
// signal processing. Stand-in until those tasks exist; the layout is the descriptor's own.

#include "runtime/types.h"

typedef U8 BEAM;

// Largest sample count of a ping; both sample buffers of a descriptor have this size.
constexpr U32 PING_MAX_SAMPLES = 89000;

struct FISH_CRITERIA {
    U8 u8MinPeakAmplitude;
    U8 u8MaxPeakAmplitude;
    BOOLEAN bRemovedFish;
    U32 u32MinElongationUs;
    U32 u32MaxElongationUs;
    U32 u32ElongationUs;
};

struct FISH_TARGET {
    U32 u32DepthInSamples;
    U8 u8Size;
    U8 u8Peak;
    BEAM beam;
    BOOLEAN bIgnoreThisFish;
    BOOLEAN bPescalPlusThisFish;
    FISH_CRITERIA criteria;
    FISH_TARGET* pPreviousInstance;
};

struct FISH_TARGET_LIST {
    U8 u8NumberOfTargets;
    BOOLEAN bSimulatedFishList;
    FISH_TARGET target[6];
};

struct SONAR_PING_LOCATION {
    BOOLEAN bPositionValid;
    S32 s32LongitudeMM;
    S32 s32LatitudeMM;
};

struct PING_DESCRIPTOR {
    BEAM Beam;  // 0..4, 255 none
    U8 u8AdcChannel;
    U8 u8TransmitCycles;
    U8 u8TransmitPower;
    U32 u32NumberOfSamples;  // at most PING_MAX_SAMPLES
    U8* pu8RawSonarData;     // PING_MAX_SAMPLES bytes
    U8* pu8TvgdData;         // PING_MAX_SAMPLES bytes
    BOOLEAN bSimulated;
    U32 u32SamplePeriodMicroSeconds;
    U16 u16MilliSecondsBetweenPings;
    U16 u16MilliSecondsBeforeNextPing;
    FISH_TARGET_LIST SimulatedFishList;
    SONAR_PING_LOCATION Location;
    float fDepthMetres;
    float fDepthOffsetFeet;
    U8 u8NoiseLevel;
    U8 u8PeakNoiseLevel;
    U8 u8Transducer;
    U32 u32TransmitFrequencyHertz;
    U32 u32TimeStampMilliSeconds;
    U8 u8BandwidthControl;
    U32 u32PingIndex;
    BOOLEAN bReversePing;
    U32 u32PPIPositionInfo;
};

// Metres per second, owned by the process task (1463 at start). One word: readers in other tasks
// see the old or the new value.
extern U32 g_u32SpeedOfSoundInWater;

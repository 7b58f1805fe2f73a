#pragma once
// One ping as it travels from the ping task through the process task, and the messages that carry
// it. Ownership passes with the pointer: a descriptor is free in queue Q_PING, held by whoever is
// filling it, or held by the process task until it puts it back.

#include "runtime/message.h"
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

constexpr U32 PING_DESCRIPTOR_COUNT = 12;

// CMD_ID_SONAR_PROCESS_PING
struct PING_MESSAGE {
    GENERIC_MESSAGE Header;
    PING_DESCRIPTOR* pReturnDescriptor;
};

// CMD_ID_SONAR_PROCESS_TRIPLE_PING
struct TRIPLE_PING_MESSAGE {
    GENERIC_MESSAGE Header;
    PING_DESCRIPTOR* apReturnDescriptor[3];
    BOOLEAN bBlankPing;
};

// CMD_ID_BLANK_SCROLL_PING: the history scrolls one empty column for Beam.
struct MSG_BLANK_SCROLL_PING {
    GENERIC_MESSAGE header;
    BEAM Beam;
    U32 u32TransmitFrequencyHertz;  // not filled by the sender
};

// CMD_ID_NEW_PLAYBACK_STATE
struct MSG_NEW_PLAYBACK_STATE {
    GENERIC_MESSAGE header;
    U32 u32NewPlaybackState;
};

#pragma once
// State and steps of the process task shared between its files. Everything here belongs to the
// process task's thread unless a comment says otherwise.

#include "runtime/h_database.h"
#include "sonar/s_pescal.h"
#include "sonar/t_n_process.h"

struct PROCESS_CHIRP_INFO {
    BOOLEAN bSourceChirpOn;
    U32 u32ChirpType;
};

// Copies of the settings the task follows, and its own flags.
struct PROCESS_STATE {
    BOOLEAN s_bSonarEnabled;
    U32 s_u32SystemState;
    BOOLEAN s_bRecordSonarActive;
    BOOLEAN s_bPrepareForPlayback;
    U32 s_u32PlaybackMode;
    BOOLEAN s_bReverseScroll;
    U32 s_u32RefillAccumulatorBeams;
    BOOLEAN s_bJiggingModeOn;
    BOOLEAN s_bHFBeamProcessed;
    U32 s_u32SupportedBeams;
    FOURCHARID s_fcidWKFreq;
    BEAM s_BeamSelected;
    U32 s_CurrentView;
    U32 s_u32DigitalDepthSource;
    BOOLEAN s_bTerrainMode;
    U32 s_u32SonarLocalElementSelect;
    BOOLEAN s_bSelectTvgView;
    S32 s_s32SelectImagingTvgView;
    BOOLEAN s_bExpAverageSelect;
    U32 s_u32ExpAverageFactor;
    U32 s_u32ThresholdCntForExpAvg[PROCESS_BEAMS];
    WATER_TYPE db_u32WaterType;
    U32 db_u32FishSensitivity;
    U8 u8PescalCutOffThreshold83kHz;
    U8 u8PescalCutOffThreshold50kHz;
    U8 u8PescalCutOffThreshold200kHz;
    U8 u8PescalCutOffThreshold455kHz;
    float db_fDepthAlarm;
    float s_fLowerDepth;
    float s_fCurrentDepth;
    S32 s_s32BTGain;
    PROCESS_CHIRP_INFO s_ChirpInfo;
    U32 s_u32Selected2DTransducer;
    U32 s_u32NoiseFilterMenu;
    U32 s_u32NoiseFilterValue;
    BOOLEAN s_bIceModeOn;
    BOOLEAN bMinFilter;
};
extern PROCESS_STATE g_sProcess;

// Work buffers of one ping.
extern U8 s_u8TemporaryStore[PING_MAX_SAMPLES];
extern U8 s_u8ExpAveragedData[PING_MAX_SAMPLES];
extern U8 s_u8TmpTvgData[PING_MAX_SAMPLES];

// Sample index of a depth at a sample period: ((unsigned)(m * 2e6 / c) + period / 2) / period.
U32 T_N_PROCESS_u32MetresToSamples(float fMetres, U32 u32PeriodMicroSeconds);

// Settings (registration and change notices).
void T_N_PROCESS_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
void vHandleNewData(MESSAGE_NEW_DATA* pMsg);

// Filter and noise cutoff.
void vFilterSonarData(PING_DESCRIPTOR* pReturn, U32* pu32NoiseCutoff);
void T_N_PROCESS_vResetFilterState(void);

// Accumulators.
void vInitializeAccumulators(void);
void vPlaceInAccumulator(BEAM beam, const PING_DESCRIPTOR* pReturn, const FISH_TARGET_LIST* pFishTargetList);
void vOverwriteAccumulator(BEAM beam, const PING_DESCRIPTOR* pReturn);
// The caller holds the beam's mutex.
void vClearAccumulator(BEAM beam, BOOLEAN bClearAll);
RETURN_ACCUMULATOR* T_N_PROCESS_pAccumulator(BEAM beam);

// Best depth.
extern BEAM_DEPTH_HISTORY BeamDepthHistory;
void T_N_PROCESS_vInitDepthChoice(void);
// Makes the counters and the settings of the choice visible to the view task's variant.
void T_N_PROCESS_vPublishDepthChoice(void);

// Water column.
BOOLEAN bWaterColBoost(PING_DESCRIPTOR* pReturn, U8* pu8TvgdData, S32 s32Level);
U32 u32RefineDepthEstimate2(const U8* pDataByte, U32 nBytesinLine, U32 u32WCTopOfBottom);

// Column cadence.
BOOLEAN bCheckAddColumns(BEAM Beam, U8 u8TransmitCycles);
void vAddNewColumns(BEAM Beam, U8 u8Transducer);
void vDuplicatePingSequence(BEAM Beam, S32 iNewColumns, U8 u8Transducer);
void T_N_PROCESS_vInitColumns(void);

// Ping rate of the 200 kHz beam ("CSPT").
void vUpdatePingRateMeasure(U32 u32NowMs);
void T_N_PROCESS_vResetPingRate(void);

// The steps of a ping, for tests that drive the cycle without the task.
void T_N_PROCESS_vProcessPing(PING_DESCRIPTOR* pReturn);
void T_N_PROCESS_vBlankColumn(BEAM Beam);
void T_N_PROCESS_vSetPlaybackMode(U32 u32Mode);
// Task start-up up to (not including) the wait for the history.
void T_N_PROCESS_vStart(void);

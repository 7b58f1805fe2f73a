#pragma once
// State the ping task's files share. Plain members belong to the ping task alone; the atomics are
// also read by other tasks (the history task asks for chirp limits and whether a beam is used, the
// playback reader for the playback mode and the seek request).

#include <atomic>
#include <initializer_list>

#include "runtime/ping_descriptor.h"
#include "runtime/types.h"
#include "sonar/s_coproc.h"
#include "sonar/t_n_ping.h"

namespace t_n_ping {

// A key from its four characters at run time.
inline FOURCHARID fcidOf(const char* s) {
    return MAKE_FOURCHARID(s[0], s[1], s[2], s[3]);
}

// Every path's next change check rebuilds its frame.
void vMarkTransducerChanged(void);

// The task's copies of the keys it follows.
struct PING_COPIES {
    BOOLEAN bSystemPinging;
    BOOLEAN bSimulateCoprocessor;
    BOOLEAN bBurnInMode;
    BOOLEAN bInStandByMode;    // "CSBM"
    BOOLEAN bSonarEnabled;     // "SSEN"
    BOOLEAN bICEModeChanged;   // "CSIC"
    BOOLEAN bRecordingActive;  // "CSRE"
    U32 u32MaxPingsPerSecond;  // "SRPS"
    U64 u64TimeStampOfLastPingMs;
    BOOLEAN bReverseScroll;
    BOOLEAN bSuperUser;       // "SMSU"
    U32 u32TxCycles;          // "SSTC", 0 automatic
    U32 u32TxPower;           // "SSTP", TXPOWER_AUTO automatic
    float fMaxDepth;          // "SSMD" metres, 0 automatic
    U32 u32DepthUnits;        // "SUDP"
    BOOLEAN bJigging;         // "SJIG"
    BOOLEAN bTvgView;         // "STVG"
    S32 s32ImagingGainView;   // "SISF"
    U32 u32HighFreqWKMode;    // "SZWK"
    U32 u32LFDelay;           // "SLFD"
    U32 u32VKOrientation;     // "SVKO"
    BOOLEAN bVKBackground;    // "SVKA"
    U32 u32WaterType;         // "SSWA"
    BOOLEAN bLowerDepthAuto;  // "SSLD"
    U32 u32NoiseFilterMenu;   // "SSNF"
    U32 u32NoiseFilter;       // derived from "SSNF"
    U32 u32SecondTransducer;  // "SSMS"
    U32 u32Zavn360Mode;       // "SSPM"
};
extern PING_COPIES s_copies;

extern ChirpInfo s_ChirpSettings;

extern std::atomic<U32> s_u32PlaybackMode;  // "CPSP"
extern std::atomic<BOOLEAN> s_bNeedSeekPing;
extern std::atomic<U32> s_db_TransducerSelect;       // "SSTS"
extern std::atomic<BOOLEAN> s_bIceMode;              // "SICE", read at registration
extern std::atomic<U32> s_u32InterferenceRejection;  // "SICR"
extern std::atomic<U32> s_u32ConeAngle;              // "SICA"
extern std::atomic<BOOLEAN> s_bChirpOnShared;        // copy of s_ChirpSettings.bLocalChirpOn
extern std::atomic<U32> s_u32ChirpTypeShared;        // copy of s_ChirpSettings.u32ChirpType
extern std::atomic<BOOLEAN> s_bSingleChannelPing;

// Noise-filter value of a "SSNF" menu value: 0, 25 or 75 give 2; 50 or 100 give 1; others 0.
U32 u32NoiseFilterFromMenu(U32 u32Menu);
// "CSF2" by the cone-angle rule (210, 170 or 200 kHz).
U32 u32HighFrequencyForConeAngle(void);
// Chirp types that ping both 2D beams as one wide band.
BOOLEAN bWideChirpType(U32 u32Type);
BOOLEAN bIsOneOf(U32 v, std::initializer_list<U32> set);

// Samples for a range at the 26 us sample period: ((metres × 2,000,000 / c) + 13) / 26, limited to
// what a descriptor holds.
U32 u32SamplesForRange(float fMetres);

// Ping list access for the ping paths; the callers hold mutex 29 for a consistent look.
U8 u8PingListSize(void);
BOOLEAN bBeamInPingList(BEAM beam);
// Step 2 of every cycle: advances the current index; returns the list size seen and, seen under
// the same hold of mutex 29, its beams in *pu32Beams (bit b for beam b). A cycle builds its frame
// from this one look, so the frame always matches the list its change check compares.
U8 u8AdvancePingIndex(U32* pu32Beams);
// Whether beam is among the beams of u8AdvancePingIndex.
inline BOOLEAN bBeamInList(U32 u32Beams, BEAM beam) {
    return beam < 32 && ((u32Beams >> beam) & 1) ? TRUE : FALSE;
}

// Starts the listen factors, the lost-bottom search and the invalid-depth count afresh.
void vResetDepthSearch(void);

// Which ping path runs a cycle.
enum PING_PATH { PATH_2D = 0, PATH_SIDE = 1, PATH_DOWN = 2, PATH_ZAVN = 3, PATH_COUNT = 4 };
void vPerformPing(PING_PATH ePath);

enum REPLY_RESULT { REPLY_FAILED = 0, REPLY_DROPPED = 1, REPLY_PING = 2 };
// Takes a coprocessor reply of s32Received bytes apart into the descriptor, as the path does:
// REPLY_FAILED when it is too short to carry an echo, REPLY_DROPPED for a bad channel (beam 255)
// or, on the imaging paths, a transmit failure, REPLY_PING when the descriptor is ready to mail.
// The descriptor's buffers must hold PING_MAX_SAMPLES bytes.
REPLY_RESULT eTakeReply(PING_PATH ePath, const U8* pu8Reply, S32 s32Received, PING_DESCRIPTOR* pPing);

// Counters for tests and the log; only the ping task writes them.
struct PING_STATS {
    std::atomic<U32> u32Cycles;       // wake-ups on the pool's semaphore
    std::atomic<U32> u32FramesBuilt;  // transmit sets built (sent or simulated)
    std::atomic<U32> u32FramesSent;   // transmit sets written to the coprocessor
    std::atomic<U32> u32RepliesRead;  // replies read and taken apart
};
extern PING_STATS s_stats;

// Test hook: called on the ping task with every transmit set written to the coprocessor and the
// number of replies read before it. None: nothing is called.
typedef void (*PFN_FRAME_OBSERVER)(const MULTI_TX* pFrame, U32 u32RepliesRead);
extern std::atomic<PFN_FRAME_OBSERVER> s_pfnFrameObserver;

// Benchmark hook: reads one reply into the exchange buffer in place of the coprocessor driver and
// returns its length. None: the driver.
typedef S32 (*PFN_RECEIVE)(U8* pu8Buffer, U32 u32Size);
extern std::atomic<PFN_RECEIVE> s_pfnReceive;

}  // namespace t_n_ping

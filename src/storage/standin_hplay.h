#pragma once
// Stand-in until the card task's playback reader is built: it plays a recording that a test (or a
// PC run) hands it as a list of entries, forwards in the forward modes and backwards in the
// reverse modes and end fill, one entry per call.

#include "runtime/types.h"
#include "sonar/s_ping_descriptor.h"

// One entry of a recording: what a read answers and, for a ping (1), what the descriptor gets.
struct STANDIN_RECORDED_PING {
    U32 u32Result;  // 0 nothing now, 1 a ping, 2 the beam's data ended, 238 a blank ping
    BEAM Beam;
    U32 u32DelayMs;
    const U8* pu8Samples;  // u32Samples bytes, or none
    U32 u32Samples;
    U32 u32TimeStampMs;
    U32 u32PingIndex;
    float fDepthMetres;
};

// Reads the entry at the playback position into the descriptor (samples at most PING_MAX_SAMPLES
// bytes into both buffers) and moves on: forwards in modes 7 to 10, backwards in modes 2 to 5 and
// 12, not at all in the others. Past either end: 0, no delay. A pending seek is counted and the
// flag cleared. Returns the entry's result.
U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, U32* pu32DelayMs, U32 u32PlaybackMode,
                             BOOLEAN* pbNeedSeek);

// For tests: the recording (copied, samples too) with the position at the entry given; reads done.
void T_MMC_vStandinSetRecording(const STANDIN_RECORDED_PING* pPings, U32 u32Count, U32 u32Position);
U32 T_MMC_u32StandinReads(void);
U32 T_MMC_u32StandinReaderSeeks(void);

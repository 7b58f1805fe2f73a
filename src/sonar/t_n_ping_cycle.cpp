// One ping cycle of each path: take a descriptor, work out depths and bands, rebuild and send the
// transmit set when an input changed (only at a set boundary), read one reply, hand the
// descriptor on. Every path keeps its own previous inputs, so a change of path always rebuilds.

#include <string.h>
#include <unistd.h>

#include <cmath>

#include "history/t_n_history.h"
#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_demultiplex.h"
#include "sonar/s_ping_pool.h"
#include "sonar/s_synthsim.h"
#include "sonar/s_txcycles.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/u_ping.h"

namespace t_n_ping {
PING_STATS s_stats;
std::atomic<PFN_FRAME_OBSERVER> s_pfnFrameObserver{nullptr};
// When set, this function delivers the replies in place of the coprocessor transfer.
std::atomic<PFN_RECEIVE> s_pfnReceive{nullptr};
}  // namespace t_n_ping

using namespace t_n_ping;

namespace {

constexpr U32 kNoiseBytes = 50;
constexpr U32 kFailureSleepMs = 40;
constexpr U32 kEmptyListSleepMs = 100;
constexpr U32 kStandbySleepMs = 100;
// In metres; limits how long the high 2D beam listens, however deep the range.
constexpr float kHighBeamMaxListen = 350.0f;

// Everything that shapes a transmit set; a path compares the members it uses.
struct FRAME_INPUTS {
    U32 u32BeamSelected;
    U32 u32TxPower;
    U32 u32TxCycles;
    // In metres; the first sets cycles and power, the second how many samples are taken.
    float fDepthToPing;
    float fDepthToListen;
    U8 au8Bandwidth[5];  // by beam
    BOOLEAN bSimulate;
    S32 s32View;
    BOOLEAN bBurnIn;
    U32 u32HighFreq;
    U32 u32LowFreq;
    U32 u32Transducer;
    U32 u32PingListSize;
    U32 u32PingListBeams;
    U32 u32LowerRangeFeet;
    BOOLEAN bChirpOn;
    U32 au32Chirp[7];
    BOOLEAN bBadPing;
    U32 u32NoiseFilter;
    U32 u32SideFreq;
    U32 u32DownFreq;
    float fSideRange;
    BOOLEAN bSideChirpOn;
    BOOLEAN bDownChirpOn;
    U32 au32SideBand[8];
    U32 au32DownBand[8];
    U32 u32HighFreqWKMode;
    BOOLEAN bVKBackground;
    U32 u32DownCycles;
    U32 au32Chirp455[2];
    BOOLEAN bLowBeamTurn;  // combined path: this set carries the low 2D beam instead of the high
};

// What a path remembers between cycles. It starts zeroed, which stands for no set built and a set
// boundary.
struct PATH_STATE {
    // The inputs of the last set built, not of the last cycle, so small drifts add up until they
    // pass a tolerance.
    FRAME_INPUTS prev;
    // The number of sequences in the last set, hence the number of replies it brings.
    S8 s8BeamSequenceSave;
    // Replies of the current set still to come after this one; 0 is the set boundary, the only
    // point where a new set may be built.
    S8 s8BeamSequenceCountDown;
    BOOLEAN bTxFail;
    U8 au8NoiseData[kNoiseBytes];
    BOOLEAN bClearModePingStateDeep;
};

PATH_STATE s_paths[PATH_COUNT];
// Set when an echo carries a channel that fits no beam. The change checks of all paths but the
// down path compare it, so a bad echo leads to a rebuild at the next boundary.
BOOLEAN s_bBadPing = FALSE;
// The transducer of the last frame built by any path.
U32 s_u32FrameTransducer = 0;
// Shared by all paths. It stays filled after the build, because scenarioPing reads the sequences
// back from it.
MULTI_TX s_frame;

// The difference must exceed the tolerance. A NaN on either side compares as unchanged.
BOOLEAN differs(float a, float b, float tolerance) {
    return std::fabs(a - b) > tolerance;
}

// Which inputs each path's change check compares.
BOOLEAN inputsChanged(PING_PATH ePath, const FRAME_INPUTS& n, const FRAME_INPUTS& p, BOOLEAN bTxFail) {
    const BOOLEAN bIce = s_bIceMode;
    BOOLEAN c = n.u32BeamSelected != p.u32BeamSelected || n.u32TxPower != p.u32TxPower ||
                n.u32TxCycles != p.u32TxCycles || n.bSimulate != p.bSimulate || n.s32View != p.s32View ||
                n.bBurnIn != p.bBurnIn || n.u32HighFreq != p.u32HighFreq || n.u32LowFreq != p.u32LowFreq ||
                n.u32Transducer != p.u32Transducer || n.u32PingListSize != p.u32PingListSize ||
                n.u32PingListBeams != p.u32PingListBeams || n.u32LowerRangeFeet != p.u32LowerRangeFeet ||
                n.bChirpOn != p.bChirpOn ||
                (n.bChirpOn && memcmp(n.au32Chirp, p.au32Chirp, sizeof n.au32Chirp) != 0) || bTxFail ||
                n.u32NoiseFilter != p.u32NoiseFilter;
    c = c || n.au8Bandwidth[0] != p.au8Bandwidth[0] || n.au8Bandwidth[1] != p.au8Bandwidth[1];
    switch (ePath) {
        case PATH_2D:
            // With a tolerance of 0.05 m, a last built depth of 10.00 m holds at 10.03 and gives
            // way at 10.06. The listening depth is compared in ice mode only, and more coarsely.
            return c || differs(n.fDepthToPing, p.fDepthToPing, 0.05f) ||
                   (bIce && differs(n.fDepthToListen, p.fDepthToListen, 0.5f)) || n.bBadPing != p.bBadPing;
        case PATH_SIDE:
            return c || differs(n.fDepthToPing, p.fDepthToPing, 0.05f) || n.bBadPing != p.bBadPing ||
                   n.au8Bandwidth[3] != p.au8Bandwidth[3] || n.u32SideFreq != p.u32SideFreq ||
                   differs(n.fSideRange, p.fSideRange, 0.05f) || n.bSideChirpOn != p.bSideChirpOn ||
                   memcmp(n.au32SideBand, p.au32SideBand, sizeof n.au32SideBand) != 0;
        case PATH_DOWN:
            // The down path compares its depths exactly, so the smallest change leads to a
            // rebuild. The band comparison starts at index 2 to leave out the 262 kHz pair, which
            // bandOf does not use on this path.
            return c || n.fDepthToPing != p.fDepthToPing || n.au8Bandwidth[2] != p.au8Bandwidth[2] ||
                   n.au8Bandwidth[4] != p.au8Bandwidth[4] || n.u32DownCycles != p.u32DownCycles ||
                   n.u32DownFreq != p.u32DownFreq || n.fSideRange != p.fSideRange ||
                   n.bDownChirpOn != p.bDownChirpOn ||
                   memcmp(&n.au32DownBand[2], &p.au32DownBand[2], 6 * sizeof(U32)) != 0 ||
                   memcmp(n.au32Chirp455, p.au32Chirp455, sizeof n.au32Chirp455) != 0;
        default:
            return c || differs(n.fDepthToPing, p.fDepthToPing, 0.05f) || n.bBadPing != p.bBadPing ||
                   n.au8Bandwidth[3] != p.au8Bandwidth[3] || n.u32SideFreq != p.u32SideFreq ||
                   n.u32DownFreq != p.u32DownFreq || differs(n.fSideRange, p.fSideRange, 0.05f) ||
                   n.u32HighFreqWKMode != p.u32HighFreqWKMode || n.bSideChirpOn != p.bSideChirpOn ||
                   n.bDownChirpOn != p.bDownChirpOn ||
                   memcmp(n.au32SideBand, p.au32SideBand, sizeof n.au32SideBand) != 0 ||
                   memcmp(n.au32DownBand, p.au32DownBand, sizeof n.au32DownBand) != 0 ||
                   n.bVKBackground != p.bVKBackground || n.bLowBeamTurn != p.bLowBeamTurn;
    }
}

// The fallback covers a failed fetch; a stored 0 is returned as 0.
U32 readU32(FOURCHARID key, U32 fallback) {
    U32 v = fallback;
    return H_DATABASE_bFetchU32(key, &v) ? v : fallback;
}

float readFloat(FOURCHARID key, float fallback) {
    float v = fallback;
    return H_DATABASE_bFetchFloat(key, &v) ? v : fallback;
}

// The frequency in kHz of the key that a selection key ("SVKF", "SWKF") names.
U32 selectedFrequency(FOURCHARID selection) {
    // Looks up twice: the selection key holds the name of another key, and that one holds the
    // frequency. When both are missing the result is 462.
    const FOURCHARID key = readU32(selection, FCC("SSF4"));
    return readU32(key, 462);
}

// Frequencies are matched exactly, and whatever has no branch of its own takes the 455 kHz band,
// including 262 when it is not allowed. With chirp off, start and end are both the plain
// frequency, so 812 gives 812 to 812.
void bandOf(const ImagingInfo& info, U32 u32Freq, BOOLEAN b262Allowed, U32* pStart, U32* pEnd) {
    if (!info.bLocalChirpOn) {
        *pStart = *pEnd = u32Freq;
    } else if (u32Freq == 812) {
        *pStart = info.u32Imaging800kHzLowLimit;
        *pEnd = info.u32Imaging800kHzUpperLimit;
    } else if (u32Freq == 262 && b262Allowed) {
        *pStart = info.u32Imaging262kHzLowLimit;
        *pEnd = info.u32Imaging262kHzUpperLimit;
    } else if (u32Freq == 1210) {
        *pStart = info.u32Imaging1200kHzLowLimit;
        *pEnd = info.u32Imaging1200kHzUpperLimit;
    } else {
        *pStart = info.u32Imaging455kHzLowLimit;
        *pEnd = info.u32Imaging455kHzUpperLimit;
    }
}

// Flattens the limits into lower and upper pairs in the order 262, 455, 800 and 1200 kHz;
// inputsChanged depends on this order when it skips the first pair.
void copyBand(const ImagingInfo& info, U32* pOut) {
    const U32 v[8] = {info.u32Imaging262kHzLowLimit,  info.u32Imaging262kHzUpperLimit,
                      info.u32Imaging455kHzLowLimit,  info.u32Imaging455kHzUpperLimit,
                      info.u32Imaging800kHzLowLimit,  info.u32Imaging800kHzUpperLimit,
                      info.u32Imaging1200kHzLowLimit, info.u32Imaging1200kHzUpperLimit};
    memcpy(pOut, v, sizeof v);
}

// Burn-in comes before the manual setting, and only an automatic setting lets the depth and ice
// mode choose.
TXPOWER depthPower(float fDepthToPing) {
    if (s_copies.bBurnInMode) return TXPOWER_MED;
    if (s_copies.u32TxPower != TXPOWER_AUTO) return (TXPOWER)s_copies.u32TxPower;
    return H_XMITPOWER_eSelectTransmitPower(fDepthToPing, s_bIceMode);
}

// Unlike depthPower, the automatic setting gives high power at any depth.
TXPOWER imagingPower() {
    if (s_copies.bBurnInMode) return TXPOWER_MED;
    return s_copies.u32TxPower != TXPOWER_AUTO ? (TXPOWER)s_copies.u32TxPower : TXPOWER_HI;
}

// Burn-in cuts the cycles to a third, rounded down: 30 becomes 10, while 1 and 2 stay so that the
// pulse does not vanish. The result is capped at 255 to fit the byte.
U8 burnInCycles(U32 u32Cycles) {
    if (s_copies.bBurnInMode && u32Cycles > 2) u32Cycles /= 3;
    return u32Cycles > 255 ? 255 : (U8)u32Cycles;
}

// Sample counts travel as 16-bit values to the builder of 2D beams; a longer range is cut, not
// wrapped.
U32 samples16(U32 u32Samples) {
    return u32Samples > 0xFFFF ? 0xFFFF : u32Samples;
}

// Turns the echoed kHz into the nominal frequency in hertz. Up to transducer 18 the limits come
// from the transducer's own high band: with 180 to 220 kHz, an echo of 190 gives 200000, 455 gives
// 455000, 80 gives 83000 and 60 gives 50000. From 19 on the limits are fixed.
U32 frequencyFromEcho(U16 u16TxFreq, U32 t) {
    if (t < 19) {
        if (u16TxFreq > T_N_PING_u32GetChirpHighFreqUpperLimit()) return u16TxFreq * 1000u;
        if (u16TxFreq >= T_N_PING_u32GetChirpHighFreqLowerLimit()) return 200000;
        return u16TxFreq > 74 ? 83000 : 50000;
    }
    if (u16TxFreq > 250) return u16TxFreq * 1000u;
    if (u16TxFreq > 129) return 200000;
    return u16TxFreq > 74 ? 83000 : 50000;
}

// Beam of a 2D echo on channel 0.
BEAM twoDBeam(U16 u16TxFreq, U32 t) {
    // Tells the beams apart by frequency, since both 2D beams answer on channel 0. Transducer 20
    // has only the low beam there.
    if (t < 19) return u16TxFreq >= T_N_PING_u32GetChirpHighFreqLowerLimit() ? 1 : 0;
    if (t == 20) return 0;
    return u16TxFreq > 129 ? 1 : 0;
}

// The down path's own echo conversion. The channel gives the beam, and which imaging beam a
// channel means depends on the transducer: channel 2 is beam 3 for those with side beams and beam
// 4 for the others.
void convertDownEcho(const TX_SEQUENCE* pSeq, PING_DESCRIPTOR* pPing) {
    const U32 t = s_db_TransducerSelect;
    const U8 ch = pSeq->TxPulse.u8ChannelId;
    const U16 f = pSeq->TxPulse.u16TxFreq;
    s_bBadPing = FALSE;
    BEAM beam = 255;
    BOOLEAN bLowByteCycles = FALSE;
    if (bIsOneOf(t, {17, 18, 33})) {
        bLowByteCycles = TRUE;
        if (ch == 0)
            beam = twoDBeam(f, t);
        else if (ch == 2 || ch == 3)
            beam = 4;
        else
            s_bBadPing = TRUE;
    } else {
        const BOOLEAN bSides = bIsOneOf(t, {26, 28, 30, 31, 33, 35, 36, 37});
        if (ch == 0)
            beam = (t < 19 ? f <= T_N_PING_u32GetChirpHighFreqUpperLimit() : f <= 250) ? 1 : 0;
        else if (ch == 1)
            beam = bSides ? 2 : 0;
        else if (ch == 2)
            beam = bSides ? 3 : 4;
        else if (ch == 3)
            beam = 4;
        else if (ch != 255)
            s_bBadPing = TRUE;
    }
    pPing->Beam = beam;
    // Leaves the other fields as they were; callers must check for beam 255 before using them.
    // Channel 255 ends here too, without being marked as a bad ping.
    if (beam == 255) return;
    if (t >= 19) {
        pPing->u32TransmitFrequencyHertz = frequencyFromEcho(f, t);
    } else if (f > T_N_PING_u32GetChirpHighFreqUpperLimit()) {
        // For transducer 15 an echo above its high band and up to 490 kHz is reported as 462000,
        // whatever the exact chirp frequency was.
        pPing->u32TransmitFrequencyHertz = (t == 15 && f <= 490) ? 462000 : f * 1000u;
    } else if (f >= T_N_PING_u32GetChirpHighFreqLowerLimit()) {
        pPing->u32TransmitFrequencyHertz = 200000;
    } else if (f > 75 || (f == 75 && bIsOneOf(t, {1, 9, 10, 17, 20, 24, 26}))) {
        // Exactly 75 kHz is the lowest medium-band limit of these transducers, so for them it
        // counts as 83 kHz; for the others it counts as 50 kHz.
        pPing->u32TransmitFrequencyHertz = 83000;
    } else {
        pPing->u32TransmitFrequencyHertz = 50000;
    }
    pPing->u32SamplePeriodMicroSeconds = 26;
    pPing->u32NumberOfSamples = pSeq->u32Samples < PING_MAX_SAMPLES ? pSeq->u32Samples : PING_MAX_SAMPLES;
    const U16 cycles = pSeq->TxPulse.u16TxCycles;
    // For transducers 17, 18 and 33 only the low byte of the cycles is kept, for the rest the
    // value is capped: 300 becomes 44 or 255.
    pPing->u8TransmitCycles = bLowByteCycles ? (U8)cycles : (cycles > 255 ? 255 : (U8)cycles);
    pPing->u8TransmitPower = 1;
    pPing->u8Transducer = (U8)t;
}

// Exchanges left and right when the orientation setting is 1; beams other than 2 and 3 pass
// unchanged.
void swapSides(PING_DESCRIPTOR* pPing) {
    if (s_copies.u32VKOrientation != 1) return;
    if (pPing->Beam == 2)
        pPing->Beam = 3;
    else if (pPing->Beam == 3)
        pPing->Beam = 2;
}

// Paces simulated pings by the time their samples span: 2000 samples of 26 microseconds make
// 52000, so the task sleeps 52 ms. Less than one millisecond is not slept at all.
void sleepForPing(const PING_DESCRIPTOR* pPing) {
    const U64 us = (U64)pPing->u32SamplePeriodMicroSeconds * pPing->u32NumberOfSamples;
    if (us >= 1000) L_CLOCK_Sleep((TICKS)(us / 1000));
}

// The returned descriptor wakes the loop straight away, so the pause keeps a lasting failure from
// taking up the processor.
void failed(PING_DESCRIPTOR* pPing) {
    S_PING_POOL_vReturn(pPing);
    L_CLOCK_Sleep(kFailureSleepMs);
}

// Without a demonstration recording the scenario generator plays instead: the descriptor becomes
// the reply of the set's sequence that is due this cycle, as the coprocessor would answer it, and
// the generator fills that beam. False when the set has no such sequence or beam.
BOOLEAN scenarioPing(PING_PATH ePath, const PATH_STATE& st, PING_DESCRIPTOR* pPing) {
    const S32 n = st.s8BeamSequenceSave;
    // Turns the countdown into a position in the set. With three sequences the countdown runs 2,
    // 1, 0 and the index 0, 1, 2. This relies on the countdown having been moved on before the
    // simulation is called.
    const S32 index = n - 1 - st.s8BeamSequenceCountDown;
    if (n <= 0 || n > 4 || index < 0 || index >= n) return FALSE;
    const TX_SEQUENCE& seq = s_frame.MultiSonar[index];
    if (ePath == PATH_DOWN)
        convertDownEcho(&seq, pPing);
    else
        vConvertSideScanTxSequenceToPingDescriptor(&seq, pPing);
    if (pPing->Beam > 4) return FALSE;
    fSynthesizeReturn(pPing);
    return TRUE;
}

// Fills the descriptor from the recording or, failing that, from the scenario, and sends it the
// way a live ping goes. Each way out either returns the descriptor to the pool or passes it on.
void simulate(PING_PATH ePath, PATH_STATE& st, PING_DESCRIPTOR* pPing) {
    // A failure flag left by an earlier live reply costs these two paths their ping until the next
    // build clears it.
    if ((ePath == PATH_SIDE || ePath == PATH_DOWN) && st.bTxFail) {
        S_PING_POOL_vReturn(pPing);
        return;
    }
    if (ePath == PATH_SIDE || ePath == PATH_DOWN) usleep((useconds_t)opt_sleeper);
    if (S_SYNTHSIM_fSynthesizeReturn(pPing)) {
        // The recording holds the beams as the transducer saw them.
        if (ePath == PATH_SIDE || ePath == PATH_ZAVN) swapSides(pPing);
    } else if (!scenarioPing(ePath, st, pPing)) {
        failed(pPing);
        return;
    }
    // The side path's sets ask for no down-looking samples, so a beam 4 that comes from the
    // recording is dropped.
    if (ePath == PATH_SIDE && pPing->Beam == 4) {
        S_PING_POOL_vReturn(pPing);
        return;
    }
    pPing->u8NoiseLevel = 0;
    pPing->u8PeakNoiseLevel = 0;
    X_pingDataDirector(NETWORK_SONAR_PROCESS, pPing);
    sleepForPing(pPing);
}

// Takes one reply apart into the descriptor: beam, frequency, counts, samples and noise.
REPLY_RESULT takeReply(PING_PATH ePath, PATH_STATE& st, const U8* pu8Reply, S32 s32Received,
                       PING_DESCRIPTOR* pPing) {
    TX_SEQUENCE echo;
    const U8* pData = nullptr;
    // The length is tested first, as the cast to unsigned would turn a negative error code into a
    // huge size.
    if (s32Received < 1 || !S_DEMULTIPLEX_bExtractTxSequence(pu8Reply, (U32)s32Received, &echo, &pData))
        return REPLY_FAILED;
    s_stats.u32RepliesRead++;
    if (ePath == PATH_DOWN)
        convertDownEcho(&echo, pPing);
    else
        vConvertSideScanTxSequenceToPingDescriptor(&echo, pPing);
    st.bTxFail = echo.bTxFail ? TRUE : FALSE;
    // The flag is stored before this check, so a dropped reply still forces a rebuild at the next
    // set boundary. The 2D path keeps the ping in spite of a failed transmission; the others drop
    // it.
    if (pPing->Beam == 255 || (ePath != PATH_2D && st.bTxFail)) return REPLY_DROPPED;
    const U32 u32DataBytes = (U32)s32Received - RX_BLOCK_DATA_OFFSET;
    const U16 u16Noise = echo.u16NoiseSamples;
    // Reads the reply twice: first the noise, capped at the 50 bytes the buffer holds, then the
    // sonar samples, with the full noise count from the echo.
    S_DEMULTIPLEX_vGetExtractRxData(pData, u32DataBytes, 0,
                                    (U16)(u16Noise < kNoiseBytes ? u16Noise : kNoiseBytes), 0,
                                    st.au8NoiseData, nullptr);
    S_DEMULTIPLEX_vGetExtractRxData(pData, u32DataBytes, 0, u16Noise, pPing->u32NumberOfSamples, nullptr,
                                    pPing->pu8RawSonarData);
    // In ice mode the 2D path reports a fixed noise level instead of a measured one.
    if (ePath == PATH_2D && s_bIceMode) {
        pPing->u8NoiseLevel = 20;
        pPing->u8PeakNoiseLevel = 20;
    } else {
        U32 u32Sum = 0;
        U8 u8Peak = 0;
        for (U8 b : st.au8NoiseData) {
            u32Sum += b;
            if (b > u8Peak) u8Peak = b;
        }
        pPing->u8PeakNoiseLevel = u8Peak;
        // The mean is rounded down: a sum of 1049 over 50 bytes gives 20.
        pPing->u8NoiseLevel = (U8)(u32Sum / kNoiseBytes);
    }
    return REPLY_PING;
}

// Reads one reply of the current set and settles what becomes of the descriptor. With an empty
// ping list, no set or no buffer it fails before touching the coprocessor.
void receive(PING_PATH ePath, PATH_STATE& st, PING_DESCRIPTOR* pPing, U8 u8ListSize) {
    if (!gpu8NonCachedDataBlock) H_COPROC_vInitialize();
    U8* pu8Buffer = gpu8NonCachedDataBlock;
    if (u8ListSize == 0 || st.s8BeamSequenceSave <= 0 || !pu8Buffer) {
        failed(pPing);
        return;
    }
    const PFN_RECEIVE pfnReceive = s_pfnReceive;
    const S32 s32Received =
        pfnReceive ? pfnReceive(pu8Buffer, COPROC_DATA_BLOCK_SIZE)
                   : H_COPROC_s32Transfer(pu8Buffer, COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC);
    // The three results differ in pace: a failure returns the descriptor and pauses, a drop
    // returns it at once so that the next reply of the set is read without delay, and a good ping
    // goes on to processing.
    switch (takeReply(ePath, st, pu8Buffer, s32Received, pPing)) {
        case REPLY_FAILED:
            failed(pPing);
            break;
        case REPLY_DROPPED:
            S_PING_POOL_vReturn(pPing);
            break;
        case REPLY_PING:
            X_pingDataDirector(NETWORK_SONAR_PROCESS, pPing);
            break;
    }
}

}  // namespace

// Works on the path's real state, so a call also changes that path's failure flag and noise
// buffer.
REPLY_RESULT t_n_ping::eTakeReply(PING_PATH ePath, const U8* pu8Reply, S32 s32Received,
                                  PING_DESCRIPTOR* pPing) {
    return takeReply(ePath, s_paths[ePath], pu8Reply, s32Received, pPing);
}

void t_n_ping::vMarkTransducerChanged(void) {
    // Puts in a value that matches no transducer, so each path finds a change at its next set
    // boundary. A set already under way is still read to its end.
    for (PATH_STATE& st : s_paths) st.prev.u32Transducer = 0xFFFFFFFF;
}

void vConvertSideScanTxSequenceToPingDescriptor(const TX_SEQUENCE* pTxSequence, PING_DESCRIPTOR* pPing) {
    const U32 t = s_db_TransducerSelect;
    const U16 f = pTxSequence->TxPulse.u16TxFreq;
    s_bBadPing = FALSE;
    switch (pTxSequence->TxPulse.u8ChannelId) {
        case 0:
            pPing->Beam = twoDBeam(f, t);
            break;
        case 1:
            pPing->Beam = 2;
            break;
        case 2:
            pPing->Beam = 3;
            break;
        case 3:
            // The echo answers the last set built, so the transducer of that set decides here, not
            // the present selection, which may have changed since.
            if (bIsOneOf(s_u32FrameTransducer, {26, 30, 31, 36, 37})) {
                pPing->Beam = 4;
                break;
            }
            [[fallthrough]];
        default:
            pPing->Beam = 255;
            s_bBadPing = TRUE;
            // Only the beam is written in this case; the rest of the descriptor keeps its old
            // content.
            return;
    }
    swapSides(pPing);
    pPing->u32TransmitFrequencyHertz = frequencyFromEcho(f, t);
    pPing->u32SamplePeriodMicroSeconds = 26;
    pPing->u32NumberOfSamples =
        pTxSequence->u32Samples < PING_MAX_SAMPLES ? pTxSequence->u32Samples : PING_MAX_SAMPLES;
    const U16 cycles = pTxSequence->TxPulse.u16TxCycles;
    pPing->u8TransmitCycles = cycles > 255 ? 255 : (U8)cycles;
    pPing->u8TransmitPower = 1;
    pPing->u8Transducer = (U8)t;
}

// Runs one cycle in a fixed order: gather inputs, take a descriptor, settle depths and bands,
// rebuild the set if it is due, move the countdown on, then simulate or read one reply. Each cycle
// deals with one reply only, so a set of three sequences spans three cycles.
void t_n_ping::vPerformPing(PING_PATH ePath) {
    PATH_STATE& st = s_paths[ePath];
    const U32 t = s_db_TransducerSelect;
    const BOOLEAN bIce = s_bIceMode;
    FRAME_INPUTS in = {};

    // Imaging selections first: the down path's bandwidth codes depend on its frequency.
    in.u32SideFreq = ePath == PATH_SIDE || ePath == PATH_ZAVN ? selectedFrequency(FCC("SVKF")) : 0;
    in.u32DownFreq = ePath == PATH_DOWN || ePath == PATH_ZAVN ? selectedFrequency(FCC("SWKF")) : 0;
    if (ePath == PATH_DOWN) {
        in.au8Bandwidth[0] = u8FetchBandwidth(0);
        in.au8Bandwidth[1] = u8FetchWKBandwidth(1, 200000);
        in.au8Bandwidth[2] = u8FetchWKBandwidth(2, 455000);
        in.au8Bandwidth[4] = u8FetchWKBandwidth(4, in.u32DownFreq * 1000);
    } else {
        in.au8Bandwidth[1] = u8FetchBandwidth(1);
        in.au8Bandwidth[0] = u8FetchBandwidth(0);
        if (ePath != PATH_2D) in.au8Bandwidth[3] = u8FetchBandwidth(3);
    }
    // The bandwidth functions return the low byte of a stored code, so a stored 256 arrives here
    // as 0 and gets the default.
    if (in.au8Bandwidth[1] == 0) in.au8Bandwidth[1] = 1;
    if (in.au8Bandwidth[0] == 0) in.au8Bandwidth[0] = 2;
    // Transducers 19 and 20 receive the high beam with the low beam's receiver.
    if (t == 19 || t == 20) in.au8Bandwidth[1] = in.au8Bandwidth[0];

    U32 u32Beams = 0;
    const U8 u8ListSize = u8AdvancePingIndex(&u32Beams);
    if (u8ListSize == 0) L_CLOCK_Sleep(kEmptyListSleepMs);

    in.u32LowerRangeFeet = T_N_HISTORY_u32GetDisplayedLowerRangeInFeet();
    in.fSideRange = readFloat(FCC("SSSR"), 10.0f);
    if (ePath == PATH_SIDE || ePath == PATH_ZAVN) {
        const float fCurrent = readFloat(FCC("CVKR"), 0.0f);
        if (fCurrent > 0.0f) in.fSideRange = fCurrent;
    }
    in.s32View = (S32)readU32(FCC("CVEW"), 0);
    in.u32HighFreq = readU32(FCC("CSF2"), 200);
    in.u32LowFreq = readU32(FCC("CSFL"), 83);

    PING_DESCRIPTOR* pPing = S_PING_POOL_pTakeWait();
    if (!pPing) return;
    // Stand-by is tested after the wait, as it covers the descriptor just taken. The pause keeps
    // the returned descriptor from waking the loop over and over.
    if (s_copies.bInStandByMode) {
        S_PING_POOL_vReturn(pPing);
        L_CLOCK_Sleep(kStandbySleepMs);
        return;
    }
    pPing->u32PingIndex = 0;
    pPing->bReversePing = FALSE;

    float fListen = 0;
    float fPing = fLocalFindDepthToPing(&fListen);
    BOOLEAN bModify = TRUE;
    if ((ePath == PATH_2D && bIce) ||
        ((ePath == PATH_SIDE || ePath == PATH_ZAVN) && (bIce || s_copies.bJigging))) {
        // In these modes the depth is narrowed on every other cycle only. The flag starts FALSE,
        // so the first such cycle pings the full depth and the second the displayed range.
        bModify = st.bClearModePingStateDeep;
        st.bClearModePingStateDeep = !st.bClearModePingStateDeep;
    }
    if (bModify) T_N_PING_vModifyPingDepth(&fPing, &fListen);
    in.fDepthToPing = fPing;
    in.fDepthToListen = fListen;

    // Start and end begin at the plain frequency, which is what gets sent when chirp is off.
    U32 u32StartHigh = in.u32HighFreq, u32EndHigh = in.u32HighFreq;
    U32 u32StartLow = in.u32LowFreq, u32EndLow = in.u32LowFreq;
    T_N_PING_vSetChirpSettings(&u32StartHigh, &u32EndHigh, &u32StartLow, &u32EndLow);
    // Has to follow the chirp call, which would otherwise put the chirp band back into the low
    // slot.
    if (ePath == PATH_DOWN && t == 15) u32StartLow = u32EndLow = 462;
    const ChirpInfo& c = s_ChirpSettings;
    U32 u32SideStart = 0, u32SideEnd = 0, u32DownStart = 0, u32DownEnd = 0;
    if (in.u32SideFreq) bandOf(c.ImagingVK, in.u32SideFreq, TRUE, &u32SideStart, &u32SideEnd);
    if (in.u32DownFreq) bandOf(c.ImagingWK, in.u32DownFreq, ePath != PATH_DOWN, &u32DownStart, &u32DownEnd);

    in.u32BeamSelected = U_PING_beamGetBeamSelected();
    in.u32TxPower = s_copies.u32TxPower;
    in.u32TxCycles = s_copies.u32TxCycles;
    in.bSimulate = s_copies.bSimulateCoprocessor;
    in.bBurnIn = s_copies.bBurnInMode;
    in.u32Transducer = t;
    in.u32PingListSize = u8ListSize;
    in.u32PingListBeams = u32Beams;
    in.bChirpOn = c.bLocalChirpOn;
    const U32 chirp[7] = {c.u32HighFreqLowLimit,  c.u32HighFreqUpperLimit, c.u32LowFreqLowLimit,
                          c.u32LowFreqUpperLimit, c.u32MedFreqLowLimit,    c.u32MedFreqUpperLimit,
                          c.u32ChirpGain};
    memcpy(in.au32Chirp, chirp, sizeof chirp);
    in.bBadPing = s_bBadPing;
    in.u32NoiseFilter = s_copies.u32NoiseFilter;
    in.bSideChirpOn = c.ImagingVK.bLocalChirpOn;
    in.bDownChirpOn = c.ImagingWK.bLocalChirpOn;
    copyBand(c.ImagingVK, in.au32SideBand);
    copyBand(c.ImagingWK, in.au32DownBand);
    in.u32HighFreqWKMode = s_copies.u32HighFreqWKMode;
    in.bVKBackground = s_copies.bVKBackground;
    in.au32Chirp455[0] = c.u32High455FreqLowLimit;
    in.au32Chirp455[1] = c.u32High455FreqUpperLimit;

    // Down-looking cycles are part of the down path's change check. The combined path takes the
    // down path's cycles too while "SSTC" is automatic: its own 0 would transmit nothing.
    U32 u32DownCycles = 0;
    if (ePath == PATH_DOWN || (ePath == PATH_ZAVN && s_copies.u32TxCycles == 0)) {
        if (in.u32DownFreq == 812 || in.u32DownFreq == 1210) {
            u32DownCycles = 28;
        } else {
            // The fallback of 1000 keeps a missing key from counting as a shallow range. At a ping
            // depth of 12 with a lower range of 8 the cycles are worked out for 8; in ice mode the
            // range must be below 1 for that.
            const float fLower = readFloat(FCC("CSLD"), 1000.0f);
            const BOOLEAN bShallow = fPing <= 12.5f && fLower < (bIce ? 1.0f : 10.0f);
            u32DownCycles = S_TXCYCLES_u8CalculateTxCycles(3, bShallow ? fLower : fPing, 0, t);
        }
    } else if (ePath == PATH_ZAVN) {
        u32DownCycles = s_copies.u32TxCycles;
    }
    in.u32DownCycles = u32DownCycles;

    // A combined set holds four sequences: with both 2D beams and every imaging beam asked for,
    // the two 2D beams take turns from set to set.
    BOOLEAN bTwoDTurns = FALSE;
    if (ePath == PATH_ZAVN)
        bTwoDTurns = bBeamInList(u32Beams, 0) && bBeamInList(u32Beams, 1) && bBeamInList(u32Beams, 4) &&
                     (bBeamInList(u32Beams, 2) || bBeamInList(u32Beams, 3));
    // Within a set the turn stays as it was. At a boundary it flips, and since the combined path's
    // check compares it, each flip brings a newly built set with the other 2D beam.
    in.bLowBeamTurn = st.prev.bLowBeamTurn;
    if (!bTwoDTurns)
        in.bLowBeamTurn = FALSE;
    else if (st.s8BeamSequenceCountDown == 0)
        in.bLowBeamTurn = !st.prev.bLowBeamTurn;

    // Both conditions matter: a set replaced halfway would leave replies of the old one to be
    // counted against the new one. A change noticed mid-set is not lost, as prev keeps the old
    // inputs until a build.
    if (st.s8BeamSequenceCountDown == 0 && inputsChanged(ePath, in, st.prev, st.bTxFail)) {
        s_stats.u32FramesBuilt++;
        memset(&s_frame, 0, sizeof s_frame);
        const TXPOWER power2D =
            (ePath == PATH_DOWN && t == 15 && !s_copies.bBurnInMode) ? TXPOWER_LOW : depthPower(fPing);
        const TXPOWER powerImaging = imagingPower();
        U32 u32Cycles1, u32Cycles0, u32CyclesSide = 0;
        if (s_copies.u32TxCycles != 0) {
            u32Cycles1 = u32Cycles0 = u32CyclesSide = s_copies.u32TxCycles;
        } else {
            u32Cycles1 = S_TXCYCLES_u8CalculateTxCycles(1, fPing, 0, t);
            u32Cycles0 = S_TXCYCLES_u8CalculateTxCycles(0, fPing, 0, t);
            if (ePath != PATH_2D) u32CyclesSide = S_TXCYCLES_u8CalculateTxCycles(2, fPing, 0, t);
        }
        // On transducer 15 the low slot carries the 462 kHz sequence, so it takes the cycles
        // worked out for beam 2, whose table also serves the down path.
        if (ePath == PATH_DOWN && t == 15) u32Cycles0 = u32CyclesSide;
        H_DATABASE_bUpdateEverythingFloat(FCC("CSPD"), fPing, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingFloat(FCC("CSSD"), in.fSideRange, P_NORMAL, D_DEPTH, nullptr,
                                          DB_NO_TIMEOUT);

        // A count left at 0 means that the beam is not in the ping list or not part of this path.
        U32 u32Samples1 = 0, u32Samples0 = 0, u32SamplesSide = 0, u32SamplesDown = 0;
        if (bBeamInList(u32Beams, 1))
            u32Samples1 =
                samples16(u32SamplesForRange(fListen < kHighBeamMaxListen ? fListen : kHighBeamMaxListen));
        if (bBeamInList(u32Beams, 0)) u32Samples0 = samples16(u32SamplesForRange(fListen));
        if (ePath != PATH_2D && ePath != PATH_DOWN && (bBeamInList(u32Beams, 2) || bBeamInList(u32Beams, 3)))
            u32SamplesSide = u32SamplesForRange(in.fSideRange);
        if ((ePath == PATH_DOWN || ePath == PATH_ZAVN) && bBeamInList(u32Beams, 4))
            u32SamplesDown = u32SamplesForRange(fListen);
        // Clears the count of the 2D beam whose turn it is not, which keeps the combined set
        // within its four sequences.
        if (bTwoDTurns) (in.bLowBeamTurn ? u32Samples1 : u32Samples0) = 0;

        const U8 u8Ice = bIce ? 1 : 0;
        const U8 u8Noise = (U8)s_copies.u32NoiseFilter;
        switch (ePath) {
            case PATH_2D:
                S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(
                    &s_frame, burnInCycles(u32Cycles1), u32Samples1, (U16)u32StartHigh, (U16)u32EndHigh,
                    power2D, burnInCycles(u32Cycles0), u32Samples0, (U16)u32StartLow, (U16)u32EndLow, power2D,
                    0, 0, 0, 0, TXPOWER_AUTO, 0, 0, 0, 0, TXPOWER_AUTO, BOTH, t, u8Ice, u8Noise);
                break;
            case PATH_SIDE:
                S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(
                    &s_frame, burnInCycles(u32Cycles1), u32Samples1, (U16)u32StartHigh, (U16)u32EndHigh,
                    power2D, burnInCycles(u32Cycles0), u32Samples0, (U16)u32StartLow, (U16)u32EndLow, power2D,
                    burnInCycles(u32CyclesSide), u32SamplesSide, (U16)u32SideStart, (U16)u32SideEnd,
                    powerImaging, 0, 0, 0, 0, TXPOWER_AUTO, BOTH, t, u8Ice, u8Noise);
                break;
            case PATH_DOWN:
                S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(
                    &s_frame, burnInCycles(u32Cycles1), u32Samples1, (U16)u32StartHigh, (U16)u32EndHigh,
                    power2D, burnInCycles(u32Cycles0), u32Samples0, (U16)u32StartLow, (U16)u32EndLow, power2D,
                    0, 0, 0, 0, TXPOWER_AUTO, burnInCycles(u32DownCycles), u32SamplesDown, (U16)u32DownStart,
                    (U16)u32DownEnd, powerImaging, BOTH, t, u8Ice, u8Noise);
                break;
            default: {
                // Replaces the bands found earlier, so here the chirp settings have no say for
                // these three keys; any other key keeps its band.
                if (s_copies.u32HighFreqWKMode == 0 && (t == 31 || readU32(FCC("YST3"), 0) == 36)) {
                    // Fixed bands by the selected frequency key.
                    const FOURCHARID side = readU32(FCC("SVKF"), FCC("SSF4"));
                    const FOURCHARID down = readU32(FCC("SWKF"), FCC("SSF4"));
                    if (side == FCC("SSF1")) u32SideStart = 1025, u32SideEnd = 1125;
                    if (side == FCC("SSF4")) u32SideStart = 400, u32SideEnd = 500;
                    if (side == FCC("SSF5")) u32SideStart = 790, u32SideEnd = 850;
                    if (down == FCC("SSF1")) u32DownStart = 1075, u32DownEnd = 1175;
                    if (down == FCC("SSF4")) u32DownStart = 420, u32DownEnd = 520;
                    if (down == FCC("SSF5")) u32DownStart = 790, u32DownEnd = 850;
                }
                S_COPROC_vBuildTxSequenceForAllBeams(
                    &s_frame, burnInCycles(u32Cycles1), u32Samples1, (U16)u32StartHigh, (U16)u32EndHigh,
                    power2D, burnInCycles(u32Cycles0), u32Samples0, (U16)u32StartLow, (U16)u32EndLow, power2D,
                    burnInCycles(u32CyclesSide), u32SamplesSide, (U16)u32SideStart, (U16)u32SideEnd,
                    powerImaging, burnInCycles(u32DownCycles), u32SamplesDown, (U16)u32DownStart,
                    (U16)u32DownEnd, powerImaging, BOTH, t, s_copies.u32HighFreqWKMode, u8Noise);
                break;
            }
        }
        st.s8BeamSequenceSave = (S8)s_frame.u8NumberOfSequences;
        s_u32FrameTransducer = t;
        // In simulation the set is built and counted but not sent.
        if (!in.bSimulate) {
            if (!gpu8NonCachedDataBlock) H_COPROC_vInitialize();
            if (gpu8NonCachedDataBlock) {
                // The block also receives the replies, so the set must be sent before the next
                // read overwrites it.
                memcpy(gpu8NonCachedDataBlock, &s_frame, sizeof s_frame);
                H_COPROC_s32Transfer(gpu8NonCachedDataBlock, sizeof s_frame, SEND_TO_COPROC);
                s_stats.u32FramesSent++;
                if (PFN_FRAME_OBSERVER pfn = s_pfnFrameObserver) pfn(&s_frame, s_stats.u32RepliesRead);
            }
        }
        // Saved only after a build, so later cycles compare with what was really built.
        st.prev = in;
        st.bTxFail = FALSE;
    }

    // Counts this cycle's reply. After a build with three sequences the countdown goes to 2, then
    // 1, then 0, where the next set may be built. An unchanged set starts over at 2 without being
    // sent again.
    if (st.s8BeamSequenceCountDown > 0)
        st.s8BeamSequenceCountDown--;
    else if (st.s8BeamSequenceSave > 0)
        st.s8BeamSequenceCountDown = (S8)(st.s8BeamSequenceSave - 1);

    S32 s32Lat = 0, s32Lon = 0;
    BOOLEAN bLatValid = FALSE, bLonValid = FALSE;
    const BOOLEAN bLat = H_DATABASE_bFetchS32(FCC("ILAT"), &s32Lat, &bLatValid);
    const BOOLEAN bLon = H_DATABASE_bFetchS32(FCC("ILON"), &s32Lon, &bLonValid);
    // The position counts only if both halves were fetched and both are marked valid; otherwise
    // the numbers stored below must not be used.
    pPing->Location.bPositionValid = bLat && bLon && bLatValid && bLonValid;
    pPing->Location.s32LatitudeMM = s32Lat;
    pPing->Location.s32LongitudeMM = s32Lon;
    // The cut to 32 bits makes the stamp wrap after about 49.7 days, so compare stamps by their
    // difference.
    pPing->u32TimeStampMilliSeconds = (U32)L_CLOCK_qwGetTimeInMillis();

    if (in.bSimulate)
        simulate(ePath, st, pPing);
    else
        receive(ePath, st, pPing, u8ListSize);
}

void vPerformSideScanPing(void) {
    vPerformPing(PATH_SIDE);
}

void vPerformWKPing(void) {
    vPerformPing(PATH_DOWN);
}

void vPerformZavnImagingPing(void) {
    vPerformPing(PATH_ZAVN);
}

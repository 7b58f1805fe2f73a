/*
 * Moves recorded pings from the card reader to the process task, one descriptor per step. The task
 * loop repeats a step that checks the playback state, takes a descriptor from the pool, blanks it,
 * lets the reader fill it, updates the beam mask, sleeps for the delay and then mails the
 * descriptor or gives it back. The mask and its countdowns are shared with the ping task under one
 * lock. The functions at the end serve a networked source and do not touch the playback step.
 */
#include "sonar/t_n_ping_playback.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_ping_pool.h"
#include "sonar/t_n_ping.h"
#include "sonar/u_ping.h"
#include "storage/t_mmc_playback.h"
#include "view/t_view.h"

namespace {

constexpr U32 kBeams = 5;
// The count is tested before it is lowered: a beam seen once stays in the mask for the next 12
// updates by other beams and drops out on the 13th.
constexpr U8 kBeamPresentPings = 12;
constexpr U32 kIdleSleepMs = 500;
constexpr U32 kEndOfDataSleepMs = 300;
// A recording's delay is card data: a broken one must not stall playback for hours.
constexpr U32 kLongestDelayMs = 5000;

enum READ_RESULT : U32 { READ_NOTHING = 0, READ_PING = 1, READ_BEAM_ENDED = 2, READ_BLANK = 238 };

// The beams of the recording; the playback task updates them, the ping task clears them.
std::mutex s_maskLock;
U8 su8BeamPingCountDown[kBeams];
U32 su32OldBeamPingingMask = 0;

std::atomic<BOOLEAN> s_bPlayback{FALSE};
std::atomic<S32> s_s32RemoteZavn360Mode{0};

// A beam stays in the mask until twelve pings of other beams passed without it.
void vUpdateBeamMask(BEAM beam, bool bPresent) {
    // Guards the array index. It also covers the 255 that vPrepare stores, so a descriptor whose
    // beam was never filled in leaves the mask alone.
    if (beam >= kBeams) return;
    U32 mask = 0;
    bool changed;
    {
        std::lock_guard<std::mutex> lock(s_maskLock);
        for (U32 k = 0; k < kBeams; k++)
            if (su8BeamPingCountDown[k] > 0) {
                mask |= 1u << k;
                su8BeamPingCountDown[k]--;
            }
        if (bPresent) {
            mask |= 1u << beam;
            su8BeamPingCountDown[beam] = kBeamPresentPings;
        } else {
            // An ended or blank beam leaves at once, even if the loop above has just counted it as
            // present.
            mask &= ~(1u << beam);
            su8BeamPingCountDown[beam] = 0;
        }
        changed = mask != su32OldBeamPingingMask;
        su32OldBeamPingingMask = mask;
    }
    // Written after the lock is released, and only on a change, so a steady recording does not
    // write the key on each ping.
    if (changed) H_DATABASE_bUpdateValueU32(FCC("CSBP"), mask, P_NORMAL);
}

// Puts known values in the fields before the reader runs, so that whatever the reader leaves unset
// does not show data of an earlier ping.
void vPrepare(PING_DESCRIPTOR* p) {
    p->Beam = 255;
    p->u8AdcChannel = 0;
    p->u8TransmitCycles = 0;
    p->u8TransmitPower = 0;
    p->fDepthMetres = 0;
    p->fDepthOffsetFeet = 0;
    p->bSimulated = FALSE;
    p->Location.bPositionValid = FALSE;
    p->u8NoiseLevel = 0;
    p->u8PeakNoiseLevel = 0;
    p->u8Transducer = 0;
    p->u8BandwidthControl = 0;
    p->SimulatedFishList.u8NumberOfTargets = 0;
    p->SimulatedFishList.bSimulatedFishList = TRUE;
    p->bReversePing = FALSE;
    p->u32SamplePeriodMicroSeconds = 0;
    p->u32NumberOfSamples = 0;
    p->u16MilliSecondsBetweenPings = 0;
    p->u16MilliSecondsBeforeNextPing = 0;
    p->u32TransmitFrequencyHertz = 0;
    p->u32TimeStampMilliSeconds = 0;
    p->u32PingIndex = 0;
}

void vSleep(U32 ms) {
    if (ms) L_CLOCK_Sleep(std::min(ms, kLongestDelayMs));
}

}  // namespace

void T_READ_RECORD_PINGDATA_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_READ_RECORD_PINGDATA_vMain", (long)syscall(SYS_gettid));
    for (;;) T_N_PING_vRecordPlayback();
}

void T_N_PING_vRecordPlayback(void) {
    s_bPlayback = U_PING_bGetPlayback();
    // Read once, so the pause test and the reader work with the same mode even if the ping task
    // changes it meanwhile.
    const U32 u32Mode = T_N_PING_u32GetPlaybackMode();
    if (!s_bPlayback || u32Mode == PLAYBACK_MODE_PAUSED || u32Mode == PLAYBACK_MODE_PAUSED_BEGIN ||
        u32Mode == PLAYBACK_MODE_PAUSED_END) {
        L_CLOCK_Sleep(kIdleSleepMs);
        return;
    }
    PING_DESCRIPTOR* p = S_PING_POOL_pTakeWait();
    if (!p) {  // no pool yet: wait for the ping task to build it
        L_CLOCK_Sleep(kIdleSleepMs);
        return;
    }
    vPrepare(p);

    S32 s32DelayMs = 0;
    BOOLEAN bNeedSeek = T_N_PING_bGetNeedSeekPing();
    // The reader can lower the seek request through the pointer. While it leaves it TRUE the
    // shared flag stays set, and the next step asks again.
    const U32 u32Result = T_MMC_u32ReadPingFromMMC(p, &s32DelayMs, u32Mode, &bNeedSeek);
    // Without the test a delay of -1 would turn into 4294967295 and cost the full 5000 ms that
    // vSleep allows.
    U32 u32DelayMs = s32DelayMs > 0 ? (U32)s32DelayMs : 0;
    if (!bNeedSeek) T_N_PING_vClearNeedSeekPing();
    // The process task reads no further than the descriptor's buffers.
    if (p->u32NumberOfSamples > PING_MAX_SAMPLES) p->u32NumberOfSamples = PING_MAX_SAMPLES;

    switch (u32Result) {
        case READ_PING:
            vUpdateBeamMask(p->Beam, true);
            vSleep(u32DelayMs);
            X_pingDataDirector(NETWORK_SONAR_PROCESS, p);
            return;
        case READ_BLANK:
            vUpdateBeamMask(p->Beam, false);
            vSleep(u32DelayMs);
            X_pingDataDirector(NETWORK_SONAR_PROCESS_BLANK, p);
            return;
        case READ_BEAM_ENDED: {
            vUpdateBeamMask(p->Beam, false);
            U32 u32Beams = 0;
            H_DATABASE_bFetchU32(FCC("CSBP"), &u32Beams);
            // A failed fetch leaves the zero, so it also counts as no beams left and pauses
            // playback at the end.
            if (u32Beams == 0) {
                H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED_END, P_NORMAL);
                u32DelayMs = kEndOfDataSleepMs;
            }
            vSleep(u32DelayMs);
            S_PING_POOL_vReturn(p);
            return;
        }
        default:
            // Nothing to hand on, or an answer this task does not know: the descriptor goes back.
            vSleep(u32DelayMs);
            S_PING_POOL_vReturn(p);
            return;
    }
}

void T_N_PING_vClearRecordedBeams(void) {
    std::lock_guard<std::mutex> lock(s_maskLock);
    std::fill(su8BeamPingCountDown, su8BeamPingCountDown + kBeams, 0);
    // With the old mask at 0, the next recorded ping counts as a change again: beam 2 gives mask
    // 4, which is published.
    su32OldBeamPingingMask = 0;
}

void T_N_PING_vSetRemoteInfo(FOURCHARID fcid, S32 s32Value) {
    log_me("[%d]%s: %c%c%c%c is %d", __LINE__, "T_N_PING_vSetRemoteInfo", (char)(fcid & 0xFF),
           (char)(fcid >> 8 & 0xFF), (char)(fcid >> 16 & 0xFF), (char)(fcid >> 24 & 0xFF), (int)s32Value);
    if (fcid == FCC("SSPM")) s_s32RemoteZavn360Mode = s32Value;
}

S32 T_N_PING_s32GetRemoteZavn360Mode(void) {
    return s_s32RemoteZavn360Mode;
}

void T_N_PING_vSendString(const U8* pu8String) {
    if (!pu8String) return;
    for (const U8* c = pu8String; *c; c++)
        if (L_QUEUE_PutWait(Q_TRANSMIT_UART1, c) != 0) return;
}

void T_N_PING_vSetSideBeamRange(float) {}

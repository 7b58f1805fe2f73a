/*
 * Runs the ping task: it seeds the settings, builds the descriptor pool, then waits in a loop for
 * either mail or a free ping descriptor. Mail brings the run command, setting notices, resets and
 * shutdown; a free descriptor starts one ping cycle on the path that fits the selected transducer.
 * Both sides meet in s_copies, which the mail handlers fill and the cycle reads. A cycle that may
 * not ping still has to take a descriptor and give it back, because that return is what wakes the
 * loop again. A change of ice mode leaves the loop and ends the process.
 */
#include "sonar/t_n_ping.h"

#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/h_coproc.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_hook.h"
#include "runtime/u_reset.h"
#include "runtime/u_shutdown.h"
#include "sonar/s_coproc.h"
#include "sonar/s_demultiplex.h"
#include "sonar/s_ping_pool.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/t_n_ping_playback.h"
#include "sonar/u_ping.h"
#include "storage/t_inlinetest.h"
#include "storage/t_mmc_playback.h"
#include "view/t_view.h"

using namespace t_n_ping;

namespace {

constexpr U32 kIdleSleepMs = 2;
constexpr int kIceModeExitStatus = 25;

U_HOOK<BOOLEAN()> s_TransducerDetected;

BOOLEAN isTransducerDetected() {
    return s_TransducerDetected.pfnGet() ? s_TransducerDetected() : TRUE;
}

// Point of sale counts as simulation here, so both states ping without a transducer and take their
// samples from the simulator.
BOOLEAN isSimulationState(SYSTEM_STATE e) {
    return e == STATE_SIMULATION || e == STATE_POINT_OF_SALE;
}

// The playback flags the playback reader follows, all cleared on a state change.
void clearPlaybackFlags() {
    s_bNeedSeekPing = FALSE;
    s_copies.bReverseScroll = FALSE;
}

void writeDepthKeysZero() {
    H_DATABASE_bUpdateEverythingFloat(FCC("IDE2"), 0.0f, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IDE8"), 0.0f, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
}

void idleStep() {
    const SYSTEM_STATE e = U_PING_eGetSystemState();
    if (e == STATE_NORMAL_RUN || e == STATE_BURN_IN) H_COPROC_vReadAdcInputs();
    // Hands the free descriptor straight back so that the pool's semaphore wakes the loop again.
    if (PING_DESCRIPTOR* p = S_PING_POOL_pTake()) S_PING_POOL_vReturn(p);
    // Returning the descriptor wakes the loop at once, so without this pause an idle task would
    // spin at full speed.
    L_CLOCK_Sleep(kIdleSleepMs);
}

// Applies only while recording and for limits of 1 to 10 pings a second; any other limit means no
// wait. With a limit of 4 the interval is 1000 / 4 = 250 ms, so a cycle that ends 90 ms after the
// last stamp sleeps for 160 ms.
void rateLimit() {
    const U32 u32Max = s_copies.u32MaxPingsPerSecond;
    if (s_copies.bRecordingActive && u32Max >= 1 && u32Max <= 10) {
        const U64 u64Interval = 1000 / u32Max;
        const U64 u64Since = L_CLOCK_qwGetTimeInMillis() - s_copies.u64TimeStampOfLastPingMs;
        if (u64Since < u64Interval) L_CLOCK_Sleep((TICKS)(u64Interval - u64Since));
    }
    // Stamped after the sleep, and also when no limit applies, so the first limited cycle measures
    // from a recent ping.
    s_copies.u64TimeStampOfLastPingMs = L_CLOCK_qwGetTimeInMillis();
}

// Decides whether this wake-up may ping and on which path. Each branch has to give up or pass on
// one descriptor, and the idle branches skip the rate limit, so idle cycles do not move the time
// stamp of the last ping.
void pingCycle() {
    const SYSTEM_STATE e = U_PING_eGetSystemState();
    // Only a normal run needs a detected transducer; simulation and burn-in ping without one. In
    // playback this is FALSE, so such cycles idle here whatever bSystemPinging says.
    const BOOLEAN bMayPing =
        (isTransducerDetected() && e == STATE_NORMAL_RUN) || isSimulationState(e) || e == STATE_BURN_IN;
    if (!s_copies.bSystemPinging || s_copies.bInStandByMode || !s_copies.bSonarEnabled || !bMayPing) {
        idleStep();
        return;
    }
    const U32 t = s_db_TransducerSelect;
    if (bIsOneOf(t, {1, 4, 11, 19, 20, 21, 22, 23, 24, 27, 29}))
        vPerformPing(PATH_2D);
    else if (bIsOneOf(t, {2, 5, 9, 10, 25, 34}))
        vPerformSideScanPing();
    else if (bIsOneOf(t, {26, 31, 36, 37}))
        vPerformZavnImagingPing();
    else if (bIsOneOf(t, {15, 17, 18, 28, 30, 33, 35}))
        vPerformWKPing();
    else if (t == 16 && isSimulationState(e))
        vPerformSideScanPing();
    else {
        // Includes transducer 16 outside simulation: a cycle that hands no descriptor back would
        // leave the loop without a wake-up for good once every descriptor is free.
        idleStep();
        return;
    }
    rateLimit();
}

// Fetches each key before registering for its changes, so the task starts from the stored value
// instead of waiting for the first change. A key that cannot be fetched leaves the present value
// as it is.
void runSystem() {
    U32 u32State = 0;
    if (H_DATABASE_bFetchU32(FCC("CCST"), &u32State)) {
        L_MUTEX_LockWait(RES_SONAR_SHARE);
        vUpdateSystemState((SYSTEM_STATE)u32State);
        // Must follow vUpdateSystemState, because bShouldSystemPing reads the state that call
        // stores.
        s_copies.bSystemPinging = bShouldSystemPing();
        s_copies.bBurnInMode = u32State == STATE_BURN_IN;
        L_MUTEX_Unlock(RES_SONAR_SHARE);
        if (s_copies.bSystemPinging) H_COPROC_vInitialize();
        log_me("[%d]%s: state %u, pinging %d, transducer %u", __LINE__, "T_N_PING_vMain", (unsigned)u32State,
               (int)s_copies.bSystemPinging, (unsigned)s_db_TransducerSelect.load());
    }
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_PING, TRUE, FALSE, FALSE);
    U32 u32Mode = s_u32PlaybackMode;
    if (H_DATABASE_bFetchU32(FCC("CPSP"), &u32Mode)) s_u32PlaybackMode = u32Mode;
    H_DATABASE_bRegisterForDataWithConditions(FCC("CPSP"), M_PING, TRUE, FALSE, FALSE);
    BOOLEAN bRecording = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("CSRE"), &bRecording)) s_copies.bRecordingActive = bRecording;
    H_DATABASE_bRegisterForDataWithConditions(FCC("CSRE"), M_PING, TRUE, FALSE, FALSE);
}

// After a shutdown request the task only takes and releases its mail.
[[noreturn]] void drainForever() {
    for (;;) {
        MsgHeader* pMsg = L_MBOX_ReceiveWait(M_PING);
        if (!pMsg) {
            L_TASK_Terminate(0);
            // The function is declared as not returning, so it sleeps on should the terminate call
            // come back.
            for (;;) L_CLOCK_Sleep(1000);
        }
        H_MEMORY_vDumpMail(pMsg);
    }
}

// Empties the mailbox in one go. A shutdown request is only noted at first: mail queued behind it
// is still released but no longer acted on, and the task enters drainForever once the box is
// empty.
void drainMailbox() {
    BOOLEAN bShutdown = FALSE;
    while (MsgHeader* pMsg = L_MBOX_Receive(M_PING)) {
        const GENERIC_MESSAGE* pGeneric = reinterpret_cast<const GENERIC_MESSAGE*>(pMsg);
        switch (pGeneric->Cmd) {
            case CMD_ID_SHUTDOWN:
                bShutdown = TRUE;
                break;
            case CMD_ID_NEW_DATA:
                if (!bShutdown) vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg));
                break;
            case CMD_ID_RESET_POS:
                if (!bShutdown) T_N_PING_vRegisterDatabaseItems(TRUE);
                break;
            case CMD_ID_RUN_SYSTEM:
                if (!bShutdown) runSystem();
                break;
            default:
                break;
        }
        // Reached for unknown commands as well, so each message taken here is released exactly
        // once; a handler must not keep a pointer into it.
        H_MEMORY_vDumpMail(pMsg);
    }
    if (bShutdown) drainForever();
}

[[noreturn]] void endForIceModeChange() {
    static const FOURCHARID kKeep[] = {FCC("TPCC"), FCC("TVUE"), FCC("TDSP"), 0};
    U_SHUTDOWN_vShutdown(kKeep);
    log_me("[%d]%s: ice mode changed, exiting", __LINE__, "T_N_PING_vMain");
    exit(kIceModeExitStatus);
}

}  // namespace

// Simulation is tested before the factory flag, so it pings even in a factory test without a
// transducer. In playback the modes 2 to 10 and 13 to 16 do not ping: mode 4 gives FALSE, mode 11
// gives TRUE.
BOOLEAN bShouldSystemPing(void) {
    BOOLEAN bFactory = FALSE, bValid = FALSE;
    // The flag counts only when it was fetched, is marked valid and is set; a missing key means no
    // factory test.
    const BOOLEAN bFactoryTest =
        H_DATABASE_bFetchBoolean(FCC("SFEF"), &bFactory, &bValid) && bValid && bFactory;
    const SYSTEM_STATE e = U_PING_eGetSystemState();
    if (e == STATE_PLAYBACK) {
        const U32 m = s_u32PlaybackMode;
        return !((m >= 2 && m <= 10) || (m >= 13 && m <= 16));
    }
    if (isSimulationState(e)) return TRUE;
    if (bFactoryTest && !isTransducerDetected()) return FALSE;
    return e != 0 && e != STATE_PC_CONNECT;
}

// Asking for the present state does nothing. Leaving playback first closes the playback file, and
// only a step to normal run also cleans up the database. Each branch stores the new state last,
// once the playback flags are cleared and, for simulation and playback, the depth keys are zeroed.
void vUpdateSystemState(SYSTEM_STATE eNewSystemState) {
    const SYSTEM_STATE eOld = U_PING_eGetSystemState();
    if (eNewSystemState == eOld) return;
    if (eOld == STATE_PLAYBACK) {
        T_MMC_bOpenPlaybackFile(FALSE, nullptr);
        if (eNewSystemState == STATE_NORMAL_RUN) T_MMC_vCleanupDatabaseAfterPlayback();
    }
    if (eOld != STATE_PLAYBACK || eNewSystemState != STATE_NORMAL_RUN) {
        if (isSimulationState(eNewSystemState)) {
            // The coprocessor layer is told at once here; for the other states the task loop
            // passes the flag on before its next wait.
            s_copies.bSimulateCoprocessor = TRUE;
            H_COPROC_vSimulate(TRUE);
            U_PING_vSetPlayback(FALSE);
            clearPlaybackFlags();
            writeDepthKeysZero();
            U_PING_vSetSystemState(eNewSystemState);
            return;
        }
        if (eNewSystemState == STATE_PLAYBACK) {
            s_copies.bSimulateCoprocessor = FALSE;
            U_PING_vSetPlayback(TRUE);
            clearPlaybackFlags();
            writeDepthKeysZero();
            T_N_PING_vClearRecordedBeams();
            H_DATABASE_bUpdateEverythingU32(FCC("CSBP"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
            U_PING_vSetSystemState(eNewSystemState);
            return;
        }
    }
    s_copies.bSimulateCoprocessor = FALSE;
    U_PING_vSetPlayback(FALSE);
    clearPlaybackFlags();
    U_PING_vSetSystemState(eNewSystemState);
}

void T_N_PING_vSetTransducerDetectedQuery(BOOLEAN (*pfnQuery)(void)) {
    s_TransducerDetected.vSet(pfnQuery);
}

namespace {

// Maps a frequency to the nearest receiver code by upper bounds that are themselves excluded: 99
// kHz gives the 83 kHz code, 100 kHz the 200 kHz code, and all from 600 kHz up the 800 kHz code.
U8 rxFrequency(U16 u16kHz) {
    if (u16kHz < 60) return RXFREQ_50KHZ;
    if (u16kHz < 100) return RXFREQ_83KHZ;
    if (u16kHz < 300) return RXFREQ_200KHZ;
    if (u16kHz < 600) return RXFREQ_455KHZ;
    return RXFREQ_800KHZ;
}

// The factory test's ping: the one beam asked for, its samples taken from the reply.
S32 s32InlineTestPing(const INLINETEST_SONAR_PING* p) {
    // The static block and the shared reply buffer make this function unfit for two callers at
    // once.
    static MULTI_TX block;
    memset(&block, 0, sizeof block);
    const U8 beam = p->u8Beam;
    const U16 f = p->u16FrequencykHz;
    const U32 samples = p->u32SonarSamples;
    const SIDECHANNELS side = beam == 3 ? RIGHT_SIDE : LEFT_SIDE;
    // All three beam slots get the same frequency and power, and only the slot of the requested
    // beam gets a sample count other than 0. Beams 2 and up share the side slot, where beam 3
    // selects the right side and the others the left.
    S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(
        &block, p->u8Cycles, beam == 1 ? samples : 0, f, f, p->ePower, p->u8Cycles, beam == 0 ? samples : 0,
        f, f, p->ePower, p->u8Cycles, beam >= 2 ? samples : 0, f, f, p->ePower, 0, 0, 0, 0, TXPOWER_AUTO,
        side, rxFrequency(f), p->u8IceMode, p->u8NoiseFilter);
    block.u32SetDepth = p->u32SetDepthFeet;
    H_COPROC_s32Transfer(reinterpret_cast<U8*>(&block), sizeof block, SEND_TO_COPROC);
    U8* reply = gpu8NonCachedDataBlock;
    const S32 got = reply ? H_COPROC_s32Transfer(reply, COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC) : -1;
    if (got <= 0) return -1;
    TX_SEQUENCE echo;
    const U8* start = nullptr;
    // The byte count is returned even when no sequence is found, so a positive result says that
    // data came in, not that the caller's buffers were filled.
    if (!S_DEMULTIPLEX_bExtractTxSequence(reply, (U32)got, &echo, &start)) return got;
    S_DEMULTIPLEX_vGetExtractRxData(start, (U32)got - RX_BLOCK_DATA_OFFSET, p->u8Receiver, p->u16NoiseSamples,
                                    samples, p->pau8Noise, p->pau8Sonar);
    return got;
}

}  // namespace

void T_N_PING_vRegisterHooks(void) {
    T_INLINETEST_vSetSonarPingHook(s32InlineTestPing);
    T_VIEW_vSetPlaybackFreqMenuHooks(S_TRANSDUCER_vUpdateChirpFreqMenu,
                                     S_TRANSDUCER_vUpdateFreqMenusAfterPlayback);
}

void T_N_PING_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_N_PING_vMain", (long)syscall(SYS_gettid));
    T_N_PING_vRegisterDatabaseItems(FALSE);
    vInitialisePingDescriptorQueue();
    L_TASK_SetPriority(0, (PRIORITY)(L_TASK_GetPriority(0) - 5));
    // Holds the first ping back until this key exists in the database, polling every 5 ms.
    U32 u32Mailbox = 0;
    while (!H_DATABASE_bFetchU32(FCC("TSMG"), &u32Mailbox)) L_CLOCK_Sleep(5);

    static const SEMA kWaitList[] = {SEMA_MBOX_PING, SEMA_PING_QNE, 0};
    while (!s_copies.bICEModeChanged) {
        L_MUTEX_LockWait(RES_SONAR_SHARE);
        const SYSTEM_STATE e = U_PING_eGetSystemState();
        // Worked out afresh before each wait, so a sonar switched off or a state changed by the
        // last mail takes effect before the next ping. The mutex keeps the state from changing
        // between the read and the hand-over to the coprocessor layer.
        s_copies.bSimulateCoprocessor = !(s_copies.bSonarEnabled && !isSimulationState(e));
        H_COPROC_vSimulate(s_copies.bSimulateCoprocessor);
        if (isSimulationState(e))
            H_DATABASE_bUpdateEverythingBoolean(FCC("ISEN"), TRUE, P_NORMAL, D_UNKNOWN, nullptr,
                                                DB_NO_TIMEOUT);
        L_MUTEX_Unlock(RES_SONAR_SHARE);

        const S32 s32Sema = L_SEMA_WaitMultiple(kWaitList);
        if (s32Sema == SEMA_MBOX_PING) {
            // Handles all waiting mail before the loop goes round, so a new setting is in place
            // when the next descriptor starts a cycle.
            drainMailbox();
        } else if (s32Sema == SEMA_PING_QNE) {
            s_stats.u32Cycles++;
            pingCycle();
        } else {
            ERROR_error("t_n_ping", __LINE__, "RTOS Fault");
            U_RESET_vReset(FALSE, FALSE);
        }
    }
    endForIceModeChange();
}

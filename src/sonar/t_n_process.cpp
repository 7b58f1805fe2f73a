// The process task: the second half of the sonar road, one ping descriptor at a time.
#include "sonar/t_n_process.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "history/t_n_history_playback.h"
#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"
#include "runtime/u_reset.h"
#include "sonar/s_bottomtype.h"
#include "sonar/s_depth.h"
#include "sonar/s_depthalarm.h"
#include "sonar/s_filter.h"
#include "sonar/s_pescal.h"
#include "sonar/s_transducer.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_process_internal.h"
#include "storage/t_mmc_playback.h"
#include "storage/t_mmc_files.h"

std::atomic<U32> g_u32SpeedOfSoundInWater{1463};

PROCESS_STATE g_sProcess;

U8 s_u8TemporaryStore[PING_MAX_SAMPLES];
U8 s_u8ExpAveragedData[PING_MAX_SAMPLES];
U8 s_u8TmpTvgData[PING_MAX_SAMPLES];

static FISH_TARGET_LIST FishTargetList;
static float sfPlaybackDepth[PROCESS_BEAMS];

// Ping rate of the 200 kHz beam.
static U32 s_au32LastPeriod[64];
static U32 s_u32RunningSum;
static U32 s_u32LastTimeStamp;
static U8 s_u8NextFreeLastPeriodEntry;

U32 T_N_PROCESS_u32MetresToSamples(float fMetres, U32 period) {
    if (period == 0) return 0;
    const U32 c = g_u32SpeedOfSoundInWater.load(std::memory_order_relaxed);
    const double us = (double)fMetres * 2000000.0 / (double)c;
    const U32 t = us <= 0 ? 0 : (us >= 4294967295.0 ? 0xFFFFFFFFu : (U32)us);
    return (U32)(((U64)t + period / 2) / period);
}

static void vReturnDescriptor(PING_DESCRIPTOR* pReturn) {
    PING_DESCRIPTOR* p = pReturn;
    if (L_QUEUE_Put(Q_PING, &p) != 0) {
        ERROR_error("t_n_process.c", __LINE__, "Couldn't return descriptor to queue");
        U_RESET_vReset(FALSE, FALSE);
    }
}

static BOOLEAN bSetA(void) {
    return S_TVG_bLatrelImagingTransducer(S_TRANSDUCER_u8CurrentTransducer());
}
static BOOLEAN bSetB(void) {
    return S_TVG_bNadrelImagingTransducer(S_TRANSDUCER_u8CurrentTransducer());
}

void T_N_PROCESS_vResetPingRate(void) {
    for (U32& e : s_au32LastPeriod) e = 0;
    s_u32RunningSum = s_u32LastTimeStamp = 0;
    s_u8NextFreeLastPeriodEntry = 0;
}

void vUpdatePingRateMeasure(U32 now) {
    const U32 period = now - s_u32LastTimeStamp;
    s_u32LastTimeStamp = now;
    s_u32RunningSum -= s_au32LastPeriod[s_u8NextFreeLastPeriodEntry];
    s_u32RunningSum += period;
    s_au32LastPeriod[s_u8NextFreeLastPeriodEntry] = period;
    U32 average = s_u32RunningSum >> 6;
    if (period > (3 * average) >> 1 || period < (s_u32RunningSum >> 7)) {
        for (U32& e : s_au32LastPeriod) e = period;
        s_u32RunningSum = period << 6;
        average = period;
    }
    H_DATABASE_bUpdateEverythingU32(FCC("CSPT"), average, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    s_u8NextFreeLastPeriodEntry = (U8)((s_u8NextFreeLastPeriodEntry + 1) & 63);
}

// Moves the three sample buffers together by the transducer's depth below the surface.
static void vShiftByDepthOffset(PING_DESCRIPTOR* p, float offset, U32 n) {
    U8* bufs[3] = {p->pu8RawSonarData, p->pu8TvgdData, s_u8TmpTvgData};
    U32 count = std::min(p->u32NumberOfSamples, PING_MAX_SAMPLES);
    if (offset > 0.03f) {
        if (n > PING_MAX_SAMPLES - 1) {
            for (U8* b : bufs) memset(b, 0, PING_MAX_SAMPLES);
            p->u32NumberOfSamples = PING_MAX_SAMPLES;
            return;
        }
        U32 moved;
        if (n + count > PING_MAX_SAMPLES - 1) {
            moved = PING_MAX_SAMPLES - n;
            count = PING_MAX_SAMPLES;
        } else {
            moved = count;
            count += n;
        }
        for (U8* b : bufs) {
            memmove(b + n, b, moved);
            memset(b, 0, n);
        }
        p->u32NumberOfSamples = count;
    } else if (offset < -0.03f) {
        if (n > PING_MAX_SAMPLES - 1) {
            for (U8* b : bufs) memset(b, 0, PING_MAX_SAMPLES);
            p->u32NumberOfSamples = 0;
            return;
        }
        if (n >= count) {
            for (U8* b : bufs) memset(b, 0, count);
            p->u32NumberOfSamples = 0;
            return;
        }
        for (U8* b : bufs) {
            memmove(b, b + n, count - n);
            memset(b + count - n, 0, n);
        }
        p->u32NumberOfSamples = count - n;
    }
}

// Where the bottom search starts, in microseconds of echo time.
static U32 u32StartSearchMicroSeconds(U32 listenUs) {
    const U32 c = g_u32SpeedOfSoundInWater.load(std::memory_order_relaxed);
    if (g_sProcess.db_u32WaterType != WATER_SALT_DEEP) return 1219200 / c;
    if (g_sProcess.s_fLowerDepth > 0)
        return (U32)(std::min(g_sProcess.s_fLowerDepth * 0.05f, 22.0f) * 2000000.0f / (float)c);
    return (U64)listenUs > 121920000ull / c ? 6096000 / c : 1219200 / c;
}

void T_N_PROCESS_vProcessPing(PING_DESCRIPTOR* pReturn) {
    PROCESS_STATE& s = g_sProcess;
    if (!s.s_bSonarEnabled) {
        vReturnDescriptor(pReturn);
        return;
    }
    if (s.s_bRecordSonarActive) T_MMC_vSaveRawDataToMMC(pReturn);
    if (s.s_bPrepareForPlayback && pReturn->u32PingIndex != 0) {
        T_N_HISTORY_vPrepareForPlayback();
        s.s_bPrepareForPlayback = FALSE;
    }
    InvalidBtData();

    const BEAM beam = pReturn->Beam;
    // Outside input may name a beam we have no state for; such a ping is only returned.
    if (beam >= PROCESS_BEAMS) {
        vReturnDescriptor(pReturn);
        return;
    }
    if (pReturn->u32NumberOfSamples > PING_MAX_SAMPLES) pReturn->u32NumberOfSamples = PING_MAX_SAMPLES;

    if (pReturn->u8TransmitCycles != 0) {
        U32 level = 5;
        H_DATABASE_bFetchU32(FCC("SSCL"), &level);
        const U8 u8Level = (U8)std::min<U32>(level, 255);
        U32 u32NoiseCutoff = 0;
        vFilterSonarData(pReturn, &u32NoiseCutoff);

        const BOOLEAN bUseSuppression = beam <= 1;
        const U8* pu8FilteredData =
            (s.s_bExpAverageSelect && beam <= 1) ? s_u8ExpAveragedData : s_u8TemporaryStore;
        const BOOLEAN bSingleGain = ((beam == 2 || beam == 3) && bSetA()) || (beam == 4 && bSetB());
        S_TVG_TvgRawSonar(pReturn, pu8FilteredData, pReturn->pu8TvgdData, u8Level, bUseSuppression,
                          s.db_u32WaterType, 0);
        if (!bSingleGain) {
            U32 scale = 0;
            if (!s.s_bSelectTvgView) scale = beam == 0 ? 308 : (beam == 1 ? 1 : 0);
            U32& cnt = s.s_u32ThresholdCntForExpAvg[beam];
            if (s.s_fCurrentDepth > 50.0f) {
                if (cnt <= 12) cnt++;
            } else if (cnt > 5) {
                cnt--;
            } else {
                cnt = 0;
            }
            pu8FilteredData =
                (s.s_bExpAverageSelect && beam <= 1 && cnt > 5) ? s_u8ExpAveragedData : s_u8TemporaryStore;
            S_TVG_TvgRawSonar(pReturn, pu8FilteredData, s_u8TmpTvgData, u8Level, bUseSuppression,
                              s.db_u32WaterType, scale);
        }

        float offset = 0;
        const BOOLEAN bHaveOffset = H_DATABASE_bFetchFloat(FCC("SDPO"), &offset);
        U32 n = 0;
        const U32 period = pReturn->u32SamplePeriodMicroSeconds;
        if (bHaveOffset) {
            pReturn->fDepthOffsetFeet = offset > 0 ? (float)(offset * 3.2808333290409095) : 0.0f;
            n = T_N_PROCESS_u32MetresToSamples(offset < 0 ? -offset : offset, period);
            if (period) vShiftByDepthOffset(pReturn, offset, n);
        }
        const U32 count = pReturn->u32NumberOfSamples;
        if (u32NoiseCutoff != 0)
            S_FILTER_vNoiseRemoval(count, pReturn->pu8RawSonarData, s_u8TmpTvgData, s_u8TmpTvgData,
                                   (U8)std::min<U32>(u32NoiseCutoff, 255));

        const U8 xdcr = S_TRANSDUCER_u8CurrentTransducer();
        const BOOLEAN bSetBDigital = S_TVG_bNadrelImagingTransducer(xdcr) && s.s_u32DigitalDepthSource == 0;
        if (beam == 2 || beam == 3 || (beam == 4 && !bSetBDigital)) {
            pReturn->fDepthMetres = fSelectBestDepth();
        } else {
            const FOURCHARID key = beam == 1 ? FCC("IDE2") : (bSetBDigital ? FCC("IDE4") : FCC("IDE8"));
            const U32 c = g_u32SpeedOfSoundInWater.load(std::memory_order_relaxed);
            float fDpt;
            if (pReturn->bSimulated) {
                fDpt = pReturn->fDepthMetres + (bHaveOffset ? offset : 0.0f);
            } else {
                const U32 listen = count * period;
                const U32 us = S_DEPTH_u32FindDepth(pReturn, u32StartSearchMicroSeconds(listen), listen);
                fDpt = (float)(c * 5e-7 * us);
                if (pReturn->u32TransmitFrequencyHertz == 200000 && fDpt > 0)
                    BTUpdate(pReturn, fDpt, s.db_u32WaterType);
            }
            if (s.s_u32SystemState == STATE_PLAYBACK && s.s_bReverseScroll) {
                std::fill(sfPlaybackDepth, sfPlaybackDepth + PROCESS_BEAMS, 0.0f);
                if (fDpt > 0) sfPlaybackDepth[beam] = fDpt;
                pReturn->fDepthMetres =
                    T_N_PROCESS_fSelectBestDepthInMeters(sfPlaybackDepth[1], sfPlaybackDepth[0], -1.0f);
            } else if (beam == 4 && s.s_fcidWKFreq == FCC("SSF5") && fDpt > 6.0f) {
                pReturn->fDepthMetres = 0;
            } else {
                H_DATABASE_bUpdateEverythingFloat(key, fDpt, P_NORMAL, D_DEPTH, nullptr, 2);
                pReturn->fDepthMetres = fSelectBestDepth();
                T_N_PROCESS_vUpdateDepthInDatabase(pReturn->fDepthMetres);
            }
            if (beam == 1) vUpdatePingRateMeasure(H_TICK_u32ReadFreeRunningTimerInMilliSeconds());
        }

        // Fish.
        if (pReturn->bSimulated) {
            FishTargetList = pReturn->SimulatedFishList;
            if (FishTargetList.u8NumberOfTargets > FISH_PER_LIST)
                FishTargetList.u8NumberOfTargets = FISH_PER_LIST;
            // The same shift as the samples, so the fish stay on their echoes.
            for (U32 k = 0; k < FishTargetList.u8NumberOfTargets && bHaveOffset; k++) {
                U32& d = FishTargetList.target[k].u32DepthInSamples;
                if (offset > 0.03f)
                    d += n;
                else if (offset < -0.03f)
                    d = d > n ? d - n : 0;
            }
        } else if (bSingleGain) {
            FishTargetList.u8NumberOfTargets = 0;
        } else {
            U8 threshold;
            if (beam == 0)
                threshold = pReturn->u32TransmitFrequencyHertz == 50000 ? s.u8PescalCutOffThreshold50kHz
                                                                        : s.u8PescalCutOffThreshold83kHz;
            else if (beam == 1)
                threshold = s.u8PescalCutOffThreshold200kHz;
            else
                threshold = s.u8PescalCutOffThreshold455kHz;
            if (pReturn->u8PeakNoiseLevel < threshold)
                S_PESCAL_vScanForFish(&FishTargetList, pReturn, s.db_u32WaterType,
                                      (U8)s.db_u32FishSensitivity);
            else
                FishTargetList.u8NumberOfTargets = 0;
        }

        if (beam >= 2) bWaterColBoost(pReturn, pReturn->pu8TvgdData, s.s_s32SelectImagingTvgView);

        if (bSingleGain)
            vOverwriteAccumulator(beam, pReturn);
        else
            vPlaceInAccumulator(beam, pReturn, &FishTargetList);

        U32 rts = 255;
        if (H_DATABASE_bFetchU32(FCC("CSRB"), &rts) && (rts & 0xFF) == beam) L_SEMA_Signal(SEMA_RTS);
    }

    if (s.s_bJiggingModeOn && beam == 1) s.s_bHFBeamProcessed = TRUE;

    const U8 transducer = pReturn->u8Transducer;
    const U8 cycles = pReturn->u8TransmitCycles;
    vReturnDescriptor(pReturn);

    if (s.s_u32RefillAccumulatorBeams != 0) {
        s.s_u32RefillAccumulatorBeams--;
        return;
    }
    if (bCheckAddColumns(beam, cycles) || s.s_u32SystemState == STATE_PLAYBACK) {
        if ((beam == 2 || beam == 3) && s.s_bJiggingModeOn) {
            U32 ssts = 0;
            if (H_DATABASE_bFetchU32(FCC("SSTS"), &ssts) && ssts != 0) {
                if (!s.s_bHFBeamProcessed) return;
                if (beam == 3) s.s_bHFBeamProcessed = FALSE;
            }
        }
        vAddNewColumns(beam, transducer);
    }
}

void T_N_PROCESS_vBlankColumn(BEAM beam) {
    if (beam >= PROCESS_BEAMS) return;
    RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(beam);
    L_MUTEX_LockWait(a->Resource);
    vClearAccumulator(beam, TRUE);
    L_MUTEX_Unlock(a->Resource);
    vAddNewColumns(beam, 0);
}

void T_N_PROCESS_vSetPlaybackMode(U32 mode) {
    PROCESS_STATE& s = g_sProcess;
    if (mode == s.s_u32PlaybackMode) return;
    if (s.s_u32SystemState == STATE_PLAYBACK) {
        const BOOLEAN old = s.s_bReverseScroll;
        const BOOLEAN now = T_N_HISTORY_bReverseScrollForMode(mode, s.s_bReverseScroll);
        s.s_bReverseScroll = now;
        if (s.s_u32PlaybackMode == 12) {
            T_N_HISTORY_vSetReverseScroll(now, FALSE);
        } else if (now != old) {
            if (mode == 12) {
                T_N_HISTORY_vSetReverseScroll(now, TRUE);
            } else {
                // A beam without history is left where it stands.
                U32 stamps[PROCESS_BEAMS] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
                T_N_HISTORY_vLookupColumnPingTimeStamps(now, stamps);
                S32 times[PROCESS_BEAMS];
                for (U32 b = 0; b < PROCESS_BEAMS; b++) times[b] = (S32)stamps[b];
                T_MMC_vSeekPingsInPlaybackFile(times);
                T_N_HISTORY_vSetReverseScroll(now, FALSE);
            }
            s.s_u32RefillAccumulatorBeams = 7;
        }
    } else if (s.s_bReverseScroll) {
        s.s_bReverseScroll = FALSE;
        T_N_HISTORY_vSetReverseScroll(FALSE, FALSE);
    }
    s.s_u32PlaybackMode = mode;
}

void T_N_PROCESS_vStart(void) {
    T_N_PROCESS_vInitColumns();
    T_N_PROCESS_vResetPingRate();
    g_sProcess = PROCESS_STATE{};
    g_sProcess.s_BeamSelected = 255;
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_N_PROCESS_vMain", (long)syscall(SYS_gettid));
    T_N_PROCESS_vRegisterDatabaseItems(FALSE);
    vInitializeAccumulators();
    S_DEPTHALARM_vInitDepthAlarms();
    g_sProcess.s_u32SupportedBeams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    T_N_PROCESS_vInitDepthChoice();
}

// Returns TRUE when the task must end.
static BOOLEAN bHandleMessage(GENERIC_MESSAGE* m) {
    switch (m->Cmd) {
        case CMD_ID_SHUTDOWN:
            if (g_sProcess.s_bRecordSonarActive) {
                T_MMC_vCloseSonarMMCFiles(FALSE);
                g_sProcess.s_bRecordSonarActive = FALSE;
            }
            return TRUE;
        case CMD_ID_NEW_DATA:
            vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(m));
            break;
        case CMD_ID_RESET_POS:
            T_N_PROCESS_vRegisterDatabaseItems(TRUE);
            break;
        case CMD_ID_SONAR_PROCESS_PING: {
            PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(m)->pReturnDescriptor;
            if (p) T_N_PROCESS_vProcessPing(p);
            break;
        }
        case CMD_ID_BLANK_SCROLL_PING:
            T_N_PROCESS_vBlankColumn(reinterpret_cast<MSG_BLANK_SCROLL_PING*>(m)->Beam);
            break;
        case CMD_ID_NEW_PLAYBACK_STATE:
            T_N_PROCESS_vSetPlaybackMode(reinterpret_cast<MSG_NEW_PLAYBACK_STATE*>(m)->u32NewPlaybackState);
            break;
        default:
            break;
    }
    return FALSE;
}

void T_N_PROCESS_vMain(void) {
    T_N_PROCESS_vStart();
    L_SEMA_Wait(SEMA_TNHIST_WAIT);
    for (;;) {
        MsgHeader* h = L_MBOX_ReceiveWait(M_PROCESS);
        if (!h) continue;
        const BOOLEAN bEnd = bHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(h));
        H_MEMORY_vDumpMail(h);
        if (bEnd) break;
    }
    // Drain: every descriptor still in the mailbox goes back to the pool.
    while (MsgHeader* h = L_MBOX_Receive(M_PROCESS)) {
        auto* m = reinterpret_cast<GENERIC_MESSAGE*>(h);
        if (m->Cmd == CMD_ID_SONAR_PROCESS_PING) {
            PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(m)->pReturnDescriptor;
            if (p) vReturnDescriptor(p);
        }
        H_MEMORY_vDumpMail(h);
    }
}

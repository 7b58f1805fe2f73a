// Replay of sonar recordings.

#include "storage/t_mmc_playback.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <string>

#include "base/gp_navig.h"
#include "base/u_datum.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_tick.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_hook.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"
#include "storage/t_mmc_internal.h"
#include "view/t_nav_view.h"
#include "view/t_view.h"

namespace {

U_HOOK<void(BOOLEAN, U32*)> s_LookupColumnPingTimeStamps;
U_HOOK<void()> s_PrepareForPlayback;

constexpr int kBeams = 5;
constexpr U32 kMaxWaitMs = 2000;

struct PLAYBACK {
    FILE* son[kBeams] = {};
    FILE* idx[kBeams] = {};
    S32 nextTime[kBeams] = {-1, -1, -1, -1, -1};
    S32 delay[kBeams] = {-1, -1, -1, -1, -1};
    S32 blankDelay[kBeams] = {300, 300, 300, 300, 300};
    BOOLEAN blank[kBeams] = {};
    BOOLEAN ended[kBeams] = {};  // the beam's last ping has been played
    U32 skip[kBeams] = {};
    S32 seekTimes[kBeams] = {-1, -1, -1, -1, -1};
    bool firstRead = false;
    bool firstPositioning = false;
    S32 currentBeam = -1;
    U32 currentTime = 0;
    U32 recordOffset = 0;
    S32 replayOffset = 0;
    U32 lastMode = PLAYBACK_MODE_STOP;
    U32 connectedTransducer = 0;
    bool transducerKnown = false;
    U8 transducer = 0;
    U32 frequency[kBeams] = {};
};

std::recursive_mutex s_lock;
PLAYBACK s_p;
std::atomic<bool> s_bSeekRequest{false};

bool forwardMode(U32 m) {
    return m >= PLAYBACK_MODE_FORWARD_SLOW && m <= PLAYBACK_MODE_4XFORWARD;
}

bool backwardMode(U32 m) {
    return (m >= PLAYBACK_MODE_4XREVERSE && m <= PLAYBACK_MODE_REVERSE_SLOW) || m == PLAYBACK_MODE_END_FILL;
}

bool read32(FILE* f, U32* v) {
    U8 b[4];
    if (!f || fread(b, 1, 4, f) != 4) return false;
    *v = (U32)b[0] << 24 | (U32)b[1] << 16 | (U32)b[2] << 8 | b[3];
    return true;
}

bool readTimeAt(FILE* idx, long entry, U32* t) {
    return fseek(idx, entry * 8, SEEK_SET) == 0 && read32(idx, t);
}

void closeStreams() {
    for (int b = 0; b < kBeams; b++) {
        if (s_p.son[b]) fclose(s_p.son[b]);
        if (s_p.idx[b]) fclose(s_p.idx[b]);
        s_p.son[b] = s_p.idx[b] = nullptr;
    }
}

void setCpsp(U32 mode) {
    H_DATABASE_bUpdateValueU32(FCC("CPSP"), mode, P_NORMAL);
}

U32 scaled(U32 wait, U32 mode) {
    switch (mode) {
        case PLAYBACK_MODE_REVERSE_SLOW:
        case PLAYBACK_MODE_FORWARD_SLOW:
            return wait * 2;
        case PLAYBACK_MODE_2XREVERSE:
        case PLAYBACK_MODE_2XFORWARD:
            return wait / 2;
        case PLAYBACK_MODE_4XREVERSE:
        case PLAYBACK_MODE_4XFORWARD:
            return wait / 4;
        default:
            return wait;
    }
}

U32 fileBeamToBeam(U32 beam, U8 transducer) {
    if (beam == 3 && T_MMC_bDownImagingTransducer(transducer) && !T_MMC_bSideImagingTransducer(transducer))
        return 4;
    if (beam == 2 && transducer == 15) return 0;
    return beam;
}

enum class Parse { Delivered, Skip, BadSync, ReadError };

// One record at the sonar stream's position into the descriptor.
Parse parseRecord(FILE* son, PING_DESCRIPTOR* p, U32 mode, int beam, U32* heading, U32* speed,
                  bool* posValid) {
    U32 sync = 0;
    if (!read32(son, &sync)) return ferror(son) ? Parse::ReadError : Parse::BadSync;
    const U32 low = sync & 0xFF;
    if ((sync >> 8) != 0xC0DEAB || (low != 0x20 && low != 0x21 && low != 0xC0 && low != 0xC1))
        return Parse::BadSync;
    p->bSimulated = FALSE;
    bool haveX = false, haveY = false;
    U32 samples = 0;
    U8 fileBeam = 0;
    for (;;) {
        const int tag = fgetc(son);
        if (tag == EOF) break;
        const int id = tag & 0x3F;
        const int size = (tag >> 6) == 0 ? 0 : (tag >> 6) == 1 ? 1 : (tag >> 6) == 2 ? 4 : 8;
        if (id == 33) {
            const U32 want = samples > PING_MAX_SAMPLES ? PING_MAX_SAMPLES : samples;
            const size_t got = p->pu8RawSonarData ? fread(p->pu8RawSonarData, 1, want, son) : 0;
            // Only the samples read reach the process task.
            p->u32NumberOfSamples = (U32)got;
            break;
        }
        U8 raw[8] = {};
        if (size && fread(raw, 1, (size_t)size, son) != (size_t)size) break;
        U32 v = 0;
        for (int i = 0; i < size && i < 4; i++) v = v << 8 | raw[i];
        switch (id) {
            case 0:
                p->u32PingIndex = v;
                break;
            case 1:
                s_p.currentTime = v;
                p->u32TimeStampMilliSeconds = v;
                break;
            case 2:
                p->Location.s32LongitudeMM = (S32)v;
                haveX = true;
                break;
            case 3:
                p->Location.s32LatitudeMM = (S32)v;
                haveY = true;
                break;
            case 4:
                *heading = v;
                break;
            case 5:
                *speed = v;
                break;
            case 16:
                fileBeam = (U8)v;
                p->Beam = (BEAM)fileBeamToBeam(fileBeam, p->u8Transducer);
                break;
            case 17:
                p->u8Transducer = (U8)v;
                p->Beam = (BEAM)fileBeamToBeam(fileBeam, p->u8Transducer);
                break;
            case 18:
                p->u32TransmitFrequencyHertz = v;
                break;
            case 19:
                p->u8TransmitCycles = (U8)v;
                if (v && (mode == PLAYBACK_MODE_2XREVERSE || mode == PLAYBACK_MODE_2XFORWARD ||
                          mode == PLAYBACK_MODE_4XREVERSE || mode == PLAYBACK_MODE_4XFORWARD)) {
                    U32& skip = s_p.skip[beam];
                    if (skip == 0) {
                        skip = mode == PLAYBACK_MODE_2XREVERSE || mode == PLAYBACK_MODE_2XFORWARD ? 1 : 3;
                    } else {
                        skip--;
                        return Parse::Skip;
                    }
                }
                break;
            case 20:
                p->u8TransmitPower = (U8)v;
                break;
            case 21:
                p->u32SamplePeriodMicroSeconds = v;
                break;
            case 22:
                p->u8NoiseLevel = (U8)v;
                break;
            case 23:
                p->u8PeakNoiseLevel = (U8)v;
                break;
            case 32:
                samples = v;
                break;
            default:
                break;
        }
    }
    *posValid = haveX && haveY;
    p->Location.bPositionValid = *posValid;
    if (ferror(son)) return Parse::ReadError;
    return Parse::Delivered;
}

void publishPing(PING_DESCRIPTOR* p, U32 heading, U32 speed, bool posValid) {
    T_MMC_vSetPlaybackTransducer(p, FALSE);
    if (posValid) {
        H_DATABASE_bUpdateValueS32(FCC("ILAT"), p->Location.s32LatitudeMM, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("ILON"), p->Location.s32LongitudeMM, P_NORMAL);
        const POINT pt = {p->Location.s32LongitudeMM, p->Location.s32LatitudeMM};
        POSITION deg = {0.0, 0.0};
        nv_MeterToDegr(&pt, &deg);
        U32 datum = DATUM_WGS_84;
        if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum) && datum < (U32)NO_MORE_DATUMS)
            WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, (DATUM_PLANE)datum);
        H_DATABASE_bUpdateValueFloat(FCC("ILTD"), (float)deg.lat, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("ILND"), (float)deg.lon, P_NORMAL);
    } else {
        p->Location.bPositionValid = FALSE;
    }
    if (heading > 0xFFFF)
        H_DATABASE_bUpdateValueFloat(FCC("IHDG"), (float)(heading & 0xFFFF) * 0.1f, P_NORMAL);
    if (speed > 0xFFFF) {
        H_DATABASE_bUpdateValueFloat(FCC("ISPD"), (float)(speed & 0xFFFF) * 0.1f, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("ISOG"), (float)(speed & 0xFFFF) * 0.1f, P_NORMAL);
    }
    U32 start = 0;
    H_DATABASE_bFetchU32(FCC("CRST"), &start);
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), start + s_p.currentTime / 1000, P_NORMAL);
    if (T_NAV_bIsMyChartView((LAYER_ID)-3) || T_NAV_bIsMySkyViewView((LAYER_ID)-3))
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

U32 elapsedSince(U32 start) {
    return H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - start;
}

}  // namespace

void T_MMC_vPlaybackPosition(U32* pu32Time, U32* pu32Bytes, BOOLEAN bWithReplayOffset) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    *pu32Time = s_p.currentTime + (bWithReplayOffset ? (U32)s_p.replayOffset : 0);
    *pu32Bytes = s_p.recordOffset;
}

void T_MMC_vSetPlaybackHistoryHooks(void (*pfnLookupColumnPingTimeStamps)(BOOLEAN, U32[5]),
                                    void (*pfnPrepareForPlayback)(void)) {
    s_LookupColumnPingTimeStamps.vSet(pfnLookupColumnPingTimeStamps);
    s_PrepareForPlayback.vSet(pfnPrepareForPlayback);
}

BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpenFile, const char* pFilename) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    if (!bOpenFile) {
        H_DATABASE_bUpdateValueU32(FCC("SSTS"), s_p.connectedTransducer, P_NORMAL);
        T_MMC_vSetPlaybackTransducer(nullptr, TRUE);
        closeStreams();
        if (T_MMC_eSaveStatus() == BUSY_ENDFILL) T_MMC_vSetSaveStatus(BUSY_ENDFILL_DONE);
        return TRUE;
    }
    closeStreams();
    T_MMC_vResetViewParameters();
    if (!pFilename) return FALSE;
    std::string folder = pFilename;
    const size_t dot = folder.find('.');
    if (dot != std::string::npos) folder.resize(dot);
    folder = DD_PATH_sDevicePath(folder.c_str());
    bool any = false;
    for (int b = 0; b < kBeams; b++) {
        char son[600], idx[600];
        snprintf(son, sizeof son, "%s/B%03d.%s", folder.c_str(), b, "SON");
        snprintf(idx, sizeof idx, "%s/B%03d.%s", folder.c_str(), b, "IDX");
        s_p.son[b] = FS_pOpenRegularAt(AT_FDCWD, son);
        s_p.idx[b] = s_p.son[b] ? FS_pOpenRegularAt(AT_FDCWD, idx) : nullptr;
        if (!s_p.idx[b] && s_p.son[b]) {
            fclose(s_p.son[b]);
            s_p.son[b] = nullptr;
        }
        any = any || s_p.idx[b];
    }
    U32 sts = 0;
    H_DATABASE_bFetchU32(FCC("SSTS"), &sts);
    s_p.connectedTransducer = sts;
    s_p.firstRead = true;
    s_p.firstPositioning = true;
    s_p.currentBeam = -1;
    s_p.currentTime = s_p.recordOffset = 0;
    s_p.replayOffset = 0;
    return any;
}

void T_MMC_vSeekPingsInPlaybackFile(const S32 ps32Times[5]) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    for (int b = 0; b < kBeams; b++) s_p.seekTimes[b] = ps32Times[b];
    s_bSeekRequest = true;
}

void T_MMC_vSetFilePosition(const S32* times, U32 mode, U32 ePlaybackMode) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    for (U32& s : s_p.skip) s = 0;
    T_MMC_vResetViewParameters();
    const bool backward = backwardMode(ePlaybackMode);
    for (int b = 0; b < kBeams; b++) {
        FILE* idx = s_p.idx[b];
        // A beam left alone keeps where it stands.
        if (idx && times && mode != 2 && times[b] < 0) continue;
        s_p.nextTime[b] = -1;
        s_p.delay[b] = -1;
        s_p.blank[b] = FALSE;
        s_p.ended[b] = FALSE;
        if (!idx) continue;
        clearerr(idx);
        if (s_p.firstPositioning) {
            U32 t0 = 0, t5 = 0;
            s_p.blankDelay[b] =
                readTimeAt(idx, 0, &t0) && readTimeAt(idx, 5, &t5) ? (S32)((t5 - t0) / 5) : 300;
        }
        U32 t = 0;
        if (mode == 2) {
            if (fseek(idx, -8, SEEK_END) == 0 && read32(idx, &t)) s_p.nextTime[b] = (S32)t;
        } else if (times) {
            if (fseek(idx, 0, SEEK_SET) != 0) continue;
            while (read32(idx, &t)) {
                if ((S64)t >= times[b]) {
                    s_p.nextTime[b] = (S32)t;
                    s_p.delay[b] = (S32)((S64)t - times[b]);
                    break;
                }
                if (fseek(idx, 4, SEEK_CUR) != 0) break;
            }
            if (backward && times[b] == 0) s_p.blank[b] = TRUE;
        } else if (readTimeAt(idx, 0, &t)) {
            s_p.nextTime[b] = s_p.delay[b] = (S32)t;
            if (backward) s_p.blank[b] = TRUE;
        }
    }
    s_p.firstPositioning = false;
    if (mode == 2) {
        S32 largest = -1;
        for (S32 t : s_p.nextTime) largest = t > largest ? t : largest;
        for (int b = 0; b < kBeams; b++)
            if (s_p.nextTime[b] >= 0) s_p.delay[b] = largest - s_p.nextTime[b];
    }
}

U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* p, S32* wait, U32 mode, BOOLEAN* needSeek) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    S32 dummyWait = 0;
    BOOLEAN noSeek = FALSE;
    if (!wait) wait = &dummyWait;
    if (!needSeek) needSeek = &noSeek;
    if (mode != s_p.lastMode) {
        s_p.lastMode = mode;
        for (U32& s : s_p.skip) s = 0;
    }
    if (T_MMC_eSaveStatus() == BUSY_ENDFILL && mode != PLAYBACK_MODE_END_FILL)
        T_MMC_vSetSaveStatus(BUSY_ENDFILL_DONE);
    const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_p.firstRead) {
        T_MMC_vSetFilePosition(nullptr, 0, mode);
        s_p.firstRead = false;
    }
    if (s_bSeekRequest.exchange(false)) {
        T_MMC_vSetFilePosition(s_p.seekTimes, 0, mode);
        *needSeek = FALSE;
    } else if (*needSeek) {
        s_p.currentBeam = 0;
        *wait = 100;
        return PLAYBACK_NO_PING;
    }
    const bool paused = mode == PLAYBACK_MODE_PAUSED || mode == PLAYBACK_MODE_PAUSED_BEGIN ||
                        mode == PLAYBACK_MODE_PAUSED_END;
    if (mode == PLAYBACK_MODE_BEGIN) T_MMC_vSetFilePosition(nullptr, 0, mode);
    if (mode == PLAYBACK_MODE_END) T_MMC_vSetFilePosition(nullptr, 2, mode);
    const bool backward = backwardMode(mode);
    if (!paused) {
        int best = 0;
        S32 bestDelay = s_p.delay[0] < 0 ? 20000 : (s_p.delay[0] < 20000 ? s_p.delay[0] : 20000);
        for (int b = 1; b < kBeams; b++)
            if (s_p.delay[b] >= 0 && s_p.delay[b] < bestDelay) best = b, bestDelay = s_p.delay[b];
        for (int b = 0; b < kBeams; b++)
            if (b != best && s_p.delay[b] >= 0) s_p.delay[b] -= bestDelay;
        s_p.currentBeam = best;
        s_p.currentTime = s_p.nextTime[best] < 0 ? 0 : (U32)s_p.nextTime[best];
        s_p.replayOffset = 0;
        if (backward) {
            U32 stamps[kBeams] = {};
            s_LookupColumnPingTimeStamps(TRUE, stamps);
            s_p.replayOffset =
                (S32)(U32)((S64)stamps[best] - (s_p.blank[best] ? 0 : (S64)s_p.nextTime[best]));
        }
    }
    const int beam = s_p.currentBeam;
    if (beam < 0 || !s_p.son[beam] || !s_p.idx[beam] || *needSeek) {
        *wait = 100;
        return PLAYBACK_NO_PING;
    }
    if (s_p.blank[beam]) {
        S32 w = s_p.delay[beam];
        if (w < 1 || w > 1999) w = 100;
        w = (S32)scaled((U32)w, mode);
        if (mode == PLAYBACK_MODE_END_FILL) w = 5;
        *wait = w;
        s_p.currentTime = 0;
        s_p.recordOffset = 0;
        T_MMC_vUpdateViewParameters(nullptr, mode);
        s_p.delay[beam] = s_p.blankDelay[beam];
        if (p) p->Beam = (BEAM)beam;
        return PLAYBACK_BLANK_PING;
    }
    if (mode == PLAYBACK_MODE_BEGIN) {
        s_PrepareForPlayback();
        setCpsp(PLAYBACK_MODE_PAUSED_BEGIN);
        T_MMC_vSetPlaybackTransducer(nullptr, TRUE);
        T_MMC_vUpdateViewParameters(nullptr, mode);
        *wait = 300;
        return PLAYBACK_NO_PING;
    }
    if (mode == PLAYBACK_MODE_END) {
        setCpsp(PLAYBACK_MODE_END_FILL);
        if (!T_MMC_bMessageShown()) T_MMC_vShowMessage(BUSY_ENDFILL);
        T_MMC_vUpdateViewParameters(nullptr, mode);
        *wait = 50;
        return PLAYBACK_NO_PING;
    }
    if (!backward && !forwardMode(mode)) {
        T_MMC_vUpdateViewParameters(nullptr, mode);
        *wait = 300;
        return PLAYBACK_NO_PING;
    }
    if (!p) {
        *wait = 100;
        return PLAYBACK_NO_PING;
    }
    if (s_p.ended[beam]) {
        s_p.ended[beam] = FALSE;
        s_p.delay[beam] = -1;
        p->Beam = (BEAM)beam;
        *wait = 10;
        return PLAYBACK_BEAM_ENDED;
    }
    p->bReversePing = backward;
    FILE* son = s_p.son[beam];
    FILE* idx = s_p.idx[beam];
    int bad = 0;  // in halves of a bad record
    for (;;) {
        U32 offset = 0;
        const U32 size = FS_GetFileSize(son);
        if (!read32(idx, &offset) || size == 0xFFFFFFFFu || offset >= size) {
            setCpsp(PLAYBACK_MODE_PAUSED);
            *wait = 300;
            return PLAYBACK_NO_PING;
        }
        clearerr(son);
        fseek(son, (long)offset, SEEK_SET);
        s_p.recordOffset = offset;
        const S32 gap = s_p.delay[beam];
        U32 t = 0;
        if (backward) {
            if (fseek(idx, -16, SEEK_CUR) == 0 && read32(idx, &t))
                s_p.nextTime[beam] = (S32)t;
            else
                s_p.blank[beam] = TRUE;
        } else if (read32(idx, &t)) {
            s_p.nextTime[beam] = (S32)t;
        } else {
            // The last ping is still played; the next read of the beam tells its end.
            s_p.ended[beam] = TRUE;
        }
        const U32 playedTime = s_p.currentTime;
        // In 64 bits: times a damaged index gives may lie anywhere.
        const S64 apart = (S64)s_p.nextTime[beam] - (S64)playedTime;
        const S64 gapMs = apart < 0 ? -apart : apart;
        s_p.delay[beam] = s_p.ended[beam]   ? 0
                          : s_p.blank[beam] ? s_p.blankDelay[beam]
                                            : (S32)(gapMs > 0x7FFFFFFF ? 0x7FFFFFFF : gapMs);
        U32 heading = 0, speed = 0;
        bool posValid = false;
        const Parse r = parseRecord(son, p, mode, beam, &heading, &speed, &posValid);
        if (r == Parse::Skip) {
            *wait = 5;
            return PLAYBACK_NO_PING;
        }
        if (r == Parse::BadSync || r == Parse::ReadError) {
            bad += r == Parse::BadSync ? 2 : 1;
            if (bad > 10) {
                *wait = 100;
                return PLAYBACK_NO_PING;
            }
            continue;
        }
        if (bad >= 10) {
            *wait = 100;
            return PLAYBACK_NO_PING;
        }
        if (mode == PLAYBACK_MODE_END_FILL) {
            *wait = 5;
            return PLAYBACK_PING;
        }
        publishPing(p, heading, speed, posValid);
        const U32 w = scaled(gap < 0 ? 0 : (gap > (S32)kMaxWaitMs ? kMaxWaitMs : (U32)gap), mode);
        const U32 used = elapsedSince(start);
        *wait = w > used ? (S32)(w - used) : 0;
        T_MMC_vUpdateViewParameters(p, mode);
        return PLAYBACK_PING;
    }
}

void T_MMC_vSetEndFillDone(void) {
    if (T_MMC_eSaveStatus() == BUSY_ENDFILL) T_MMC_vSetSaveStatus(BUSY_ENDFILL_DONE);
}

void T_MMC_vCleanupDatabaseAfterPlayback(void) {
    static const FOURCHARID kKeys[] = {FCC("ILAT"), FCC("ILON"), FCC("ILTD"), FCC("ILND"),
                                       FCC("IHDG"), FCC("IDTM"), FCC("ISOG"), FCC("ISPD")};
    for (FOURCHARID k : kKeys) H_DATABASE_vDeleteEntry(k);
}

void T_MMC_vSetPlaybackTransducer(const PING_DESCRIPTOR* p, BOOLEAN bReset) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    if (bReset || !p) {
        s_p.transducerKnown = false;
        return;
    }
    const bool first = !s_p.transducerKnown;
    if (first || p->u8Transducer != s_p.transducer) {
        const U32 t = p->u8Transducer ? p->u8Transducer : s_p.connectedTransducer;
        H_DATABASE_bUpdateEverythingU32(FCC("CPTS"), t, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateValueU32(FCC("SSTS"), t, P_NORMAL);
        s_p.transducer = p->u8Transducer;
    }
    const int b = p->Beam;
    if (b < 4 && (first || s_p.frequency[b] != p->u32TransmitFrequencyHertz)) {
        const FOURCHARID key = b == 0 ? FCC("CPFL") : b == 1 ? FCC("CPF2") : FCC("CPFS");
        H_DATABASE_bUpdateEverythingU32(key, p->u32TransmitFrequencyHertz, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
        s_p.frequency[b] = p->u32TransmitFrequencyHertz;
    }
    s_p.transducerKnown = true;
}

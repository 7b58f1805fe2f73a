// Best depth across the beams, and its publication with the bottom type at most four times a
// second.
#include <cmath>
#include <mutex>

#include "runtime/h_tick.h"
#include "runtime/system_state.h"
#include "sonar/s_bottomtype.h"
#include "sonar/s_depthalarm.h"
#include "sonar/s_transducer.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_process_internal.h"
#include "texts/u_text_info.h"
#include "view/u_view.h"

// Chooses one depth from the readings of several beams and publishes it. fSelectBestDepth reads
// the beam depths from the database and hands them to selectBest, which keeps streaks, or to the
// stateless selectWK; T_N_PROCESS_vUpdateDepthInDatabase writes a depth out at a limited rate.
// BeamDepthHistory holds the live streaks, and each T_N_PROCESS_fSelectBestDepthInMeters call
// copies it with the settings into a snapshot under s_snapshotLock.
// T_N_PROCESS_u32SelectBestDepthInSamples takes its streaks and settings from that snapshot.
BEAM_DEPTH_HISTORY BeamDepthHistory;
static U8 u8Invalid455kHzCnt;
static U32 s_TimeStamp;
static BOOLEAN s_bPublishedOnce;

namespace {

// What the choice depends on besides the depths.
struct CHOICE_CONTEXT {
    WATER_TYPE eWaterType;
    float fLowerDepth;
    BEAM BeamSelected;
    U32 CurrentView;
};

CHOICE_CONTEXT contextNow() {
    const PROCESS_STATE& s = g_sProcess;
    return {s.db_u32WaterType, s.s_fLowerDepth, s.s_BeamSelected, s.s_CurrentView};
}

// The counters and the settings as the process task last left them, for the view task.
std::mutex s_snapshotLock;
BEAM_DEPTH_HISTORY s_snapshotHistory;
CHOICE_CONTEXT s_snapshotContext{WATER_FRESH, 0, 255, 0};

// The counters in h are streaks: a reading that raises one side clears the other. They are updated
// first and then decide which readings may compete. A reading of 0 or less counts as absent, and 0
// is returned when nothing is left to choose.
float selectBest(BEAM_DEPTH_HISTORY& h, const CHOICE_CONTEXT& c, float f200, float fLF, float fST) {
    if (fST > 0 && fST <= 6.0f) {
        h.u32ShortTxBeamValidCnt++;
        h.u32ShortTxBeamInValidCnt = 0;
    } else {
        h.u32ShortTxBeamInValidCnt++;
        h.u32ShortTxBeamValidCnt = 0;
    }
    const bool twoBeamView = c.CurrentView == 33 || c.CurrentView == 74;
    // A 200 reading beyond 150 counts only when beam 1 is selected outside views 33 and 74;
    // otherwise, say at 180, neither counter moves and the streak is kept.
    if (f200 > 0 && (f200 <= 150 || (c.BeamSelected == 1 && !twoBeamView))) {
        h.u32HFBeamValidCnt++;
        h.u32HFBeamInValidCnt = 0;
    } else if (f200 <= 0) {
        h.u32HFBeamValidCnt = 0;
        h.u32HFBeamInValidCnt++;
    }
    if (fLF > 150) {
        h.u32LFBeamValidCnt++;
        h.u32LFBeamInValidCnt = 0;
    } else {
        h.u32LFBeamValidCnt = 0;
        h.u32LFBeamInValidCnt++;
    }

    // Only the first matching rule applies, so the order sets the priority. More than 7 misses
    // drop a beam, more than 5 hits drop the other two.
    bool useST = fST > 0, use200 = f200 > 0, useLF = fLF > 0;
    if (h.u32ShortTxBeamInValidCnt > 7)
        useST = false;
    else if (h.u32ShortTxBeamValidCnt > 5)
        use200 = useLF = false;
    else if (h.u32HFBeamInValidCnt > 7)
        use200 = false;
    else if (h.u32HFBeamValidCnt > 5)
        useST = useLF = false;
    else if (h.u32LFBeamInValidCnt > 7)
        useLF = false;
    else if (h.u32LFBeamValidCnt > 5)
        useST = use200 = false;

    if (useST && fST <= 6.0f) return fST;
    if (c.eWaterType != WATER_SALT_DEEP) {
        if (use200 && useLF) return (c.fLowerDepth > 350 || f200 > 175) ? fLF : f200;
        if (use200) return f200;
        return (useLF && fLF > 150) ? fLF : 0;
    }
    if (use200 && useLF) {
        if (c.fLowerDepth > 350 || f200 > 150) return fLF;
        // With 200 at 100, a low-frequency reading of 95 is within a tenth and gives 100; 160
        // gives 160, while 60 gives 100.
        if (std::fabs(f200 - fLF) <= 0.1f * f200) return f200;
        return fLF >= 150 ? fLF : f200;
    }
    if (use200) return f200;
    return useLF ? fLF : 0;
}

float selectWK(WATER_TYPE eWaterType, float fLowerDepth, float f200, float f455) {
    if (f200 > 0 && f455 > 0) {
        if (eWaterType == WATER_SALT_DEEP) {
            if (std::fabs(f200 - f455) < 0.1f * f200) return f200;
            return fLowerDepth > 350 ? f455 : f200;
        }
        return f455 < 30 ? f455 : f200;
    }
    if (f200 > 0) return f200;
    if (f455 > 0) return f455;
    return 0;
}

}  // namespace

void T_N_PROCESS_vInitDepthChoice(void) {
    BeamDepthHistory = BEAM_DEPTH_HISTORY{};
    BeamDepthHistory.LastChosenBeam = 1;
    u8Invalid455kHzCnt = 0;
    // Lets the next update through whatever the timer says.
    s_bPublishedOnce = FALSE;
    T_N_PROCESS_vPublishDepthChoice();
}

void T_N_PROCESS_vPublishDepthChoice(void) {
    std::lock_guard<std::mutex> lock(s_snapshotLock);
    s_snapshotHistory = BeamDepthHistory;
    s_snapshotContext = contextNow();
}

float T_N_PROCESS_fSelectBestDepthInMeters(float f200, float fLF, float fST) {
    const float r = selectBest(BeamDepthHistory, contextNow(), f200, fLF, fST);
    T_N_PROCESS_vPublishDepthChoice();
    return r;
}

float T_N_PROCESS_fSelectBestDepthInMetersWKModels(float f200, float f455) {
    return selectWK(g_sProcess.db_u32WaterType, g_sProcess.s_fLowerDepth, f200, f455);
}

U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 s200, U32 sLF) {
    // Work on copies: selectBest changes the counters, and a query here must not lengthen the
    // streaks of the process task.
    BEAM_DEPTH_HISTORY h;
    CHOICE_CONTEXT c;
    {
        std::lock_guard<std::mutex> lock(s_snapshotLock);
        h = s_snapshotHistory;
        c = s_snapshotContext;
    }
    const U32 speed = g_u32SpeedOfSoundInWater.load(std::memory_order_relaxed);
    // 26 is the sample period in microseconds and 5e-7 halves the echo time: 1000 samples at 1500
    // m/s are 19.5 m. The return line reverses this and adds 13 to round to the nearest sample:
    // 26013 / 26 = 1000.
    const float d200 = (float)((double)s200 * 26 * speed * 5e-7);
    const float dLF = (float)((double)sLF * 26 * speed * 5e-7);
    float m;
    switch (S_TRANSDUCER_u8CurrentTransducer()) {
        case 19:
        case 20:
            m = dLF;
            break;
        case 15:
        case 17:
        case 18:
        case 28:
        case 30:
        case 31:
        case 33:
        case 35:
        case 36:
            m = selectWK(c.eWaterType, c.fLowerDepth, d200, dLF);
            break;
        default:
            m = selectBest(h, c, d200, dLF, 0);
            break;
    }
    if (m <= 0) return 0;
    return ((U32)((double)m * 2000000.0 / speed) + 13) / 26;
}

// A failed fetch gives 0, but a value fetched with its valid flag off stays in *pf while FALSE is
// returned. fSelectBestDepth can still use that value where the selected beam or view overrides
// the flags.
static BOOLEAN bFetchDepth(const char (&k)[5], float* pf) {
    float v = 0;
    BOOLEAN valid = FALSE;
    const BOOLEAN ok = H_DATABASE_bFetchFloat(FCC(k), &v, &valid);
    *pf = ok ? v : 0;
    return ok && valid && v > 0;
}

float fSelectBestDepth(void) {
    const PROCESS_STATE& s = g_sProcess;
    float f200, fLF, fST;
    BOOLEAN use200 = bFetchDepth("IDE2", &f200);
    BOOLEAN useLF = bFetchDepth("IDE8", &fLF);
    const BOOLEAN useST = bFetchDepth("IDES", &fST);
    const U8 xdcr = S_TRANSDUCER_u8CurrentTransducer();
    if (xdcr == 19 || xdcr == 20) return fLF;
    const LAYER_ID view = U_VIEW_eCurrentView();
    if (s.s_BeamSelected == 5 || s.s_BeamSelected == 15 || s.s_BeamSelected == 16 || view == 33 ||
        view == 74) {
        use200 = useLF = TRUE;
    } else if (s.s_BeamSelected == 0) {
        useLF = TRUE;
        use200 = FALSE;
    } else if (s.s_BeamSelected == 1) {
        use200 = TRUE;
        useLF = FALSE;
    }
    if (s.s_u32DigitalDepthSource != 0 || !S_TVG_bNadrelImagingTransducer(xdcr))
        return T_N_PROCESS_fSelectBestDepthInMeters(use200 ? f200 : 0, useLF ? fLF : 0, useST ? fST : 0);

    float f455;
    BOOLEAN use455 = bFetchDepth("IDE4", &f455);
    // For shallow or absent readings the 455 beam is preferred and 200 shut out, except in
    // simulation and point of sale. If 455 keeps reading 0, six pings return 0; the seventh finds
    // the count at 6, leaves the 200 reading in and starts the count again.
    if (f455 < 5.0f && (!use200 || f200 < 5.0f)) {
        if (u8Invalid455kHzCnt <= 5) {
            if (!use455 || f455 == 0)
                u8Invalid455kHzCnt++;
            else
                u8Invalid455kHzCnt = 0;
            if (s.s_u32SystemState != STATE_SIMULATION && s.s_u32SystemState != STATE_POINT_OF_SALE) {
                use455 = TRUE;
                use200 = FALSE;
            }
        } else {
            u8Invalid455kHzCnt = 0;
        }
    } else {
        u8Invalid455kHzCnt = 0;
    }
    use200 = use200 && f200 > 0;
    use455 = use455 && f455 > 0;
    return T_N_PROCESS_fSelectBestDepthInMetersWKModels(use200 ? f200 : 0, use455 ? f455 : 0);
}

void T_N_PROCESS_vUpdateDepthInDatabase(float fDepthInMetres) {
    PROCESS_STATE& s = g_sProcess;
    const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    // Unsigned subtraction keeps the interval right when the timer wraps: from 0xFFFFFF9C to 100
    // is 200 ms.
    if (s_bPublishedOnce && now - s_TimeStamp <= 250) return;
    const BOOLEAN playback = s.s_u32SystemState == STATE_PLAYBACK;
    // Outside playback the time slot is used up even if the depth turns out to be 0; in playback
    // the time is taken only once a depth has been written.
    if (!playback) {
        s_TimeStamp = now;
        s_bPublishedOnce = TRUE;
    }
    const double value = dConvertToInternal(fDepthInMetres, D_DEPTH, U_METRES);
    if (value <= 0) return;
    if (playback) {
        H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), (float)value, P_NORMAL, D_DEPTH, Info_Title_Depth,
                                          DB_NO_TIMEOUT);
        s_TimeStamp = now;
        s_bPublishedOnce = TRUE;
    } else {
        H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), (float)value, P_NORMAL, D_DEPTH, Info_Title_Depth, 6);
        double bh = -1.0, veg = -1.0;
        // -1 stands for a value that could not be obtained and replaces the earlier one in the
        // database.
        if (!bGetBtBHValue(&bh)) bh = -1.0;
        if (!bGetBtVegValue(&veg)) veg = -1.0;
        H_DATABASE_bUpdateEverythingFloat(FCC("ITWE"), (float)bh, P_NORMAL, D_UNKNOWN, nullptr, 3000);
        H_DATABASE_bUpdateEverythingFloat(FCC("ITVE"), (float)veg, P_NORMAL, D_UNKNOWN, nullptr, 3000);
    }
    s.s_fCurrentDepth = fDepthInMetres;
    S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, (float)value,
                                                      s.db_fDepthAlarm);
}

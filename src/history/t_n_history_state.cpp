/*
 * Holds the one shared history record with the atomics beside it, and converts between metres,
 * display digits and sample indexes. The reset zeroes the whole record and then puts back the
 * defaults that are not zero. The bitmaps must be created after it, because it wipes their
 * pointers and those of the column stores. Settings read back from storage are checked here, and a
 * bad one is replaced both in memory and in the database.
 */
#include "history/t_n_history_state.h"

#include <string.h>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "sonar/t_n_process.h"

HISTORY_STATE g_sHistory;

std::atomic<BOOLEAN> s_bTrackBottomZoom{TRUE};
std::atomic<BOOLEAN> s_bCompositeWKMode{FALSE};
std::atomic<U32> s_db_TransducerSelect{0};
std::atomic<float> s_fCurrentDisplayedLowerRange{0.0f};
std::atomic<U32> s_unitsDepth{U_FEET};

namespace {
// The rings of the seven windows, 820 x 480 pixels each.
U32 au32HistoryBuffer[SONAR_WINDOWS][HISTORY_BITMAP_COLUMNS * HISTORY_BITMAP_ROWS / 2];
}  // namespace

void T_N_HISTORY_vResetState(void) {
    HISTORY_STATE& h = g_sHistory;
    // Zero is not a neutral value everywhere: 0 is a real beam number, so without the NO_BEAM
    // settings below every window would look as if it belonged to beam 0.
    memset(static_cast<void*>(&h), 0, sizeof h);
    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    for (SONAR_WINDOW& w : v.Window) {
        w.Beam = NO_BEAM;
        w.u32HistoryHeight = HISTORY_BITMAP_ROWS;
        w.u32DepthRangeLookback = 40;
        w.ScreenHistory.Resource = RES_HISTORY;
    }
    v.RTSBeam = NO_BEAM;
    v.unitsDepth = U_FEET;
    for (BEAM_INFO& b : h.sBeamInfo) b.beamBlend = NO_BEAM;
    h.CurrentView = NO_VIEW_PRIORITY;
    h.CurrentSplit = SPLIT_FULL_WINDOW;
    h.beamSelect = 1;
    h.db_u32SideBeamView = SIDE_BEAM_BOTH;
    h.db_u32SideBeamViewUpper = SIDE_BEAM_LEFT;
    h.db_u32SideBeamViewLower = SIDE_BEAM_RIGHT;
    h.bDrawDepthLine = TRUE;
    h.u32AmplitudeAdjust = 50;
    h.sbWkFilterNeedsInit = TRUE;
    h.fcidSideScanFrequency = FCC("SSF1");
    h.fcidWKFrequency = FCC("SSF1");
    // The memset cleared this pointer as well; the index array it needs lives in the same record.
    h.StandardBeamGrayScaleTable.ps32IndexTable = h.as32StandardIndex;
    s_bTrackBottomZoom = TRUE;
    s_bCompositeWKMode = FALSE;
    s_db_TransducerSelect = 0;
    s_fCurrentDisplayedLowerRange = 0.0f;
    s_unitsDepth = U_FEET;
}

void T_N_HISTORY_vCreateHistoryBitmaps(void) {
    HISTORY_STATE& h = g_sHistory;
    for (U32 i = 0; i < SONAR_WINDOWS; i++) {
        BITMAP* pBmp = G_BUFFERS_pCreateBitmap(HISTORY_BITMAP_COLUMNS, HISTORY_BITMAP_ROWS,
                                               &h.aHistoryBitmap[i], au32HistoryBuffer[i]);
        G_BMP_vSet(pBmp, COLOR_colEntry(0));
        SONAR_HISTORY& r = h.SonarViewInfo.Window[i].ScreenHistory;
        r.pBmp = pBmp;
        r.u16NextFreeColumn = 0;
        r.Resource = RES_HISTORY;
    }
    for (U32 b = 0; b < STORED_BEAMS; b++) h.sBeamInfo[b].pTSUStore = &h.TSUStore[b];
    h.gbSonarWindowsSetup = TRUE;
}

U32 T_N_HISTORY_u32MetresToSamples(float fMetres) {
    // Written as a negated test so that NaN gives 0 too.
    if (!(fMetres > 0)) return 13 / 26;
    const U32 sound = g_u32SpeedOfSoundInWater.load();
    const U32 c = sound ? sound : 1463;
    // At 1463 m/s, 10 m takes 13670 us there and back, and (13670 + 13) / 26 gives sample 526; the
    // 13 rounds to the nearest sample.
    const double us = (double)fMetres * 2000000.0 / c;
    // Converting a double beyond the U32 range is undefined, so larger depths and infinity stop at
    // sample 165191049.
    if (!(us < 4.0e9)) return 0xFFFFFFFFu / 26;
    return ((U32)us + 13) / 26;
}

U32 T_N_HISTORY_u32MetresToDigits(float fMetres) {
    // The 0.5 rounds to the nearest unit: 10 m is 32.81 feet, becomes 33.31 and is cut to 33.
    const double d = dConvertFromInternal(fMetres, D_DEPTH, T_N_HISTORY_eDepthUnits()) + 0.5;
    if (!(d > 0)) return 0;
    if (!(d < 4.0e9)) return 0xFFFFFFFFu;
    return (U32)d;
}

float T_N_HISTORY_fDigitsToMetres(U32 u32Digits) {
    return (float)dConvertToInternal(u32Digits, D_DEPTH, T_N_HISTORY_eDepthUnits());
}

U32 T_N_HISTORY_u32DigitsToSamples(U32 u32Digits) {
    return T_N_HISTORY_u32MetresToSamples(T_N_HISTORY_fDigitsToMetres(u32Digits));
}

UNIT_TYPE T_N_HISTORY_eDepthUnits(void) {
    const U32 u = s_unitsDepth.load();
    if (u == U_METRES || u == U_FEET || u == U_FATHOMS) return (UNIT_TYPE)u;
    const UNIT_TYPE def = MODEL_bDomesticModel() ? U_FEET : U_METRES;
    log_me("[%d]%s: depth unit %u is none of metres, feet or fathoms, using %u\n", 30, __func__, u, (U32)def);
    // With the default stored here the next call returns early, so the message and the database
    // write are not repeated.
    s_unitsDepth = def;
    g_sHistory.SonarViewInfo.unitsDepth = def;
    H_DATABASE_bUpdateValueU32(FCC("SUDP"), def, P_NORMAL);
    return def;
}

U32 T_N_HISTORY_u32SideBeamView(FOURCHARID fcidKey) {
    U32* pCopy = &g_sHistory.db_u32SideBeamView;
    U32 def = SIDE_BEAM_BOTH;
    if (fcidKey == FCC("SSWU")) {
        pCopy = &g_sHistory.db_u32SideBeamViewUpper;
        def = SIDE_BEAM_LEFT;
    } else if (fcidKey == FCC("SSWL")) {
        pCopy = &g_sHistory.db_u32SideBeamViewLower;
        def = SIDE_BEAM_RIGHT;
    }
    U32 v = 0;
    // If the fetch fails, the copy in the record is used, and it has to pass the same range check.
    if (!H_DATABASE_bFetchU32(fcidKey, &v)) v = *pCopy;
    if (v < SIDE_BEAM_LEFT || v > SIDE_BEAM_BOTH) {
        log_me("[%d]%s: side-beam view %u out of range, using %u\n", 30, __func__, v, def);
        v = def;
        H_DATABASE_bUpdateValueU32(fcidKey, v, P_NORMAL);
    }
    *pCopy = v;
    return v;
}

/*
 * Turns changed settings into changes of the sonar windows, depth ranges, beams and transducer.
 * T_N_HISTORY_vHandleNewData offers a notice to the colour handler first and, if that does not
 * claim the key, picks a case here by key. A case stores the value in g_sHistory or in one of the
 * atomic copies, then asks for as much follow-up as it needs: new ranges, a new window layout, a
 * redraw, a resample or a wake-up of the view. Several cases also write other keys to the settings
 * database, so one change can lead to further notices, and the corrections are built so that they
 * settle. State must be stored before the follow-up calls, because those work from the shared
 * state and not from the notice.
 */
#include "history/t_n_history_react.h"

#include <algorithm>
#include <initializer_list>

#include "history/t_n_history_cursor.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_fishing.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_keys.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_pingselect.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_ranges.h"
#include "history/t_n_history_react_colour.h"
#include "history/t_n_history_readouts.h"
#include "history/t_n_history_renderdigits.h"
#include "history/t_n_history_settings.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_store.h"
#include "history/t_n_history_task.h"
#include "history/t_n_history_view.h"
#include "history/t_n_history_windows.h"
#include "menu/t_info.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "sonar/s_pescal.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_process.h"

// The start values here are repeated in T_N_HISTORY_vResetReactState. Change both together, or a
// reset leaves other values than a fresh start.
std::atomic<BOOLEAN> db_SonarEnabled{TRUE};
std::atomic<U32> s_u32UnZoomedWidth{320};
std::atomic<U32> db_u32ComboViewSonarWindowHeight{480};
std::atomic<U32> db_u32ComboViewSonarWindowWidth{400};
std::atomic<float> s_fRtsWidthMultiplier{1.0f};
std::atomic<float> s_fZoomViewRtsWidthMultiplier{0.0f};
std::atomic<U32> s_u32SonarFlasherZoomRtsWidth{66};
std::atomic<float> s_fFlasherZoomViewRtsWidthMultiplier{0.0f};
std::atomic<BOOLEAN> s_bTemperatureOverlay{FALSE};
std::atomic<U32> s_FishAlarmSize{0};
std::atomic<S32> s_s32ZoomBias{25};
std::atomic<float> fCurrentPingDepthMetres{30.0f};
std::atomic<U32> s_eShortDistanceUnit{U_FEET};
std::atomic<U32> s_u32MaxWK{0};
std::atomic<U32> s_u32OldLang{0};
std::atomic<BOOLEAN> s_bWkEnhanceModeNeedsInit{TRUE};
std::atomic<BOOLEAN> s_bSweepEnhanceModeNeedsInit{TRUE};
std::atomic<U32> s_u32TorvaneConnected{0};
std::atomic<U32> s_u32DovrigConnected{0};
std::atomic<U32> s_u32VtConnected{0};

U32 s_u32LocalTransducer = 0;
U32 s_u32SSTSUpdateTransducer = 0;
U32 s_u32Zavn360Mode = 0;
// While this is set, chirpLimit in the colour handler leaves crossed band limits as they arrive
// instead of correcting them.
BOOLEAN s_bTransducerChanged = FALSE;
BOOLEAN s_bIceModeChanged = FALSE;
BOOLEAN s_bLocalTransducerChange = FALSE;
BOOLEAN s_bTransducerWarning = FALSE;

namespace {

// The system state of the last "CCST" notice (history task only).
U32 s_u32SystemState = 0;

// Speed of sound in metres per second, chosen by waterType.
constexpr U32 kSoundSalt = 1500, kSoundFresh = 1463;

SONAR_WINDOW& win(U32 i) {
    return g_sHistory.SonarViewInfo.Window[i];
}

// Views are compared as S32 because the lists mix named views with plain numbers.
bool viewIn(LAYER_ID v, std::initializer_list<S32> list) {
    return std::find(list.begin(), list.end(), (S32)v) != list.end();
}

// In these views a range change also recomputes the zoom window, and upperRange leaves window 0's
// upper depth alone.
bool zoomView(LAYER_ID v) {
    return viewIn(
        v, {SONAR_ZOOM_VIEW_PRIORITY, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SONAR_ZOOM_ICE_VIEW_PRIORITY});
}
bool sideBeamView(LAYER_ID v) {
    return viewIn(v, {24, 28, 29, 30, 36, 39, 40, 55, 56, 61});
}
bool dualBeamView(LAYER_ID v) {
    return viewIn(v, {SONAR_DUAL_BEAM_VIEW_PRIORITY, SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY});
}
// A change to a view outside this list switches "CCLO" off, see "CVEW".
bool cursor2DView(LAYER_ID v) {
    return viewIn(v, {21, 24, 26, 29, 30, 32, 33, 39, 40, 53, 61, 68, 69, 71, 72, 74, 77});
}

// The next three steps are kept apart because reactions need different mixes: "SSRW" only asks for
// a redraw, while a new transducer needs redraw, resample and wake-up.
void fullRedraw() {
    vTriggerAllTotalScreenUpdate();
}
void resample() {
    g_sHistory.bForceResample = TRUE;
}
void wakeView() {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
void setupRedraw(bool bResample) {
    vSetupSonarWindows();
    fullRedraw();
    if (bResample) resample();
}

// Shared tail of a change to the lower range, the depth unit or the water type. The displayed
// ranges are recomputed first, then the one range that belongs to the current view, and the cursor
// last, so that its depth is worked out against the new ranges.
void rangeFollowUp() {
    const LAYER_ID view = g_sHistory.CurrentView;
    vCalculateDisplayedDepthRanges(TRUE);
    if (zoomView(view))
        vSetupZoomRange(TRUE, 0);
    else if (sideBeamView(view))
        vSetSideBeamRange();
    else if (dualBeamView(view))
        vSetSplitSonarRange();
    if (s_bCursorActive) vUpdateCursorDepthHorizScroll();
}

// The smallest span between the upper and lower range: 3 m, 10 ft or 2 fathoms.
float minDepthRangeDifference(UNIT_TYPE u) {
    switch (u) {
        case U_METRES:
            // Depths are held in metres, so this one needs no conversion. The others convert: 2
            // fathoms are about 3.66 m and 10 ft about 3.05 m.
            return 3.0f;
        case U_FATHOMS:
            return (float)dConvertToInternal(2, D_DEPTH, U_FATHOMS);
        default:
            return (float)dConvertToInternal(10, D_DEPTH, U_FEET);
    }
}

// T_N_PING_bAutoDepthRange decides whether the value stands for automatic. If so, the depth is
// computed and the value itself is not used as a depth; otherwise the value becomes window 0's
// manual lower depth, and the stored upper depth is moved up if the two come too close.
void lowerRange(float value) {
    HISTORY_STATE& h = g_sHistory;
    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    SONAR_WINDOW& w0 = win(0);
    if (T_N_PING_bAutoDepthRange(value, v.unitsDepth)) {
        vAutoSelectLowerDepthRange();
        w0.bManualDepthRange = FALSE;
    } else {
        w0.fLowerDisplayedMetres = value;
        w0.bManualDepthRange = TRUE;
        float upper = 0;
        // With a smallest span of 3 and a new lower depth of 10, the upper may be 7 at most; a
        // stored 8 is replaced by 7. upperRange accepts that 7 without touching the lower depth,
        // as 7 is not greater than 10 - 3, so the two corrections do not chase each other.
        const float limit = value - v.fMinDepthRangeDifference;
        // The limit can be negative: a lower depth of 2 with a span of 3 gives -1, which is stored
        // as 0. For an upper depth of 0, upperRange then raises a manual lower depth to 3. If
        // "SSUD" cannot be fetched, the upper depth is left as it is.
        if (H_DATABASE_bFetchFloat(FCC("SSUD"), &upper) && limit < upper)
            H_DATABASE_bUpdateValueFloat(FCC("SSUD"), std::max(limit, 0.0f), P_NORMAL);
    }
    const LAYER_ID view = h.CurrentView;
    // Copies depth and manual flag from window 0. It must run after the branch above has settled
    // both.
    auto follow = [&](SONAR_WINDOW& w) {
        w.fLowerDisplayedMetres = w0.fLowerDisplayedMetres;
        w.bManualDepthRange = w0.bManualDepthRange;
    };
    // In these views a second window takes over window 0's lower range, and has to have it before
    // rangeFollowUp recomputes the displayed ranges.
    if (view == NADRELIMAGING_PLUS_2D_VIEW_PRIORITY) follow(win(1));
    if (viewIn(view, {39, 40, 61})) follow(win(3));
    rangeFollowUp();
}

// Counterpart of lowerRange: here the upper depth wins and a manual lower depth gives way. In a
// zoom view only that push on the lower depth takes place.
void upperRange(float value) {
    HISTORY_STATE& h = g_sHistory;
    const SONAR_VIEW_INFO& v = h.SonarViewInfo;
    SONAR_WINDOW& w0 = win(0);
    const bool zoom = zoomView(h.CurrentView);
    if (!zoom) {
        w0.fUpperDisplayedMetres = value;
        vCalculateDisplayedDepthRanges(FALSE);
    }
    // With a lower depth of 10 and a span of 3, an upper depth of 8 exceeds 7, so the lower depth
    // becomes 11 and is stored. An automatic lower depth is not pushed, since
    // vAutoSelectLowerDepthRange chooses it.
    if (w0.bManualDepthRange && value > w0.fLowerDisplayedMetres - v.fMinDepthRangeDifference) {
        w0.fLowerDisplayedMetres = value + v.fMinDepthRangeDifference;
        H_DATABASE_bUpdateValueFloat(FCC("SSLD"), w0.fLowerDisplayedMetres, P_NORMAL);
        // The ranges are computed again because the lower depth has changed since the call above.
        vCalculateDisplayedDepthRanges(FALSE);
    }
    if (zoom) return;
    if (dualBeamView(h.CurrentView)) vSetSplitSonarRange();
    if (s_bCursorActive) vUpdateCursorDepthHorizScroll();
}

// Stores the unit and the smallest span that goes with it before any range is computed, because
// both enter into the range checks.
void depthUnits(U32 value) {
    SONAR_VIEW_INFO& v = g_sHistory.SonarViewInfo;
    if (value != U_METRES && value != U_FEET && value != U_FATHOMS) {
        // A stored unit read back from the settings is outside input: fall back, do not reset.
        const UNIT_TYPE def = MODEL_bDomesticModel() ? U_FEET : U_METRES;
        log_me("[%d]%s: depth unit %u is none of metres, feet or fathoms, using %u\n", __LINE__, __func__,
               value, (U32)def);
        value = def;
        // The replacement is written back, so that the stored setting agrees with the unit in use.
        H_DATABASE_bUpdateValueU32(FCC("SUDP"), value, P_NORMAL);
    }
    v.unitsDepth = (UNIT_TYPE)value;
    s_unitsDepth = value;
    v.fMinDepthRangeDifference = minDepthRangeDifference((UNIT_TYPE)value);
    // A manual lower depth survives a change of unit; only an automatic one is chosen anew.
    if (!win(0).bManualDepthRange) vAutoSelectLowerDepthRange();
    rangeFollowUp();
}

// Any non-zero value selects salt water. The speed is set first, so that the ranges below are
// computed with it in place.
void waterType(U32 value) {
    g_u32SpeedOfSoundInWater = value ? kSoundSalt : kSoundFresh;
    if (!win(0).bManualDepthRange) vAutoSelectLowerDepthRange();
    rangeFollowUp();
}

// Derives the short distance unit from the long one: statute miles give feet, kilometres give
// metres, and nautical miles come in a variant for each. For other values nothing is stored and
// the previous short unit stays.
void distanceUnits(U32 value) {
    UNIT_TYPE u;
    if (value == U_STAT_MILES || value == U_NAUT_MILES_FT)
        u = U_FEET;
    else if (value == U_KM || value == U_NAUT_MILES_M)
        u = U_METRES;
    else
        return;
    H_DATABASE_bUpdateValueU32(FCC("SUSD"), u, P_NORMAL);
    s_eShortDistanceUnit = u;
}

// Takes a transducer into use. The comparisons with the previous selection come first, since the
// copies they read are overwritten further down.
void transducerSelection(U32 value) {
    // While s_u32Zavn360Mode is non-zero, the selection is applied but not copied to "SUST".
    if (s_u32Zavn360Mode == 0) H_DATABASE_bUpdateValueU32(FCC("SUST"), value, P_NORMAL);
    s_bTransducerWarning = value >= 19 && value <= 25 && s_u32SSTSUpdateTransducer != 0;
    if (value != s_u32LocalTransducer) s_bTransducerChanged = TRUE;
    // s_u32SSTSUpdateTransducer is 0 until a selection has been handled, so the first one after
    // start keeps the stored chirp frequencies and beam. A pending ice mode change counts as a
    // change even when the transducer number is the same.
    if ((s_bTransducerChanged || s_bIceModeChanged) && s_u32SSTSUpdateTransducer != 0) {
        s_bLocalTransducerChange = TRUE;
        s_bIceModeChanged = FALSE;
        T_N_HISTORY_vResetChirpFrequencies(value);
        // Transducers 19 and 20 go to beam 0; 21, 27 to 31 and 33 to 37 go to beam 1. Others, such
        // as 32, keep the stored beam.
        if (value == 19 || value == 20)
            H_DATABASE_bUpdateValueU32(FCC("SSSV"), 0, P_NORMAL);
        else if (value == 21 || value == 27 || (value >= 28 && value <= 31) || (value >= 33 && value <= 37))
            H_DATABASE_bUpdateValueU32(FCC("SSSV"), 1, P_NORMAL);
    }
    S_TRANSDUCER_vEnable((U8)value);
    // The copies serve later calls: the next selection is compared with s_u32LocalTransducer, and
    // "SSEN" and systemState enable whatever s_db_TransducerSelect holds.
    s_u32SSTSUpdateTransducer = value;
    s_u32LocalTransducer = value;
    s_db_TransducerSelect = value;
    T_N_HISTORY_vSetCompositeWKMode();
    S_TRANSDUCER_vUpdateBeamSelect((U8)value);
    T_N_HISTORY_vSetWKBeamBlend();
    T_N_HISTORY_vRecalculateStandardGrayScaleTable();
    H_DATABASE_bUpdateValueU32(FCC("SZWK"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("YZWK"), 1, P_NORMAL);
    fullRedraw();
    resample();
    wakeView();
}

// Leaving playback rebuilds all three gray scale tables and redraws. This needs the old state, so
// the new one is stored only afterwards.
void systemState(U32 value) {
    const U32 old = s_u32SystemState;
    if (value != old && old == STATE_PLAYBACK) {
        T_N_HISTORY_vLeavePlayback();
        T_N_HISTORY_vRecalculateStandardGrayScaleTable();
        T_N_HISTORY_bCalculateLatrelImagingGrayScaleTable();
        T_N_HISTORY_bCalculateNadrelImagingGrayScaleTable();
        fullRedraw();
        resample();
        wakeView();
    }
    s_u32SystemState = value;
    // Entering one of these states enables the selected transducer again; other states, playback
    // among them, leave it as it is.
    if (value == STATE_NORMAL_RUN || value == STATE_SIMULATION || value == STATE_POINT_OF_SALE)
        S_TRANSDUCER_vEnable((U8)s_db_TransducerSelect.load());
}

// Repeated notices with the same value end at once, so the writes below happen once per real
// change.
void iceMode(BOOLEAN value) {
    HISTORY_STATE& h = g_sHistory;
    if (value == h.bFlasherICEOn) return;
    h.bFlasherICEOn = value;
    // Lets transducerSelection treat its next call as a change even if the default transducer is
    // the one already in use. That function clears the flag.
    s_bIceModeChanged = TRUE;
    if (value && s_u32SystemState != STATE_POINT_OF_SALE)
        for (FOURCHARID k : {FCC("YST2"), FCC("YST3"), FCC("YST4")})
            H_DATABASE_bUpdateValueU32(k, 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), S_TRANSDUCER_u32GetDefaultTransducer(), P_NORMAL);
    vRegisterDatabaseItems(TRUE);
    // The two values belong together: beamForChirpType in the colour handler maps chirp type 13 to
    // beam 1.
    if (value) {
        H_DATABASE_bUpdateValueU32(FCC("SSSV"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SCFT"), 13, P_NORMAL);
    }
    L_SEMA_Signal(SEMA_NVRAM_UPDATE);
    log_me("[%d]%s: ice mode change done\n", __LINE__, __func__);
    if (s_u32SystemState != STATE_POINT_OF_SALE && s_bIceModeChanged) {
        // Fetched for the log line only; the decision rests on s_u32SystemState.
        U32 state = 0;
        H_DATABASE_bFetchU32(FCC("CCST"), &state);
        log_me("[%d]%s: not in point of sale, reboot, s_u32SystemState %d, u32SystemState %d\n", __LINE__,
               __func__, (int)s_u32SystemState, (int)state);
        H_DATABASE_bUpdateValueBoolean(FCC("CSIC"), TRUE, P_NORMAL);
    }
}

// The menu is added once both accessories are connected and removed as soon as the one that
// reported is gone. For example, "IPUF" 1 while "SOFC" is 1 adds it, and "SOFC" 0 then removes it.
// The added flag keeps it from being added or removed twice.
void virtualRemote(bool bThisConnected, bool bOtherConnected) {
    const BOOLEAN added = g_sHistory.bVirtualRemoteSelectAdded;
    if (bThisConnected && bOtherConnected && !added)
        T_N_HISTORY_vMenuVirtualRemoteSelect(TRUE);
    else if (!bThisConnected && added)
        T_N_HISTORY_vMenuVirtualRemoteSelect(FALSE);
}

// Rebuilds the layout only when the answer to "is any box on" flips. Turning on a second box while
// one is already on changes nothing here.
void dataBoxKey() {
    HISTORY_STATE& h = g_sHistory;
    if (h.eDataBoxOption != DATA_BOXES_ON) return;
    // Must be read before T_N_HISTORY_vCheckDataBoxes, which overwrites the flag.
    const BOOLEAN before = h.bAnyDataBoxOn;
    T_N_HISTORY_vCheckDataBoxes();
    if (h.bAnyDataBoxOn == before) return;
    log_me("[%d]%s: call vSetupSonarWindows() & vTriggerAllTotalScreenUpdate()\n", __LINE__, __func__);
    setupRedraw(true);
    wakeView();
}

// A stored value that picks a table entry and lies outside the table: log, use the default.
U32 checkedIndex(const char* key, U32 value, U32 count, U32 def) {
    // The count is the first value that is refused, which is why callers with an enum pass its
    // last entry plus 1.
    if (value < count) return value;
    log_me("[%d]%s: %s = %u out of range, using %u\n", __LINE__, __func__, key, value, def);
    return def;
}

}  // namespace

BOOLEAN T_N_HISTORY_bSonarEnabled(void) {
    return db_SonarEnabled;
}

// Stops at the first non-zero box, since one is enough.
void T_N_HISTORY_vCheckDataBoxes(void) {
    static const char* const general[] = {"SIS1", "SIS2", "SIS3", "SIS4", "SIS5"};
    static const char* const imaging[] = {"SC50", "SC51", "SC52", "SC53", "SC54"};
    const char* const* keys = T_INFO_bFCIDNonZero(FCC("INIP")) ? imaging : general;
    BOOLEAN any = FALSE;
    for (U32 i = 0; i < 5 && !any; i++) {
        const char* k = keys[i];
        // Packs the first character into the lowest byte, the order the database keys need here.
        // The U8 casts keep a negative char from spreading into the higher bytes.
        const FOURCHARID id = (FOURCHARID)(U8)k[0] | (FOURCHARID)(U8)k[1] << 8 | (FOURCHARID)(U8)k[2] << 16 |
                              (FOURCHARID)(U8)k[3] << 24;
        any = T_INFO_bFCIDNonZero(id);
    }
    if (any != g_sHistory.bAnyDataBoxOn) g_sHistory.bAnyDataBoxOn = any;
}

// Also clears the system state remembered for "CCST" and hands on to the colour and view resets,
// so one call covers all three groups.
void T_N_HISTORY_vResetReactState(void) {
    db_SonarEnabled = TRUE;
    s_u32UnZoomedWidth = 320;
    db_u32ComboViewSonarWindowHeight = 480;
    db_u32ComboViewSonarWindowWidth = 400;
    s_fRtsWidthMultiplier = 1.0f;
    s_fZoomViewRtsWidthMultiplier = 0.0f;
    s_u32FlasherRTS = 66;
    s_u32SonarFlasherZoomRtsWidth = 66;
    s_fFlasherZoomViewRtsWidthMultiplier = 0.0f;
    s_bTemperatureOverlay = FALSE;
    s_FishAlarmSize = 0;
    s_s32ZoomBias = 25;
    fCurrentPingDepthMetres = 30.0f;
    s_eShortDistanceUnit = U_FEET;
    s_u32SystemState = 0;
    s_u32MaxWK = 0;
    s_u32OldLang = 0;
    s_bWkEnhanceModeNeedsInit = TRUE;
    s_bSweepEnhanceModeNeedsInit = TRUE;
    s_u32TorvaneConnected = 0;
    s_u32DovrigConnected = 0;
    s_u32VtConnected = 0;
    s_u32LocalTransducer = 0;
    s_u32SSTSUpdateTransducer = 0;
    s_u32Zavn360Mode = 0;
    s_bTransducerChanged = FALSE;
    s_bIceModeChanged = FALSE;
    s_bLocalTransducerChange = FALSE;
    s_bTransducerWarning = FALSE;
    s_u32SonarZoomRtsWidth = 0;
    T_N_HISTORY_vResetColourState();
    T_N_HISTORY_vResetViewState();
}

// The value is read out under each type up front, and each case uses the one that fits its key.
// The case order does not matter, but the colour handler must come first.
void T_N_HISTORY_vHandleNewData(GENERIC_MESSAGE* pMsg) {
    const auto* n = reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg);
    HISTORY_STATE& h = g_sHistory;
    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    const FOURCHARID key = n->FourCharId;
    const U32 u = n->dbValue.u32Val;
    const S32 s = n->dbValue.s32Val;
    const float f = n->dbValue.fVal;
    // Only the low byte counts: 0x100 reads as FALSE.
    const BOOLEAN b = (u & 0xFF) != 0;
    const LAYER_ID view = h.CurrentView;

    // TRUE means the key was claimed there, even if its value changed nothing, so such a key does
    // not reach the switch below.
    if (T_N_HISTORY_bHandleColourData(n)) return;
    switch (key) {
        // Views and window layout.
        case FCC("CVEW"): {
            const LAYER_ID newView = (LAYER_ID)s;
            log_me("[%d]%s: eCurrentView %d, U_VIEW_eCurrentView() %d\n", __LINE__, __func__, (int)newView,
                   (int)U_VIEW_eCurrentView());
            vVerifyAndUpdateWindowSettings(newView);
            vCheckKeyRegistration(newView, UNKNOWN_SPLIT);
            if (!cursor2DView(newView)) H_DATABASE_bUpdateValueBoolean(FCC("CCLO"), FALSE, P_NORMAL);
            // An active cursor does not outlive a change of view or, under "CVAS", of pane.
            if (s_bCursorActive) vMakeCursorInactive();
            T_N_HISTORY_vCircularFlasherSetup(h.bFlasherICEOn);
            break;
        }
        case FCC("CVAS"):
            // The reverse of "CVEW": the pane is known and the view is passed as unknown.
            vCheckKeyRegistration(UNKNOWN_VIEW, (SPLIT_WINDOW_TYPE)s);
            if (s_bCursorActive) vMakeCursorInactive();
            break;
        case FCC("SSZW"):
            s_u32UnZoomedWidth = u;
            vSetupSonarWindows();
            fullRedraw();
            break;
        case FCC("CSCH"):
        case FCC("CSCW"):
            (key == FCC("CSCH") ? db_u32ComboViewSonarWindowHeight : db_u32ComboViewSonarWindowWidth) = u;
            // The size is kept in any case; the layout is rebuilt only in the views listed.
            if (viewIn(view, {53, 77, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY})) setupRedraw(true);
            break;
        case FCC("SDBW"):
            if (viewIn(view, {23, 26, 39, 40, 54, 59, 61})) setupRedraw(true);
            break;
        case FCC("SDBO"):
            h.eDataBoxOption = (DATA_BOXES_OPTION)checkedIndex("SDBO", u, DATA_BOXES_ON + 1, DATA_BOXES_OFF);
            // dataBoxKey ignores box changes while the option is off, so the flag may be stale and
            // has to be refreshed before the layout is built.
            if (h.eDataBoxOption == DATA_BOXES_ON) T_N_HISTORY_vCheckDataBoxes();
            setupRedraw(true);
            wakeView();
            break;
        case FCC("SIS1"):
        case FCC("SIS2"):
        case FCC("SIS3"):
        case FCC("SIS4"):
        case FCC("SIS5"):
        case FCC("SC50"):
        case FCC("SC51"):
        case FCC("SC52"):
        case FCC("SC53"):
        case FCC("SC54"):
            dataBoxKey();
            break;
        case FCC("VKRO"):
            // The window code reads the readout column from this copy.
            h.bVKDataBoxColumn = b;
            vSetupSonarWindows();
            fullRedraw();
            break;
        case FCC("SSQL"):
            v.eQuadLayout =
                (QUAD_LAYOUT)checkedIndex("SSQL", u, QUAD_LAYOUT_3_PANE_SLANTED + 1, QUAD_LAYOUT_HORIZONTAL);
            if (view == SONAR_SIDEVIEW_AND_DOWN) setupRedraw(true);
            break;
        // The values of these keys are not read here; the notice only forces the zoom window to
        // update and the layout to be rebuilt.
        case FCC("SZC1"):
        case FCC("SZC4"):
        case FCC("SZD2"):
        case FCC("SZD3"):
        case FCC("SZDH"):
        case FCC("SZDS"):
        case FCC("SZS2"):
        case FCC("SZCS"):
        case FCC("SZDZ"):
            h.WkZoomWin.bForceUpdate = TRUE;
            vSetupSonarWindows();
            fullRedraw();
            break;
        case FCC("SSDL"):
            v.u32DepthLines = u;
            h.WkZoomWin.bForceUpdate = TRUE;
            break;
        case FCC("SSSP"):
            v.u32ChartSpeed = u;
            break;
        case FCC("SSRW"):
            v.u32RTSWidth = u;
            fullRedraw();
            break;
        case FCC("SZRW"):
            s_u32SonarZoomRtsWidth = u;
            fullRedraw();
            break;
        case FCC("SSRT"):
            s_fRtsWidthMultiplier = f;
            log_me("[%d]%s: RTS window multiplier = %f\n", __LINE__, __func__, (double)f);
            fullRedraw();
            break;
        case FCC("SZRT"):
            s_fZoomViewRtsWidthMultiplier = f;
            log_me("[%d]%s: (zoom view) RTS window multiplier = %f\n", __LINE__, __func__, (double)f);
            fullRedraw();
            break;
        case FCC("SSRF"):
            s_u32FlasherRTS = u;
            log_me("[%d]%s: RTS flasher type = %d\n", __LINE__, __func__, (int)u);
            fullRedraw();
            break;
        case FCC("SFRW"):
            s_u32SonarFlasherZoomRtsWidth = u;
            log_me("[%d]%s: (flasher/zoom view) RTS window type = %d\n", __LINE__, __func__, (int)u);
            fullRedraw();
            break;
        case FCC("SFRT"):
            s_fFlasherZoomViewRtsWidthMultiplier = f;
            log_me("[%d]%s: (flasher/zoom view) RTS window multiplier = %f\n", __LINE__, __func__, (double)f);
            fullRedraw();
            break;
        case FCC("SSCI"):
            v.bColorIntensityBar = b;
            break;
        case FCC("SSFI"):
            v.bPescal = b;
            break;
        case FCC("SSTO"):
            s_bTemperatureOverlay = b;
            break;
        case FCC("SSFA"):
            s_FishAlarmSize = checkedIndex("SSFA", u, FISH_SIZE_ALARM_L + 1, FISH_SIZE_ALARM_OFF);
            T_N_HISTORY_vSetFishAlarmSize((FISH_SIZE_ALARM)s_FishAlarmSize.load());
            break;
        case FCC("SSZB"):
            s_s32ZoomBias = s;
            break;

        // Depth ranges and zoom.
        case FCC("SSLD"):
            lowerRange(f);
            break;
        case FCC("SSUD"):
            upperRange(f);
            break;
        case FCC("SUDP"):
            depthUnits(u);
            break;
        case FCC("SSWA"):
            waterType(u);
            break;
        case FCC("SUDS"):
            distanceUnits(u);
            break;
        case FCC("SSZL"):
            // sizeof gives the number of entries because they are single bytes: with 4 entries,
            // level 3 is kept and level 4 becomes 0.
            v.u32ZoomLevel = checkedIndex("SSZL", u, sizeof u8ZoomLevelTable, 0);
            if (zoomView(view)) vSetupZoomRange(FALSE, 0);
            break;
        case FCC("SSBL"):
            v.bBottomLockZoom = b;
            // Switching bottom lock forces a recalculation, unlike a new zoom level or bottom
            // range.
            if (zoomView(view)) vSetupZoomRange(TRUE, 0);
            vSetupZoomLevelOrBottomRangeMenu();
            vHandlResetBottomAndShowCursorMenu(!b);
            break;
        case FCC("SSBR"):
            v.fBottomRange = f;
            if (zoomView(view)) vSetupZoomRange(FALSE, 0);
            break;
        case FCC("SSSR"):
            vSetSideBeamRange();
            // The menu call gets TRUE from 16.0 upwards, FALSE for 15.9.
            vMenuSideScanRangeOffset(f >= 16.0f);
            break;
        case FCC("VKOL"):
        case FCC("VKOR"):
            (key == FCC("VKOL") ? h.fVKRangeLeftOffset : h.fVKRangeRightOffset) = f;
            vSetSideBeamRange();
            break;
        case FCC("IDEP"):
            h.fCurrentDepth = f;
            vSelectPingMode();
            break;
        case FCC("CSPD"):
            fCurrentPingDepthMetres = f;
            break;

        // Transducer, beams and state.
        case FCC("SSTS"):
            transducerSelection(u);
            break;
        case FCC("LSTS"):
            // Starts the delay timer only; the selection itself is made under "SSTS". Without a
            // timer object the notice has no effect.
            if (s_pTransducerSelectionDelay)
                L_TIMER_Start(s_pTransducerSelectionDelay, 2000, 2000, SEMA_TIMER_TRANSELECTION);
            break;
        case FCC("SSSV"):
            h.beamSelect = (BEAM)checkedIndex("SSSV", u, BEAM_COMBINED_2D + 1, 1);
            vSetupSonarWindows();
            T_N_PROCESS_vClearAllAccumulators();
            vSelectPingMode();
            fullRedraw();
            break;
        case FCC("SSEN"):
            db_SonarEnabled = b;
            // Disabling passes 0 and leaves s_db_TransducerSelect alone, so enabling again brings
            // back the same transducer.
            S_TRANSDUCER_vEnable(b ? (U8)s_db_TransducerSelect.load() : 0);
            vSelectPingMode();
            break;
        case FCC("CSBP"):
            // A repeated mask must not choose the ping mode again or, in playback, clear the
            // accumulators.
            if (u == h.u32ReadBeamPingMask) break;
            h.u32ReadBeamPingMask = u;
            vSelectPingMode();
            if (s_u32SystemState == STATE_PLAYBACK) T_N_PROCESS_vClearAllAccumulators();
            break;
        case FCC("SWKP"):
            h.u32WKPingsSource = u;
            S_TRANSDUCER_vCrossCheckDigitalDepthSource(u);
            break;
        case FCC("SZWK"):
            s_u32MaxWK = u;
            break;
        case FCC("CCST"):
            systemState(u);
            break;
        case FCC("SICE"):
            iceMode(b);
            break;
        case FCC("SLNG"):
            // A new language makes both enhance modes initialise again.
            s_bWkEnhanceModeNeedsInit = TRUE;
            s_bSweepEnhanceModeNeedsInit = TRUE;
            s_u32OldLang = u;
            break;
        case FCC("IPUF"):
            if (u == s_u32TorvaneConnected) break;
            s_u32TorvaneConnected = u;
            virtualRemote(u != 0, s_u32DovrigConnected != 0);
            break;
        case FCC("SOFC"):
            if (u == s_u32DovrigConnected) break;
            s_u32DovrigConnected = u;
            vMenuDovrigWeight(u != 0);
            vMenuDovrigBatteryLow(u != 0);
            virtualRemote(u != 0, s_u32TorvaneConnected != 0);
            break;
        case FCC("OFBT"):
            if (u == s_u32VtConnected) break;
            // Only 2 shows this menu, and only a drop from 2 to 0 or 1 hides it; a step from 2 to
            // 3 leaves it. The old value is needed for this, so it is replaced afterwards.
            if (u == 2)
                vMenuVantrekData(TRUE);
            else if (s_u32VtConnected == 2 && u <= 1)
                vMenuVantrekData(FALSE);
            s_u32VtConnected = u;
            break;
        default:
            break;
    }
}

/*
 * Works out the depth range of each sonar window and keeps it in three forms: metres, display
 * digits and samples. Window 0 comes first, from the automatic range or a manual setting, because
 * the zoom window and, for some transducers, the side windows are derived from its metres. Changes
 * are found by comparing with the old values in g_sHistory; a change marks the affected windows
 * for a total redraw and requests a resample. The last two functions only classify views for key
 * handling.
 */
#include "history/t_n_history_ranges.h"

#include <math.h>

#include <algorithm>
#include <initializer_list>

#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "sonar/s_depth.h"
#include "sonar/s_sonar_icons.h"
#include "texts/u_text_history.h"

const U8 u8ZoomLevelTable[4] = {2, 4, 6, 8};
const float fIceModeZoomLevelTable[4] = {1.5f, 3.0f, 4.5f, 6.0f};

namespace {

const MENU_LIMITS BottomRangeLimits[4] = {
    {U_FEET, 10, 60, 5},
    {U_METRES, 3, 20, 1},
    {U_FATHOMS, 2, 10, 1},
    {U_NONE, 1, 10, 1},
};

// The index must stay below SONAR_WINDOWS.
SONAR_WINDOW& win(U32 i) {
    return g_sHistory.SonarViewInfo.Window[i];
}

// The list holds plain numbers, so the same test also serves for transducer numbers cast to
// LAYER_ID.
bool viewIn(LAYER_ID v, std::initializer_list<S32> list) {
    return std::find(list.begin(), list.end(), (S32)v) != list.end();
}

// Metres are recomputed from the digits, so the samples and the metres describe the same rounded
// range.
void setRangeFromDigits(SONAR_WINDOW& w) {
    w.u32UpperSample = T_N_HISTORY_u32DigitsToSamples(w.u32UpperDigits);
    w.u32LowerSample = T_N_HISTORY_u32DigitsToSamples(w.u32LowerDigits);
    w.fUpperDisplayedMetres = T_N_HISTORY_fDigitsToMetres(w.u32UpperDigits);
    w.fLowerDisplayedMetres = T_N_HISTORY_fDigitsToMetres(w.u32LowerDigits);
}

U32 addDigits(U32 u, S32 offset) {
    // Widened to 64 bits so that a negative offset can't wrap: 30 digits moved by -50 gives 0.
    const S64 v = (S64)u + offset;
    return v < 0 ? 0 : (U32)v;
}

}  // namespace

void vAutoSelectLowerDepthRange(void) {
    T_N_HISTORY_vAutoSelectLowerDepthRangeAt(L_CLOCK_qwGetTimeInMillis());
}

void T_N_HISTORY_vAutoSelectLowerDepthRangeAt(U64 u64NowMs) {
    HISTORY_STATE& h = g_sHistory;
    // An equal depth also renews the time stamp, so a steady bottom at the deepest value never
    // starts the decay.
    if (h.fCurrentDepth >= h.fDeepestDepth) {
        h.fDeepestDepth = h.fCurrentDepth;
        h.u64TimeStampMs = u64NowMs;
    } else {
        const U64 age = u64NowMs - h.u64TimeStampMs;
        // For five seconds the deepest depth holds, so a brief rise of the bottom doesn't change
        // the range. After that the excess over the current depth shrinks: with 20 m deepest, 10 m
        // current and an age of 10 s, it becomes 10 * 0.5 + 10 = 15 m. The time stamp isn't
        // renewed here, so every later call shrinks the remainder again.
        if (age > 5000)
            h.fDeepestDepth = (h.fDeepestDepth - h.fCurrentDepth) * 5000.0f / (float)age + h.fCurrentDepth;
    }
    // A top edge set deeper than the bottom still has to lie within the range, so the deeper of
    // the two drives the choice.
    const float target = std::max(h.fDeepestDepth, win(0).fUpperDisplayedMetres);
    // Clamped because the range selector takes a 16-bit digit count; a plain cast would wrap a
    // large depth to a small one.
    const U32 digits = std::min<U32>(T_N_HISTORY_u32MetresToDigits(target), 0xFFFF);
    const U16 range = S_DEPTH_u16SelectDepthRange((U16)digits, T_N_HISTORY_eDepthUnits());
    win(0).fLowerDisplayedMetres = T_N_HISTORY_fDigitsToMetres(range);
    // "CLDC" is raised only when the range really moves, not on every depth reading.
    if (win(0).fLowerDisplayedMetres != s_fCurrentDisplayedLowerRange.load()) {
        s_fCurrentDisplayedLowerRange = win(0).fLowerDisplayedMetres;
        H_DATABASE_bUpdateValueBoolean(FCC("CLDC"), TRUE, P_NORMAL);
    }
}

void vCalculateDisplayedDepthRanges(BOOLEAN bForceRecalculation) {
    HISTORY_STATE& h = g_sHistory;
    SONAR_WINDOW& w0 = win(0);
    const LAYER_ID view = h.CurrentView;
    // In these views a second window shares the depth scale of window 0 and receives its digits
    // and samples below.
    SONAR_WINDOW* pCompanion = nullptr;
    if (view == NADRELIMAGING_PLUS_2D_VIEW_PRIORITY)
        pCompanion = &win(1);
    else if (viewIn(view,
                    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY,
                     VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY,
                     CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY}))
        pCompanion = &win(3);
    bool changed = false;
    // The tolerance keeps float noise from counting as a change. The upper and lower edges are
    // tested separately, so moving one leaves the other's values alone.
    if (bForceRecalculation || fabsf(w0.fUpperDisplayedMetres - h.fOldUpperDisplayedDepthMetres) > 0.0001f) {
        w0.u32UpperDigits = T_N_HISTORY_u32MetresToDigits(w0.fUpperDisplayedMetres);
        w0.u32UpperSample = T_N_HISTORY_u32DigitsToSamples(w0.u32UpperDigits);
        h.fOldUpperDisplayedDepthMetres = w0.fUpperDisplayedMetres;
        if (pCompanion) {
            pCompanion->u32UpperDigits = w0.u32UpperDigits;
            pCompanion->u32UpperSample = w0.u32UpperSample;
        }
        changed = true;
    }
    if (bForceRecalculation || fabsf(w0.fLowerDisplayedMetres - h.fOldLowerDisplayedDepthMetres) > 0.0001f) {
        // Only the lower edge is published to the database.
        H_DATABASE_bUpdateValueFloat(FCC("CSLD"), w0.fLowerDisplayedMetres, P_NORMAL);
        w0.u32LowerDigits = T_N_HISTORY_u32MetresToDigits(w0.fLowerDisplayedMetres);
        w0.u32LowerSample = T_N_HISTORY_u32DigitsToSamples(w0.u32LowerDigits);
        h.fOldLowerDisplayedDepthMetres = w0.fLowerDisplayedMetres;
        if (pCompanion) {
            pCompanion->u32LowerDigits = w0.u32LowerDigits;
            pCompanion->u32LowerSample = w0.u32LowerSample;
        }
        changed = true;
    }
    if (!changed) return;
    w0.bTriggerTotalScreenUpdate = TRUE;
    if (view == NADRELIMAGING_PLUS_2D_VIEW_PRIORITY) win(1).bTriggerTotalScreenUpdate = TRUE;
    if (viewIn(view, {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY,
                      CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY}))
        win(3).bTriggerTotalScreenUpdate = TRUE;
    h.bForceResample = TRUE;
}

void vSetupZoomRange(BOOLEAN bForceRecalculation, S32 s32ZoomWindowOffset) {
    HISTORY_STATE& h = g_sHistory;
    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    SONAR_WINDOW& z = win(1);
    // Without a positive depth there is no bottom to place the window against, so the previous
    // zoom range stays. A NaN fails this test too.
    if (!(h.fCurrentDepth > 0)) return;

    if (v.bBottomLockZoom) {
        z.bManualDepthRange = FALSE;
        // In bottom lock the range is measured from the bottom, so the upper edge is the chosen
        // bottom range itself. A range of 10 m gives displayed edges of 10 m and 2 m, the lower
        // being a fifth of the upper.
        z.u32UpperDigits = T_N_HISTORY_u32MetresToDigits(v.fBottomRange);
        if (!bForceRecalculation && z.u32UpperDigits == h.u32OldUpperZoomDepthDigits) return;
        z.u32UpperSample = T_N_HISTORY_u32DigitsToSamples(z.u32UpperDigits);
        z.u32LowerSample = z.u32UpperSample / 5;
        z.u32LowerDigits = 0;
        z.fUpperDisplayedMetres = T_N_HISTORY_fDigitsToMetres(z.u32UpperDigits);
        z.fLowerDisplayedMetres = 0.2f * z.fUpperDisplayedMetres;
        z.bTriggerTotalScreenUpdate = TRUE;
        h.bForceResample = TRUE;
        h.u32OldUpperZoomDepthDigits = z.u32UpperDigits;
        return;
    }

    // The mask keeps the index inside the four-entry factor tables.
    const U32 level = v.u32ZoomLevel & 3;
    const float factor = h.bFlasherICEOn ? fIceModeZoomLevelTable[level] : (float)u8ZoomLevelTable[level];
    // The zoom window spans the range of window 0 divided by the factor: 0 to 40 m at level 1
    // gives 10 m normally, or about 13.3 m with the ice factor of 3.
    const U32 height =
        T_N_HISTORY_u32MetresToDigits((win(0).fLowerDisplayedMetres - win(0).fUpperDisplayedMetres) / factor);

    if (s_bTrackBottomZoom) {
        const float H = T_N_HISTORY_fDigitsToMetres(height);
        float upper = h.fUpperZoomDisplayedDepthMetres;
        // A zero height would divide by zero, so the old top edge is kept then.
        if (H > 0) {
            // p is the bottom's position in the window, 0 at the top edge and 1 at the lower one.
            // Between 0.6 and 0.9 the window stays put, so small depth changes don't force a
            // redraw. With H = 10 and depth 30, a top of 26 gives p = 0.4 and moves to 21.5, while
            // a top of 20.5 gives 0.95 and moves to 23.5.
            const float p = (h.fCurrentDepth - upper) / H;
            if (p < 0.6f)
                upper = h.fCurrentDepth - 0.85f * H;
            else if (p > 0.9f)
                upper = h.fCurrentDepth - 0.65f * H;
        }
        // In shallow water the placement can come out above the surface: depth 5 with H = 10 gives
        // -3.5, which becomes 0.
        if (upper < 0) upper = 0;
        h.fUpperZoomDisplayedDepthMetres = upper;
        z.bManualDepthRange = FALSE;
        z.u32UpperDigits = T_N_HISTORY_u32MetresToDigits(upper);
        z.u32LowerDigits = z.u32UpperDigits + height;
    } else {
        // The starting point is the top edge last applied, whichever mode applied it, so manual
        // zoom takes over where bottom tracking left off.
        const U32 U = h.u32OldUpperZoomDepthDigits;
        const S32 c = (S32)h.u32LastZoomLevel - (S32)v.u32ZoomLevel;
        U32 upper = z.u32UpperDigits, lower = z.u32LowerDigits;
        if (s32ZoomWindowOffset == 0) {
            upper = U;
            lower = U + height;
        } else {
            // A move towards the surface is ignored once the top edge is at 0; a move deeper is
            // always taken.
            if (s32ZoomWindowOffset > 0 || z.u32UpperDigits > 0) upper = addDigits(U, s32ZoomWindowOffset);
            // Built from the clamped top edge rather than the raw offset, so the window keeps its
            // height when it reaches the surface.
            if (z.u32LowerDigits > 0) lower = addDigits(U, s32ZoomWindowOffset) + height;
        }
        // With an unchanged level c is 0 and neither branch runs, which also keeps both divisions
        // away from zero.
        if (c > 0) {
            upper /= (U32)c;
            lower *= (U32)c;
        } else if (c < 0) {
            upper *= (U32)-c;
            lower /= (U32)-c;
        }
        z.u32UpperDigits = upper;
        z.u32LowerDigits = lower;
    }

    if (!bForceRecalculation && z.u32UpperDigits == h.u32OldUpperZoomDepthDigits &&
        z.u32LowerDigits == h.u32OldLowerZoomDepthDigits)
        return;
    setRangeFromDigits(z);
    z.bTriggerTotalScreenUpdate = TRUE;
    h.bForceResample = TRUE;
    // These become the comparison values and the starting point of the next call, so they have to
    // be stored after the range is final.
    h.u32OldUpperZoomDepthDigits = z.u32UpperDigits;
    h.u32OldLowerZoomDepthDigits = z.u32LowerDigits;
    h.u32LastZoomLevel = v.u32ZoomLevel;
}

void vSetupZoomLevelOrBottomRangeMenu(void) {
    const HISTORY_STATE& h = g_sHistory;
    struct Pane {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
    };
    const Pane open[] = {{SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW}};
    const Pane ice[] = {{SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
                        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW}};
    // The ice views are two panes, the second being the right half of a split, and the slider has
    // to be added or removed in each.
    const Pane* panes = h.bFlasherICEOn ? ice : open;
    const U32 n = h.bFlasherICEOn ? 2 : 1;
    for (U32 i = 0; i < n; i++) {
        // The slider belongs to bottom lock only; without it the item is taken out of the same
        // panes.
        if (h.SonarViewInfo.bBottomLockZoom)
            U_MENU_bRegisterHotSliderMenu(History_Bottom_Range, &Sonar_Range_icon, MENU_SONAR_ZOOM,
                                          FCC("SSBR"), BottomRangeLimits, nullptr, nullptr, nullptr, M_BASIC,
                                          panes[i].view, panes[i].split);
        else
            U_MENU_bUnregisterHotMenuItem(History_Bottom_Range, panes[i].view, panes[i].split);
    }
}

void vSetSideBeamRange(void) {
    HISTORY_STATE& h = g_sHistory;
    const LAYER_ID view = h.CurrentView;
    // Other views have no side windows to set up, so their ranges and the database stay untouched.
    if (!viewIn(view, {SONAR_SIDEVIEW, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
                       VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY,
                       CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY}))
        return;
    const U32 t = s_db_TransducerSelect.load();
    const bool sideScan = viewIn((LAYER_ID)t, {3, 5, 25, 9, 10, 16, 26, 31, 34, 36, 37, 38});
    if (sideScan) {
        float range = 0;
        H_DATABASE_bFetchFloat(FCC("SSSR"), &range);
        h.fVKRange = range;
        // Windows 1, 3 and 5 get the range here; 2, 4 and 6 are filled from them further down.
        for (U32 i : {1u, 3u, 5u}) {
            win(i).fLowerDisplayedMetres = range;
            win(i).bManualDepthRange = TRUE;
        }
    } else {
        double maximum = 50;
        const UNIT_TYPE units = T_N_HISTORY_eDepthUnits();
        if (units == U_FEET) maximum = dConvertToInternal(160, D_DEPTH, U_FEET);
        if (units == U_FATHOMS) maximum = dConvertToInternal(30, D_DEPTH, U_FATHOMS);
        // Without such a transducer the side windows follow window 0 up to a cap of 50 m, 160 feet
        // or 30 fathoms. With a 40 m range they take 40 m and its manual flag; with 80 m they stop
        // at 50 m as an automatic range.
        const bool fits = maximum >= win(0).fLowerDisplayedMetres;
        for (U32 i = 1; i < SONAR_WINDOWS; i++) {
            win(i).fLowerDisplayedMetres = fits ? win(0).fLowerDisplayedMetres : (float)maximum;
            win(i).bManualDepthRange = fits ? win(0).bManualDepthRange : FALSE;
        }
    }
    H_DATABASE_bFetchFloat(FCC("VKOL"), &h.fVKRangeLeftOffset);
    H_DATABASE_bFetchFloat(FCC("VKOR"), &h.fVKRangeRightOffset);

    U32 sideXducer = 0;
    H_DATABASE_bFetchU32(FCC("YST3"), &sideXducer);
    float autoRange = 0;
    // A range of 2 m or less selects the automatic side range, except for side transducer 16.
    if (win(1).fLowerDisplayedMetres <= 2.0f && sideXducer != 16) {
        float depth = h.fCurrentDepth;
        // The depth used changes only after a move of at least 2 m, which keeps the side range
        // from jittering with each reading.
        if (fabsf(depth - h.fLastDepth) < 2.0f)
            depth = h.fLastDepth;
        else
            h.fLastDepth = depth;
        const double D = dConvertFromInternal(depth, D_DEPTH, U_FEET);
        double feet;
        // The steps meet at their limits, so the range never jumps or falls as the water deepens:
        // 15 feet gives 75, 25 gives 100, 30 gives 120, 38 is capped at 150, 60 gives 180, and
        // from 80 on it stays at 240.
        if (D <= 10)
            feet = 50;
        else if (D <= 20)
            feet = 5 * D;
        else if (D <= 25)
            feet = 100;
        else if (D <= 40)
            feet = std::min(4 * D, 150.0);
        else if (D <= 50)
            feet = 150;
        else
            feet = std::min(3 * D, 240.0);
        autoRange = (float)dConvertToInternal(feet, D_DEPTH, U_FEET);
        for (U32 i : {1u, 3u, 5u}) win(i).fLowerDisplayedMetres = autoRange;
    }
    // Zero is published when the range wasn't chosen automatically.
    H_DATABASE_bUpdateValueFloat(FCC("CVKR"), autoRange, P_NORMAL);

    SONAR_WINDOW& w1 = win(1);
    w1.fUpperDisplayedMetres = 0;
    w1.u32UpperDigits = 0;
    w1.u32UpperSample = 0;
    w1.u32LowerDigits = T_N_HISTORY_u32MetresToDigits(w1.fLowerDisplayedMetres);
    w1.u32LowerSample = T_N_HISTORY_u32DigitsToSamples(w1.u32LowerDigits);
    SONAR_WINDOW& w2 = win(2);
    // Window 2 takes the whole range of window 1, so the two always show the same scale.
    w2.fUpperDisplayedMetres = w1.fUpperDisplayedMetres;
    w2.fLowerDisplayedMetres = w1.fLowerDisplayedMetres;
    w2.u32UpperDigits = w1.u32UpperDigits;
    w2.u32LowerDigits = w1.u32LowerDigits;
    w2.u32UpperSample = w1.u32UpperSample;
    w2.u32LowerSample = w1.u32LowerSample;
    w2.bManualDepthRange = w1.bManualDepthRange;
    w1.bTriggerTotalScreenUpdate = w2.bTriggerTotalScreenUpdate = TRUE;
    h.bForceResample = TRUE;
    h.fOldLeftLowerDisplayedMetres = w1.fLowerDisplayedMetres;

    if (view != SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY) return;
    const float R = w1.fLowerDisplayedMetres;
    // Sets a pair of neighbouring windows, left and left + 1, taking the top edge and manual flag
    // from windows 1 and 2 in that order.
    auto pane = [&](U32 left, float offset) {
        float lower = R;
        // Only a negative offset shortens the pane, and only when both ranges exceed 16, which
        // keeps the result from being derived from a short range. With both at 40 and an offset of
        // -10 the pane ends at 30; an offset of +10 leaves it at 40.
        if (R > 16 && h.fVKRange > 16 && offset < 0) lower = h.fVKRange + offset;
        const U32 digits = T_N_HISTORY_u32MetresToDigits(lower);
        const U32 sample = T_N_HISTORY_u32DigitsToSamples(digits);
        for (U32 i = left; i <= left + 1; i++) {
            const SONAR_WINDOW& src = i == left ? w1 : w2;
            SONAR_WINDOW& w = win(i);
            w.fLowerDisplayedMetres = lower;
            w.u32LowerDigits = digits;
            w.u32LowerSample = sample;
            w.fUpperDisplayedMetres = src.fUpperDisplayedMetres;
            w.u32UpperDigits = src.u32UpperDigits;
            w.u32UpperSample = src.u32UpperSample;
            w.bManualDepthRange = src.bManualDepthRange;
            w.bTriggerTotalScreenUpdate = TRUE;
        }
    };
    pane(3, h.fVKRangeRightOffset);
    pane(5, h.fVKRangeLeftOffset);
    h.bForceResample = TRUE;
}

BOOLEAN T_N_HISTORY_bIs2DZoomKeyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    // UNKNOWN arguments stand for whatever is on screen now, so a caller can ask about the current
    // view without looking it up.
    if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
    if (eSplit == UNKNOWN_SPLIT) eSplit = U_VIEW_eCurrentSplit();
    if (viewIn(eView, {21, 71, 33, 74, 22, 73})) return TRUE;
    // These views qualify only while their left half is active, since the answer depends on the
    // pane as well as the view.
    if (eSplit == SPLIT_LEFT_WINDOW && viewIn(eView, {30, 53, 77, 63, 29, 26})) return TRUE;
    return eSplit == SPLIT_RIGHT_WINDOW && eView == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY;
}

BOOLEAN T_N_HISTORY_bIs2DCheckKeyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
    if (eSplit == UNKNOWN_SPLIT) eSplit = U_VIEW_eCurrentSplit();
    // The list differs from the zoom key's on purpose of use: 32, 72, 70, 68 and 69 appear only
    // here, 33 and 74 only there, and 76 joins the left-split views. A new view number has to be
    // considered for both.
    if (viewIn(eView, {21, 71, 32, 72, 22, 73, 70, 68, 69})) return TRUE;
    return eSplit == SPLIT_LEFT_WINDOW && viewIn(eView, {30, 76, 53, 77, 63, 29, 26});
}

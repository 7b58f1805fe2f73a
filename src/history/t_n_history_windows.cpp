/*
 * Lays out the history windows for the view held in g_sHistory and keeps the position in their
 * column rings. The setup first clears every window and beam pointer, then assigns beams, sizes
 * and pointers by view, and finally shapes the ring bitmaps to each window's scroll direction.
 * Windows name their beam and beams point back to their windows, so both sides are set together.
 * The ring helpers take their length from the bitmap's width and so follow that shaping.
 */
#include "history/t_n_history_windows.h"

#include "graphics/g_bmp.h"
#include "graphics/g_color.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "view/t_view.h"

namespace {

SONAR_WINDOW& win(U32 i) {
    return g_sHistory.SonarViewInfo.Window[i];
}

void assign(U32 i, BEAM beam, U32 height, bool vertical = false) {
    SONAR_WINDOW& w = win(i);
    w.Beam = beam;
    w.u32HistoryHeight = height;
    w.bVerticalScroll = vertical;
}

// A beam number without an entry in sBeamInfo is ignored; its window then has a Beam but no beam
// points back to it.
void setMain(BEAM beam, U32 i) {
    if (beam < HISTORY_BEAMS) g_sHistory.sBeamInfo[beam].pMain = &win(i);
}

// Whether a data-box column narrows the side-scan windows of views 24 and 36.
bool dataBoxColumn(bool needVKRO) {
    const HISTORY_STATE& h = g_sHistory;
    return h.eDataBoxOption == DATA_BOXES_ON && h.bAnyDataBoxOn && (!needVKRO || h.bVKDataBoxColumn);
}

struct Extents {
    U32 left, right;
};

// Returns the extents in window order, left then right, so for the right side the hidden value
// comes first: with 800, 400, 800, 398, 398, 400 the right side alone gives 398 and 800. A value
// that is neither left nor right counts as both sides.
Extents sideExtents(U32 side, U32 leftOnly, U32 leftHidden, U32 rightOnly, U32 rightHidden, U32 bothLeft,
                    U32 bothRight) {
    switch (side) {
        case SIDE_BEAM_LEFT:
            return {leftOnly, leftHidden};
        case SIDE_BEAM_RIGHT:
            return {rightHidden, rightOnly};
        default:
            return {bothLeft, bothRight};
    }
}

// Windows 1 and 2 (or a pane's pair) for one side-beam view; a hidden side gets no beam when
// bDropHidden.
void assignSides(U32 iLeft, U32 iRight, U32 side, Extents e, bool bDropHidden) {
    // A hidden side loses its beam but keeps its extent and vertical scroll, so its bitmap is
    // still shaped like its neighbour's.
    const bool showLeft = side != SIDE_BEAM_RIGHT, showRight = side != SIDE_BEAM_LEFT;
    assign(iLeft, showLeft || !bDropHidden ? 2 : NO_BEAM, e.left, true);
    assign(iRight, showRight || !bDropHidden ? 3 : NO_BEAM, e.right, true);
}

}  // namespace

// The length changes between 800 and 480 with the window's scroll direction, and is 0 without a
// bitmap; the helpers below test for that before they step.
U32 T_N_HISTORY_u32RingLength(const SONAR_HISTORY* pHistory) {
    return pHistory->pBmp ? (U32)pHistory->pBmp->pixels_wide : 0;
}

// Steps in the scroll direction and wraps at the ends: with 800 columns 799 is followed by 0, and
// in reverse 0 is followed by 799.
void T_N_HISTORY_vAdvanceRing(SONAR_HISTORY* pHistory) {
    const U32 n = T_N_HISTORY_u32RingLength(pHistory);
    if (!n) return;
    U32 next = pHistory->u16NextFreeColumn;
    if (g_sHistory.bReverseScroll)
        next = next == 0 ? n - 1 : next - 1;
    else
        next = next + 1 >= n ? 0 : next + 1;
    pHistory->u16NextFreeColumn = (U16)next;
}

// One step back from the next free column, against the current scroll direction: with 800 columns
// a next free column of 0 gives 799 forward and 1 in reverse. The 0 returned without a bitmap
// looks like a real column, so a caller that must tell them apart checks the ring length.
U32 T_N_HISTORY_u32NewestColumn(const SONAR_HISTORY* pHistory) {
    const U32 n = T_N_HISTORY_u32RingLength(pHistory);
    const U32 next = pHistory->u16NextFreeColumn;
    if (!n) return 0;
    if (g_sHistory.bReverseScroll) return next + 1 >= n ? 0 : next + 1;
    return next == 0 ? n - 1 : next - 1;
}

// The ring's lock keeps the setup from changing its shape or position during the copy. Only the
// structure is copied: pBmp still points to the shared bitmap, whose pixels need the lock as
// before.
SONAR_WINDOW T_N_HISTORY_sCopyWindow(const SONAR_WINDOW& w) {
    L_MUTEX_LockWait(w.ScreenHistory.Resource);
    const SONAR_WINDOW copy = w;
    L_MUTEX_Unlock(w.ScreenHistory.Resource);
    return copy;
}

// Expects the new view in h.CurrentView. The view switch calls it with RES_S_INFO held, so the
// ring locks are taken inside that one; taking them the other way round could deadlock.
void vSetupSonarWindows(void) {
    HISTORY_STATE& h = g_sHistory;
    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    // Each view sets only the pointers it uses, so one left from the last view would lead a beam
    // to a window that now shows something else.
    for (BEAM_INFO& b : h.sBeamInfo) b.pMain = b.pZoom = b.pLowerMain = b.pUpperMain = nullptr;
    for (SONAR_WINDOW& w : v.Window) {
        w.Beam = NO_BEAM;
        w.bVerticalScroll = FALSE;
        if (w.ScreenHistory.pBmp) {
            L_MUTEX_LockWait(w.ScreenHistory.Resource);
            G_BMP_vSet(w.ScreenHistory.pBmp, COLOR_colEntry(0));
            L_MUTEX_Unlock(w.ScreenHistory.Resource);
        }
    }
    // Views that do not set this below publish NO_BEAM under "CSRB" at the end.
    v.RTSBeam = NO_BEAM;

    const BEAM sel = h.beamSelect;
    // The combined selection is replaced by beam 1 here only; the window itself keeps the combined
    // one.
    const BEAM rts = sel == BEAM_COMBINED_2D ? 1 : sel;
    switch (h.CurrentView) {
        case SONAR_VIEW_PRIORITY:
        case ZAVN_DIGIT_VIEW_PRIORITY:
        case CHART_PLUS_2D_VIEW_PRIORITY:
        case SONAR_3D_PLUS_2D_VIEW_PRIORITY:
        case SONAR_2D_PLUS_FLASHER_ICE_PRIORITY:
        case SONAR_FLASHER_ICE_PRIORITY:
        case SONAR_ICE_VIEW_PRIORITY:
        case ZAVN_DIGIT_ICE_VIEW_PRIORITY:
        case CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY:
        case CHART_PLUS_2D_ICE_VIEW_PRIORITY:
            assign(0, sel, 480);
            setMain(sel, 0);
            v.RTSBeam = rts;
            break;
        case NADRELIMAGING_VIEW_PRIORITY:
            assign(0, BEAM_NADREL_PICTURE, 480);
            setMain(BEAM_NADREL_PICTURE, 0);
            v.RTSBeam = BEAM_NADREL_PICTURE;
            break;
        case SONAR_SIDEVIEW: {
            assign(0, 1, 240);
            setMain(1, 0);
            const U32 side = T_N_HISTORY_u32SideBeamView(FCC("SSWV"));
            // With both sides shown the extents are 318 and 320 beside a data-box column, or 398
            // and 400 without one. A single side takes the full 640 or 800.
            const Extents e = dataBoxColumn(true) ? sideExtents(side, 640, 320, 640, 318, 318, 320)
                                                  : sideExtents(side, 800, 400, 800, 398, 398, 400);
            assignSides(1, 2, side, e, true);
            if (win(1).Beam != NO_BEAM) setMain(2, 1);
            if (win(2).Beam != NO_BEAM) setMain(3, 2);
            break;
        }
        case NADRELIMAGING_PLUS_2D_VIEW_PRIORITY:
            assign(0, sel, 480);
            assign(1, BEAM_NADREL_PICTURE, 480);
            setMain(sel, 0);
            setMain(BEAM_NADREL_PICTURE, 1);
            v.RTSBeam = rts;
            break;
        case SONAR_SIDESCAN_PLUS_2D_PRIORITY: {
            assign(0, sel, 480);
            setMain(sel, 0);
            // Stays at 50 when the key is absent. A resulting width of 400 gives 199 and 200 for
            // two sides, or 400 for one side alone.
            U32 percent = 50;
            H_DATABASE_bFetchU32(FCC("SZS2"), &percent);
            const U32 w = (U32)T_VIEW_s32SplitViewRightWidth(800, (S32)percent);
            const U32 side = T_N_HISTORY_u32SideBeamView(FCC("SSWV"));
            const Extents e = sideExtents(side, w, w / 2, w, w / 2 - 1, w / 2 - 1, w / 2);
            assignSides(1, 2, side, e, true);
            if (win(1).Beam != NO_BEAM) setMain(2, 1);
            if (win(2).Beam != NO_BEAM) setMain(3, 2);
            v.RTSBeam = rts;
            break;
        }
        case SONAR_ZOOM_VIEW_PRIORITY:
        case SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY:
        case SONAR_ZOOM_ICE_VIEW_PRIORITY:
            // Both windows show the same beam, which reaches window 0 through pMain and window 1
            // through pZoom.
            assign(0, sel, 480);
            assign(1, sel, 480);
            setMain(sel, 0);
            if (sel < HISTORY_BEAMS) h.sBeamInfo[sel].pZoom = &win(1);
            v.RTSBeam = rts;
            break;
        case SONAR_DUAL_BEAM_VIEW_PRIORITY:
        case SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY:
            // Windows and beams cross here: window 0 shows beam 1 and window 1 shows beam 0, and
            // the pointers follow the same order.
            assign(0, 1, 480);
            assign(1, 0, 480);
            setMain(1, 0);
            setMain(0, 1);
            break;
        case SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY: {
            assign(0, sel, 480);
            setMain(sel, 0);
            U32 percent = 50;
            H_DATABASE_bFetchU32(FCC("SZSH"), &percent);  // read, but the extents do not follow it
            const bool box = dataBoxColumn(false);
            auto extents = [box](U32 side) {
                return box ? sideExtents(side, 640, 320, 640, 319, 319, 320)
                           : sideExtents(side, 800, 400, 800, 399, 399, 400);
            };
            const U32 sideMain = T_N_HISTORY_u32SideBeamView(FCC("SSWV"));
            const U32 sideLower = T_N_HISTORY_u32SideBeamView(FCC("SSWL"));
            const U32 sideUpper = T_N_HISTORY_u32SideBeamView(FCC("SSWU"));
            // Windows 1 and 2, 3 and 4, 5 and 6 form left and right pairs, each with its own side
            // setting, so one pair can show both sides while another shows one.
            assignSides(1, 2, sideMain, extents(sideMain), true);
            assignSides(3, 4, sideLower, extents(sideLower), true);
            assignSides(5, 6, sideUpper, extents(sideUpper), true);
            // Pointers of hidden sides stay, so the pane keeps its ring when the side comes back.
            h.sBeamInfo[2].pMain = &win(1);
            h.sBeamInfo[3].pMain = &win(2);
            h.sBeamInfo[2].pLowerMain = &win(3);
            h.sBeamInfo[3].pLowerMain = &win(4);
            h.sBeamInfo[2].pUpperMain = &win(5);
            h.sBeamInfo[3].pUpperMain = &win(6);
            break;
        }
        case CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY:
            assign(0, BEAM_NADREL_PICTURE, 480);
            setMain(BEAM_NADREL_PICTURE, 0);
            break;
        case CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY: {
            U32 percent = 50;
            H_DATABASE_bFetchU32(FCC("SZC1"), &percent);  // read, but the windows do not follow it
            assign(0, sel, 240);
            // The second picture is in window 3, not 1, so the lookback below and the range copy
            // of the view switch use 3 for this view as well.
            assign(3, BEAM_NADREL_PICTURE, 240);
            setMain(sel, 0);
            setMain(BEAM_NADREL_PICTURE, 3);
            break;
        }
        default:
            break;
    }

    U32 lookback = 40;
    if (h.CurrentView == SONAR_ZOOM_VIEW_PRIORITY ||
        h.CurrentView == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY ||
        h.CurrentView == SONAR_ZOOM_ICE_VIEW_PRIORITY) {
        U32 unzoomed = 200;
        // A stored value counts only below 200: 120 gives 120, while 350 or an absent key gives
        // 200. Views without zoom keep 40.
        if (H_DATABASE_bFetchU32(FCC("SSZW"), &unzoomed) && unzoomed < 200)
            lookback = unzoomed;
        else
            lookback = 200;
    }
    win(0).u32DepthRangeLookback = lookback;
    if (h.CurrentView == NADRELIMAGING_PLUS_2D_VIEW_PRIORITY) win(1).u32DepthRangeLookback = 40;
    if (h.CurrentView == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY) win(3).u32DepthRangeLookback = 40;

    for (SONAR_WINDOW& w : v.Window) {
        BITMAP* b = w.ScreenHistory.pBmp;
        if (!b) continue;
        // Both shapes hold 384000 pixels, so turning a window needs no other buffer. Windows
        // without a beam are shaped too.
        const S32 wide = w.bVerticalScroll ? 480 : 800, high = w.bVerticalScroll ? 800 : 480;
        // The view and process tasks read the ring's shape under its lock.
        L_MUTEX_LockWait(w.ScreenHistory.Resource);
        b->pixels_wide = b->pixels_wide_full_screen = wide;
        b->pixels_high = b->pixels_high_full_screen = high;
        b->s32ClipLeft = b->s32ClipLeft_full_screen = 0;
        b->s32ClipBottom = b->s32ClipBottom_full_screen = 0;
        // Clip limits are inclusive, hence 799 for a width of 800.
        b->s32ClipRight = b->s32ClipRight_full_screen = wide - 1;
        b->s32ClipTop = b->s32ClipTop_full_screen = high - 1;
        b->__u32PixelWidthOfBuffer = (U32)wide;
        b->__u32PixelHeightOfBuffer = (U32)high;
        // A position from an 800-column ring can lie outside one of 480: 650 starts again at 0,
        // while 300 stays.
        if (w.ScreenHistory.u16NextFreeColumn >= (U32)wide) w.ScreenHistory.u16NextFreeColumn = 0;
        L_MUTEX_Unlock(w.ScreenHistory.Resource);
    }
    H_DATABASE_bUpdateValueU32(FCC("CSRB"), v.RTSBeam, P_NORMAL);
}

// Answers from the layer and pane alone, without looking at the windows, so it also works for a
// layer that is not the current one. Layers with a vertical picture in one pane depend on the
// split; the first two ignore it.
BOOLEAN bVerticalScrollingWindow(LAYER_ID eLayer, SPLIT_WINDOW_TYPE eSplit) {
    switch (eLayer) {
        case SONAR_SIDEVIEW:
        case SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY:
            return TRUE;
        case SONAR_SIDESCAN_PLUS_2D_PRIORITY:
        case CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY:
            return eSplit == SPLIT_RIGHT_WINDOW;
        case CHART_PLUS_SIDESCAN_VIEW_PRIORITY:
        case VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY:
        case VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY:
            return eSplit == SPLIT_LEFT_WINDOW;
        default:
            return FALSE;
    }
}

// Passes on whatever range window 0 holds, so that range has to be up to date before the call.
void vSetSplitSonarRange(void) {
    const LAYER_ID view = g_sHistory.CurrentView;
    const bool third = view == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY ||
                       view == VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY ||
                       view == CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY;
    T_N_HISTORY_vCopyDepthRange(win(0), win(third ? 3 : 1));
}

// Takes over the limits, their digits and samples, and the manual and redraw flags. The target
// keeps its beam, height, scroll direction, lookback and ring. No lock is taken here; the view
// switch calls it under RES_S_INFO.
void T_N_HISTORY_vCopyDepthRange(const SONAR_WINDOW& s, SONAR_WINDOW& d) {
    d.fUpperDisplayedMetres = s.fUpperDisplayedMetres;
    d.fLowerDisplayedMetres = s.fLowerDisplayedMetres;
    d.u32UpperDigits = s.u32UpperDigits;
    d.u32LowerDigits = s.u32LowerDigits;
    d.u32UpperSample = s.u32UpperSample;
    d.u32LowerSample = s.u32LowerSample;
    d.bManualDepthRange = s.bManualDepthRange;
    d.bTriggerTotalScreenUpdate = s.bTriggerTotalScreenUpdate;
}

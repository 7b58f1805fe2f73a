/*
 * Keeps the sonar cursor's position, pane and on/off state, and decides which views react to it.
 * Activation centres the cursor, publishes its readouts, claims keys and pauses playback;
 * deactivation hands these back. Moves step the position, jump over dividers, clamp to the cursor
 * pane and publish again. A show request from the menu task is only flagged here, and the history
 * task picks it up when its semaphore wakes it.
 */
#include "history/t_n_history_cursor.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>

#include "history/t_n_history.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_keys.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_readouts.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_windows.h"
#include "menu/t_menu.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "view/t_view.h"

std::atomic<BOOLEAN> s_bShowCursor{FALSE};

namespace {

std::atomic<S32> s_s32CursorX{0}, s_s32CursorY{0};
std::atomic<BOOLEAN> s_bShowCursorRequested{FALSE};
// Guards the whole rectangle, so that a reader does not get edges from two different panes.
std::mutex s_CursorWindowLock;
WINDOW_LOCATION CursorWindow = {0, 0, 0, 0};

bool in(S32 v, std::initializer_list<S32> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

LAYER_ID resolve(LAYER_ID v) {
    return v == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : v;
}

SPLIT_WINDOW_TYPE resolve(SPLIT_WINDOW_TYPE s) {
    return s == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : s;
}

// A failed fetch counts as not being in playback.
bool inPlayback() {
    U32 state = 0;
    return H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_PLAYBACK;
}

// The task's copy of the view follows the view manager; written only when it differs, under
// the lock the other readers of the windows take.
LAYER_ID refreshCurrentView() {
    const LAYER_ID view = U_VIEW_eCurrentView();
    if (g_sHistory.CurrentView != view) {
        L_MUTEX_LockWait(RES_S_INFO);
        g_sHistory.CurrentView = view;
        L_MUTEX_Unlock(RES_S_INFO);
    }
    return view;
}

S32 clamp(S32 v, S32 lo, S32 hi) {
    return std::min(std::max(v, lo), hi);
}

}  // namespace

// The sets are tested by view number; in the split views the answer also depends on which pane is
// asked about.
BOOLEAN T_N_HISTORY_bIsLatrelImageView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    const S32 v = resolve(eView);
    const SPLIT_WINDOW_TYPE s = resolve(eSplit);
    if (in(v, {24, 36})) return TRUE;
    if (s == SPLIT_LEFT_WINDOW && in(v, {39, 40})) return TRUE;
    return s == SPLIT_RIGHT_WINDOW && v == 61;
}

BOOLEAN T_N_HISTORY_bIsNadrelImageView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    const S32 v = resolve(eView);
    const SPLIT_WINDOW_TYPE s = resolve(eSplit);
    if (v == NADRELIMAGING_VIEW_PRIORITY) return TRUE;
    if (s == SPLIT_RIGHT_WINDOW && in(v, {59, 26, 39, 40, 61})) return TRUE;
    return s == SPLIT_LEFT_WINDOW && in(v, {54, 37});
}

BOOLEAN T_N_HISTORY_bIsZoomRangeView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    const S32 v = resolve(eView);
    if (in(v, {32, 72})) return TRUE;
    return v == 69 && resolve(eSplit) == SPLIT_RIGHT_WINDOW;
}

BOOLEAN T_N_HISTORY_bIsFlasherView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    const S32 v = resolve(eView);
    if (v == SONAR_FLASHER_ICE_PRIORITY) return TRUE;
    return resolve(eSplit) == SPLIT_LEFT_WINDOW && in(v, {68, 76, 69});
}

POINT T_N_HISTORY_ptCursorPosition(void) {
    return POINT{s_s32CursorX.load(), s_s32CursorY.load()};
}

void T_N_HISTORY_vSetCursorPosition(POINT pt) {
    s_s32CursorX = pt.x;
    s_s32CursorY = pt.y;
}

WINDOW_LOCATION T_N_HISTORY_sCursorWindow(void) {
    std::lock_guard<std::mutex> lock(s_CursorWindowLock);
    return CursorWindow;
}

void T_N_HISTORY_vSetCursorWindow(const WINDOW_LOCATION* pWindow) {
    std::lock_guard<std::mutex> lock(s_CursorWindowLock);
    CursorWindow = *pWindow;
}

// Leaves an empty cursor pane at the origin, which pins any move to 0, 0 until a renderer sets a
// real pane. s_bCursorActive is not touched.
void T_N_HISTORY_vResetCursor(void) {
    s_s32CursorX = 0;
    s_s32CursorY = 0;
    s_bShowCursor = FALSE;
    s_bShowCursorRequested = FALSE;
    const WINDOW_LOCATION none = {0, 0, 0, 0};
    T_N_HISTORY_vSetCursorWindow(&none);
}

// The view is refreshed first, because the pane test should judge the view now on screen.
// Vertically scrolling panes need the whole rectangle to place the cursor, the others just its
// right edge.
void vUpdateCursorReadouts(void) {
    const LAYER_ID view = refreshCurrentView();
    const SPLIT_WINDOW_TYPE pane = U_VIEW_eCurrentSplit();
    if (!T_N_HISTORY_bIsMyCursorView(view, pane)) return;
    const POINT pt = T_N_HISTORY_ptCursorPosition();
    const WINDOW_LOCATION cw = T_N_HISTORY_sCursorWindow();
    if (bVerticalScrollingWindow(view, pane))
        vUpdateSonarCursorPositionVerticalScroll(&pt, &cw);
    else
        vUpdateSonarCursorPositionHorizScroll(&pt, cw.s32ClipRight);
}

void T_N_HISTORY_vSetCursorActive(void) {
    const HISTORY_STATE& h = g_sHistory;
    U32 readouts = 0;
    H_DATABASE_bFetchU32(FCC("VKRO"), &readouts);
    const WINDOW_LOCATION cw = T_N_HISTORY_sCursorWindow();
    S32 left = cw.s32ClipLeft;
    const LAYER_ID view = h.CurrentView;
    // The two side views keep their full width when the readouts are off. Otherwise a pane from 0
    // to 799 with data boxes starts at 160, and the cursor lands at x 479.
    if ((readouts || (view != SONAR_SIDEVIEW && view != SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY)) &&
        h.eDataBoxOption == DATA_BOXES_ON && left < 160)
        left = 160;  // the data-box column covers the pane's left 160 pixels
    T_N_HISTORY_vSetCursorPosition(
        POINT{(left + cw.s32ClipRight) / 2, (cw.s32ClipBottom + cw.s32ClipTop) / 2});
    vUpdateCursorReadouts();

    U_KEYBOARD_bRegisterKeys(M_HISTORY, KEYBIT_EXIT, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
    // The exchange both sets the flag and tells whether the cursor was already on, which the pause
    // step below depends on.
    const BOOLEAN bWasActive = s_bCursorActive.exchange(TRUE);
    H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), TRUE, P_NORMAL);
    // A second activation must not save the mode it paused itself, or playback never resumes.
    if (inPlayback() && !bWasActive) {
        U32 mode = 0;
        if (H_DATABASE_bFetchU32(FCC("CPSP"), &mode)) s_u32OldPlaybackMode = mode;
        H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED, P_NORMAL);
    }
    // Zoom step 0 means that each activation starts without the zoom inset.
    H_DATABASE_bUpdateEverythingU32(FCC("IWKZ"), 0, P_NORMAL, (DATA_TYPE)0, nullptr, DB_NO_TIMEOUT);
    vRegisterZoomKeys();
}

// Expects an earlier activation, since the playback mode written back is the one saved there.
void vMakeCursorInactive(void) {
    U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYBIT_EXIT);
    if (inPlayback()) H_DATABASE_bUpdateValueU32(FCC("CPSP"), s_u32OldPlaybackMode.load(), P_NORMAL);
    vUnRegisterZoomKeys();
    s_bCursorActive = FALSE;
    H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), FALSE, P_NORMAL);
}

void vMoveSonarCursor(CURSOR_POSITION eDirection, U32 u32Count) {
    const HISTORY_STATE& h = g_sHistory;
    // Single presses move one pixel for fine aiming and repeats move faster: a count of 5 moves 10
    // pixels, and 100 or more moves 200. The limit is applied before the cast, so a huge count
    // cannot turn negative.
    const S32 s = u32Count <= 1 ? 1 : (S32)std::min<U32>(u32Count, 100) * 2;
    POINT p = T_N_HISTORY_ptCursorPosition();
    const LAYER_ID view = h.CurrentView;
    const bool dual = view == SONAR_DUAL_BEAM_VIEW_PRIORITY || view == SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY;
    // The divider between the two beams of the dual-beam views.
    const S32 a = h.eDataBoxOption == DATA_BOXES_ON ? 477 : 397, b = a + 4;
    // Vertical and horizontal parts have a switch each, so a diagonal direction passes through
    // both. North adds because y counts up.
    switch (eDirection) {
        case CURSOR_NORTH:
        case CURSOR_NORTH_EAST:
        case CURSOR_NORTH_WEST:
            p.y += s;
            break;
        case CURSOR_SOUTH_EAST:
        case CURSOR_SOUTH:
        case CURSOR_SOUTH_WEST:
            p.y -= s;
            break;
        default:
            break;
    }
    switch (eDirection) {
        case CURSOR_NORTH_EAST:
        case CURSOR_EAST:
        case CURSOR_SOUTH_EAST:
            p.x += s;
            if (view == SONAR_ZOOM_VIEW_PRIORITY || view == SONAR_ZOOM_ICE_VIEW_PRIORITY) {
                // From the zoom window straight into the un-zoomed strip.
                const S32 W = (S32)std::min<U32>(T_N_HISTORY_u32UnZoomedWidth(), 800);
                // For a strip 200 wide, an x of 597 to 599 becomes 600, the strip's first pixel.
                if (p.x > 796 - W && p.x < 800 - W) p.x = 800 - W;
            } else if (dual && p.x > a && p.x < b) {
                // The three pixels between a and b belong to neither beam, so the cursor leaves
                // them on the side it is moving towards. With data boxes on, a step right from 477
                // lands on 481.
                p.x = b;
            }
            break;
        case CURSOR_SOUTH_WEST:
        case CURSOR_WEST:
        case CURSOR_NORTH_WEST:
            p.x -= s;
            if (dual && p.x > a && p.x < b) p.x = a;
            break;
        default:
            break;
    }
    const WINDOW_LOCATION cw = T_N_HISTORY_sCursorWindow();
    // Clamping comes after the jumps, so a jump cannot carry the cursor out of its pane.
    p.x = clamp(p.x, cw.s32ClipLeft, cw.s32ClipRight);
    p.y = clamp(p.y, cw.s32ClipBottom, cw.s32ClipTop);
    T_N_HISTORY_vSetCursorPosition(p);
    vUpdateCursorReadouts();
}

void T_N_HISTORY_vShowCursor(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    s_bShowCursor = TRUE;
    // The menu task runs this; the activation itself is left to the history task, which owns
    // the cursor's state, and is woken for it below.
    s_bShowCursorRequested = TRUE;
    T_MENU_vRemoveMenus();
    // Signalled last, so that the request flag is already set when the history task wakes.
    L_SEMA_Signal(SEMA_MBOX_HISTORY);
}

void T_N_HISTORY_vServiceShowCursor(void) {
    // The exchange takes the request exactly once; several requests made before the task wakes
    // lead to one activation.
    if (s_bShowCursorRequested.exchange(FALSE)) T_N_HISTORY_vSetCursorActive();
}

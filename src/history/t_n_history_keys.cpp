/*
 * Handles the keys of the sonar views and keeps their registrations matched to the pane on screen.
 * vCheckKeyRegistration claims or gives up keys when the pane changes; vHandleKeys then sends each
 * key message to the exit, zoom, info or cursor handler. What a key does depends on the view, the
 * split, the ice mode and whether a dialog or cursor is open, tested in a fixed order. Most
 * setting changes are read from the database, stepped and written back, with a good or bad key
 * click as the answer. The flags here record what is registered, so they must change together with
 * the keyboard calls.
 */
#include "history/t_n_history_keys.h"

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <initializer_list>

#include "history/t_n_history_cursor.h"
#include "history/t_n_history_enhance.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_ranges.h"
#include "history/t_n_history_state.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sonar/s_transducer.h"

std::atomic<BOOLEAN> s_bCursorKeysRegistered{FALSE};
// This flag and s_bWKZoomKeysRegistered are two owners of one keyboard registration. The keys are
// registered by the first owner and given up only when the other does not hold them.
std::atomic<BOOLEAN> s_bZoomKeysRegistered{FALSE};
std::atomic<BOOLEAN> s_bWKZoomKeysRegistered{FALSE};
std::atomic<BOOLEAN> s_bInfoKeyRegistered{FALSE};
std::atomic<BOOLEAN> s_bFlasherCursorRegistered{FALSE};

TIMER_INFO* s_pCursorDataOnTimer = nullptr;

namespace {

constexpr U32 ZOOM_KEYS = KEYBIT_ZOOM_IN | KEYBIT_ZOOM_OUT;
// Values of s_u8FlasherCursorPressed while a direction is held; 0 means that none is.
constexpr U16 PRESSED_TOWARD_ZERO = 1, PRESSED_TOWARD_HIGH = 5;
constexpr U32 CURSOR_DATA_MS = 5000;

bool in(S32 v, std::initializer_list<S32> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

void good() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}
void bad() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void registerZoomKeys() {
    U_KEYBOARD_bRegisterKeys(M_HISTORY, ZOOM_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
}
void registerInfoKey() {
    U_KEYBOARD_bRegisterKeys(M_HISTORY, KEYBIT_INFO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
}
void registerCursorPad() {
    U_KEYBOARD_bRegisterKeys(M_HISTORY, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
}
void registerFlasherExit() {
    U_KEYBOARD_bRegisterKeys(M_HISTORY, KEYBIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
}

LAYER_ID view() {
    return g_sHistory.CurrentView;
}
SPLIT_WINDOW_TYPE split() {
    return g_sHistory.CurrentSplit;
}
BOOLEAN ice() {
    return g_sHistory.bFlasherICEOn;
}
// Takes RES_S_INFO for the read alone and releases it before returning; zoomPan, which may follow,
// takes the same mutex itself.
BOOLEAN bottomLock() {
    L_MUTEX_LockWait(RES_S_INFO);
    const BOOLEAN b = g_sHistory.SonarViewInfo.bBottomLockZoom;
    L_MUTEX_Unlock(RES_S_INFO);
    return b;
}

// False also when the timer has not been allocated, so a caller may stop the timer on a true
// result without testing the pointer.
bool timerRunning() {
    return s_pCursorDataOnTimer && s_pCursorDataOnTimer->u8TimerState.load() != TMRST_IDLE;
}

// One step of a ranged setting by a zoom key: read, step within [lo, hi], write back (also when
// unchanged) and click. A key that does not exist (or, with bNeedValid, is not valid) is skipped
// without a click. A stored value outside the range is brought to its nearest end first.
void stepSetting(const char (&key)[5], bool bSigned, S32 lo, S32 hi, U32 u32Key, bool bNeedValid = false) {
    const FOURCHARID id = FCC(key);
    BOOLEAN valid = FALSE;
    S32 v = 0;
    if (bSigned) {
        if (!H_DATABASE_bFetchS32(id, &v, &valid)) return;
    } else {
        U32 u = 0;
        if (!H_DATABASE_bFetchU32(id, &u, &valid)) return;
        // Held at INT32_MAX so that a huge unsigned value does not turn negative and get pulled to
        // the low end instead of the high one.
        v = u > (U32)INT32_MAX ? INT32_MAX : (S32)u;
    }
    if (bNeedValid && !valid) return;
    if (v < lo || v > hi) {
        log_me("[%d]%s: %s = %d outside %d to %d\n", __LINE__, __func__, key, v, lo, hi);
        v = std::min(std::max(v, lo), hi);
    }
    const bool up = u32Key == KEYBIT_ZOOM_IN;
    // Worked example for 0 to 3 with 7 stored: it is first brought to 3; zoom in then clicks bad
    // and writes 3, zoom out clicks good and writes 2.
    if (up ? v < hi : v > lo) {
        v += up ? 1 : -1;
        good();
    } else {
        bad();
    }
    if (bSigned)
        H_DATABASE_bUpdateValueS32(id, v, P_NORMAL);
    else
        H_DATABASE_bUpdateValueU32(id, (U32)v, P_NORMAL);
}

// The flasher zoom of the ice flasher views.
void flasherZoom(U32 u32Key) {
    if (u32Key == KEYBIT_ZOOM_IN) {
        if (s_bFlasherZoomOn) return bad();
        s_bFlasherZoomOn = TRUE;
        s_zoomFlasherLevel = 0;
        return good();
    }
    if (!s_bFlasherZoomOn) return bad();
    // Level 0 is the last one: zooming out from it turns the flasher zoom off, while a higher
    // level only drops by one.
    if (s_zoomFlasherLevel == 0) {
        s_bFlasherZoomOn = FALSE;
        return;
    }
    s_zoomFlasherLevel = (U8)(s_zoomFlasherLevel - 1);
    good();
}

// The three pane handlers do not end the key: after any that apply, control still goes on to the
// bottom lock test, the flasher zoom and the SSZL step. SSZL is skipped without a click when its
// value is not valid.
void zoomKey(U32 u32Key) {
    const LAYER_ID v = view();
    const SPLIT_WINDOW_TYPE s = split();
    if (T_N_HISTORY_bIsNadrelImageView(v, s)) T_N_HISTORY_vHandleKeysWKZoom(u32Key);
    if (T_N_HISTORY_bIs2DZoomKeyView(v, s)) T_N_HISTORY_vHandleKeys2DZoom(u32Key);
    if (T_N_HISTORY_bIsLatrelImageView(v, s)) T_N_HISTORY_vHandleKeysVKZoom(u32Key);
    if (bottomLock()) return bad();
    if (ice() && (v == SONAR_FLASHER_ICE_PRIORITY || (s == SPLIT_LEFT_WINDOW && in(v, {68, 69, 76}))))
        return flasherZoom(u32Key);
    stepSetting("SSZL", false, 0, 3, u32Key, true);
}

void infoKey() {
    const LAYER_ID v = view();
    const SPLIT_WINDOW_TYPE s = split();
    // The first match wins, so a pane that counts as both a 2D and an imaging pane gets the 2D
    // action.
    if (T_N_HISTORY_bIs2DCheckKeyView(v, s))
        T_N_HISTORY_vHandleKeys2DCheck();
    else if (T_N_HISTORY_bIsLatrelImageView(v, s))
        T_N_HISTORY_vHandleKeysVKCheck();
    else if (T_N_HISTORY_bIsNadrelImageView(v, s))
        T_N_HISTORY_vHandleKeysWKCheck();
}

// Each press closes one thing only, the innermost first: the dialog, then the ice flasher cursor,
// then the sonar cursor.
void exitKey() {
    if (s_bWkEnhanceDialogActive) {
        T_N_HISTORY_vDestroyWkEnhanceDialog();
        return good();
    }
    if (s_bFlasherCurorOn && ice()) {
        s_bFlasherCurorOn = FALSE;
        s_bShowCursorData = FALSE;
        log_me("[%d]%s: reset s_u8cursor_counter and s_u8FlasherCursorPressed", __LINE__, __func__);
        s_u8cursor_counter = 0;
        s_u8FlasherCursorPressed = 0;
        if (timerRunning()) L_TIMER_Stop(s_pCursorDataOnTimer);
        // Gives back the exit key that flasherCursor claimed when it switched the cursor on.
        U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYBIT_EXIT);
        return good();
    }
    if (s_bCursorActive) vMakeCursorInactive();
    L_MUTEX_LockWait(RES_S_INFO);
    // Set under the mutex that column intake holds while it reads and clears the flag; the next
    // column is then resampled afresh.
    g_sHistory.bForceResample = TRUE;
    L_MUTEX_Unlock(RES_S_INFO);
    s_bShowCursor = FALSE;
    good();
}

// The zoom window of the ice zoom views moved by hand.
void zoomPan(CURSOR_POSITION d) {
    HISTORY_STATE& h = g_sHistory;
    if (d == CURSOR_UP) return;
    if (d != CURSOR_NORTH && d != CURSOR_SOUTH) return bad();
    // Bottom tracking ends even if the move is refused below, since a tracked window would follow
    // the bottom and undo a move by hand.
    s_bTrackBottomZoom = FALSE;
    L_MUTEX_LockWait(RES_S_INFO);
    const SONAR_WINDOW* w = h.SonarViewInfo.Window;
    bool ok;
    if (d == CURSOR_NORTH) {
        // A window whose top is already at 0 cannot go any higher.
        ok = w[1].u32UpperDigits != 0;
    } else {
        double D = dConvertFromInternal(h.fCurrentDepth, D_DEPTH, T_N_HISTORY_eDepthUnits());
        // The argument order matters: std::max returns its first argument when the comparison is
        // false, so a NaN depth stays NaN and is refused by the D == D test.
        D = std::max(D, (double)w[0].u32LowerDigits);
        // A depth that is no number cannot be panned below.
        ok = D == D && floor(D) * 1.25 >= (double)w[1].u32LowerDigits;
    }
    if (ok) vSetupZoomRange(TRUE, d == CURSOR_NORTH ? -1 : 1);
    L_MUTEX_Unlock(RES_S_INFO);
    ok ? good() : bad();
}

void flasherCursor(const MSG_KEY_CHANGE* m) {
    const CURSOR_POSITION d = m->cursor;
    // The first press south only shows the cursor and leaves its position alone; moving starts
    // with the next one. The exit key is claimed here so that the cursor can be closed again.
    if (!s_bFlasherCurorOn && d == CURSOR_SOUTH) {
        s_bFlasherCurorOn = TRUE;
        s_u8FlasherCursorPressed = PRESSED_TOWARD_HIGH;
        registerFlasherExit();
        return good();
    }
    switch (d) {
        case CURSOR_NORTH:
            if (!s_bFlasherCurorOn) return;
            // Moves stop at 1 going north and at 1022 going south. The reset position 0 can be
            // left by a step south but is not reached again by keys.
            if (s_u16FlasherCursorPos > 1) {
                s_u16FlasherCursorPos = (U16)(s_u16FlasherCursorPos - 1);
                s_u8FlasherCursorPressed = PRESSED_TOWARD_ZERO;
                return good();
            }
            return bad();
        case CURSOR_SOUTH:
            if (s_u16FlasherCursorPos <= 1021) {
                s_u16FlasherCursorPos = (U16)(s_u16FlasherCursorPos + 1);
                s_u8FlasherCursorPressed = PRESSED_TOWARD_HIGH;
                return good();
            }
            return bad();
        case CURSOR_EAST:
        case CURSOR_WEST: {
            // Only the press itself counts here, while north and south act on any state of the
            // key.
            if (m->state != KEY_DOWN) return;
            if (!s_bFlasherZoomOn) return bad();
            const U8 pos = s_u8FlasherZoomPos;
            // Keeps the position within 0 to 10, the range of the band arc pictures: east stops at
            // 0 and west at 10.
            if (d == CURSOR_EAST ? pos > 0 : pos <= 9) {
                s_u8FlasherZoomPos = (U8)(d == CURSOR_EAST ? pos - 1 : pos + 1);
                return good();
            }
            return bad();
        }
        // End of a press: starts the 5 second display of the depth, or restarts it if it is still
        // running, then clears the held direction and the counter for the next press.
        case CURSOR_UP: {
            const U16 pressed = s_u8FlasherCursorPressed;
            if (pressed != 0) {
                if (s_u8cursor_counter > 10) good();
                // Without its timer (not allocated yet) the depth would never be taken down again.
                if ((pressed == PRESSED_TOWARD_ZERO || pressed == PRESSED_TOWARD_HIGH) &&
                    s_pCursorDataOnTimer) {
                    const bool restart = timerRunning();
                    L_TIMER_Start(s_pCursorDataOnTimer, CURSOR_DATA_MS, 0, SEMA_TIMER_FLASHER_CURSOR_ON);
                    if (restart) {
                        log_me("[%d]: t_n_history.c - restart show cursor timer\n", __LINE__);
                    } else {
                        s_bShowCursorData = TRUE;
                        log_me("[%d]: t_n_history.c - start show cursor timer\n", __LINE__);
                    }
                }
            }
            s_u8cursor_counter = 0;
            s_u8FlasherCursorPressed = 0;
            return;
        }
        default:
            return bad();
    }
}

// The order decides who gets the pad: an open dialog takes it first, then the ice flasher, then
// the zoom window pan, and the sonar cursor gets what is left. The pan needs the sonar cursor
// hidden and no bottom lock.
void cursorPad(const MSG_KEY_CHANGE* m) {
    if (s_bWkEnhanceDialogActive) return T_N_HISTORY_vHandleKeyWkEnhanceDialog(m);
    const LAYER_ID v = view();
    if (ice() && T_N_HISTORY_bIsFlasherView(v, split())) return flasherCursor(m);
    if (ice() && !s_bShowCursor && !bottomLock() &&
        (v == SONAR_ZOOM_VIEW_PRIORITY || v == SONAR_ZOOM_ICE_VIEW_PRIORITY ||
         (v == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY && split() == SPLIT_RIGHT_WINDOW)))
        return zoomPan(m->cursor);
    // The first press only brings up the cursor; it moves from the second one on.
    if (!s_bCursorActive)
        T_N_HISTORY_vSetCursorActive();
    else
        vMoveSonarCursor(m->cursor, m->count);
    // Clicks for a count of 1 only, so a key held down moves the cursor without a stream of
    // clicks.
    if (m->count == 1) good();
}

// "SSF4" -> "SSF5" -> "SSF1" (or back to "SSF4" without the high-frequency imaging sonar) ->
// "SSF4"; any other value stays.
FOURCHARID cycleFrequency(FOURCHARID f) {
    if (f == FCC("SSF4")) return FCC("SSF5");
    if (f == FCC("SSF5")) return S_TRANSDUCER_bZavnImagingSupportedByModel() ? FCC("SSF1") : FCC("SSF4");
    if (f == FCC("SSF1")) return FCC("SSF4");
    return f;
}

// Swaps a and b; any other value comes back unchanged.
FOURCHARID toggle(FOURCHARID f, FOURCHARID a, FOURCHARID b) {
    return f == a ? b : f == b ? a : f;
}

U32 fetch(const char (&key)[5], U32 def) {
    U32 v = def;
    // Put back to the default on failure, so the result does not depend on what a failed fetch
    // left in v.
    if (!H_DATABASE_bFetchU32(FCC(key), &v)) v = def;
    return v;
}

}  // namespace

void vRegisterZoomKeys(void) {
    // The unknown view and split stand for the current pane; outside the down-looking imaging pane
    // neither the keys nor the flag change.
    if (!T_N_HISTORY_bIsNadrelImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return;
    if (!s_bWKZoomKeysRegistered && !s_bZoomKeysRegistered) registerZoomKeys();
    s_bWKZoomKeysRegistered = TRUE;
}

void vUnRegisterZoomKeys(void) {
    if (s_bWKZoomKeysRegistered && !s_bZoomKeysRegistered) U_KEYBOARD_bUnregisterKeys(M_HISTORY, ZOOM_KEYS);
    s_bWKZoomKeysRegistered = FALSE;
}

// Safe to repeat for the same pane, as each keyboard call is guarded by its flag. A flag changed
// without its call would leave a key unclaimed or claimed twice.
void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
    if (eSplit == UNKNOWN_SPLIT) eSplit = U_VIEW_eCurrentSplit();
    const bool latrel = T_N_HISTORY_bIsLatrelImageView(eView, eSplit);
    const bool nadrel = T_N_HISTORY_bIsNadrelImageView(eView, eSplit);
    if (T_N_HISTORY_bIsZoomRangeView(eView, eSplit) || latrel || nadrel ||
        T_N_HISTORY_bIs2DZoomKeyView(eView, eSplit)) {
        if (!s_bZoomKeysRegistered) {
            if (!s_bWKZoomKeysRegistered) registerZoomKeys();
            s_bZoomKeysRegistered = TRUE;
        }
    } else if (s_bZoomKeysRegistered) {
        if (!s_bWKZoomKeysRegistered) {
            U_KEYBOARD_bUnregisterKeys(M_HISTORY, ZOOM_KEYS);
            U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYBIT_INFO);
        }
        s_bZoomKeysRegistered = FALSE;
        s_bInfoKeyRegistered = FALSE;
    }
    if ((T_N_HISTORY_bIs2DCheckKeyView(eView, eSplit) || latrel || nadrel) && !s_bInfoKeyRegistered) {
        registerInfoKey();
        s_bInfoKeyRegistered = TRUE;
    }
    // Stands after the zoom and info part, so those keys still follow the pane while the flasher
    // holds the cursor pad.
    if (s_bFlasherCursorRegistered) return;
    if (T_N_HISTORY_bIsMyCursorView(eView, eSplit)) {
        if (!s_bCursorKeysRegistered) {
            registerCursorPad();
            s_bCursorKeysRegistered = TRUE;
        }
    } else if (s_bCursorKeysRegistered) {
        U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYBIT_CURSOR);
        s_bCursorKeysRegistered = FALSE;
    }
}

void T_N_HISTORY_vHandleKeyChange(GENERIC_MESSAGE* pMsg) {
    vHandleKeys(reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg));
}

void vHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    switch (pMsg->key) {
        case KEYBIT_EXIT:
            exitKey();
            break;
        case KEYBIT_ZOOM_IN:
        case KEYBIT_ZOOM_OUT:
            zoomKey(pMsg->key);
            break;
        case KEYBIT_INFO:
            infoKey();
            break;
        case KEYBIT_CURSOR:
            cursorPad(pMsg);
            break;
        default:
            break;
    }
}

// With the sonar cursor active the zoom keys step IWKZ within 0 to 3, otherwise the signed SDSS
// within -10 to 20.
void T_N_HISTORY_vHandleKeysWKZoom(U32 u32Key) {
    if (s_bCursorActive)
        stepSetting("IWKZ", false, 0, 3, u32Key);
    else
        stepSetting("SDSS", true, -10, 20, u32Key);
}

void T_N_HISTORY_vHandleKeys2DZoom(U32 u32Key) {
    stepSetting("SSS2", false, 1, 20, u32Key);
}

void T_N_HISTORY_vHandleKeysVKZoom(U32 u32Key) {
    if (s_bCursorActive)
        stepSetting("IVKZ", false, 0, 3, u32Key);
    else
        stepSetting("SSSS", true, -10, 20, u32Key);
}

// Moves one setting on to its next value; which one depends on SSTS, on SCFE and on the beams of
// the model. The good click comes first, so it sounds even if nothing changes.
void T_N_HISTORY_vHandleKeys2DCheck(void) {
    const HISTORY_STATE& h = g_sHistory;
    good();
    const U32 m = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    const BOOLEAN chirp = fetch("SCFE", FALSE) != 0;
    const S32 t = (S32)fetch("SSTS", 0);
    auto coneAngle = [&h] {
        // Starts from the value in the history state, not from the database, and runs 0, 1, 2 and
        // back to 0; anything above 2 also returns to 0.
        const U32 a = (U32)h.eConeAngleSelection;
        H_DATABASE_bUpdateValueU32(FCC("SICA"), a >= 2 ? 0 : a + 1, P_NORMAL);
    };
    if ((t >= 28 && t <= 31) || (t >= 33 && t <= 37)) return coneAngle();
    if (t == 27) {
        if (!chirp) return coneAngle();
        const U32 r = (U32)h.eInterferenceRejection;
        H_DATABASE_bUpdateValueU32(FCC("SICR"), r >= 6 ? 0 : r + 1, P_NORMAL);
        return;
    }
    if (chirp) {
        U32 c = 0;
        if (!H_DATABASE_bFetchU32(FCC("SCFT"), &c)) return;
        // Each group of SSTS values has its own cycle, here 12, 13, 16 and back to 12. A stored
        // value outside the cycle enters it at the fallback, so 11 becomes 12.
        if (in(t, {1, 2, 9, 10, 11, 17, 24, 26}))
            c = c == 12 ? 13 : c == 13 ? 16 : 12;
        else if (in(t, {4, 5, 8, 18, 22, 25}))
            c = c == 11 ? 13 : c == 13 ? 15 : 11;
        else if (t == 15)
            c = c == 13 ? 17 : 13;
        else if (t == 19)
            c = 11;
        else if (t == 20)
            c = 12;
        else if (t == 21)
            c = 13;
        else if (t == 23)
            c = c == 11 ? 12 : c == 12 ? 14 : 11;
        H_DATABASE_bUpdateValueU32(FCC("SCFT"), c, P_NORMAL);
        return;
    }
    U32 s = 0;
    if (!H_DATABASE_bFetchU32(FCC("SSSV"), &s)) return;
    // Runs 0, 1, 5 and back to 0, but only if the model's beam mask has the matching bit; without
    // it the value is written back unchanged.
    if ((in(t, {4, 5, 8, 18, 22, 25}) && (m & 4)) || (in(t, {1, 2, 9, 10, 11, 17, 24, 26}) && (m & 2)))
        s = s == 0 ? 1 : s == 1 ? 5 : 0;
    else if (t == 15 && (m & 8))
        s = s == 1 ? 0 : 1;
    H_DATABASE_bUpdateValueU32(FCC("SSSV"), s, P_NORMAL);
}

// SSTS picks the cycle or pair of frequencies. Any value not listed ends in a bad click with
// nothing written.
void T_N_HISTORY_vHandleKeysVKCheck(void) {
    const S32 t = (S32)fetch("SSTS", 0);
    FOURCHARID f = fetch("SVKF", FCC("SSF4"));
    FOURCHARID key = FCC("SVKF");
    if (in(t, {26, 31, 36, 37})) {
        f = cycleFrequency(f);
    } else if (t == 10) {
        f = toggle(f, FCC("SSF4"), FCC("SSF5"));
    } else if (t == 33 || t == 34) {
        f = toggle(f, FCC("SSF4"), FCC("SSF1"));
    } else if (t == 38) {
        // This case reads and writes SMIF in place of SVKF, so both f and key have to be replaced.
        f = toggle(fetch("SMIF", FCC("SSF4")), FCC("SSF4"), FCC("SSF1"));
        key = FCC("SMIF");
    } else {
        return bad();
    }
    good();
    H_DATABASE_bUpdateValueU32(key, f, P_NORMAL);
}

void T_N_HISTORY_vHandleKeysWKCheck(void) {
    const S32 t = (S32)fetch("SSTS", 0);
    FOURCHARID f = FCC("SSF4");
    if (in(t, {5, 9, 10, 16, 25, 34, 38}))
        f = fetch("SVKF", f);
    else if (in(t, {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37}))
        f = fetch("SWKF", f);
    if (in(t, {26, 28, 30, 31, 35, 36, 37})) {
        f = cycleFrequency(f);
        good();
    } else if (t == 33 || t == 34) {
        f = toggle(f, FCC("SSF4"), FCC("SSF1"));
        good();
    } else if (in(t, {10, 15, 17, 18})) {
        f = toggle(f, FCC("SSF4"), FCC("SSF5"));
        good();
    } else {
        bad();
    }
    // For 10 and 34 the value came from SVKF and goes back there; the other cases that change it
    // read and write SWKF.
    H_DATABASE_bUpdateValueU32(t == 10 || t == 34 ? FCC("SVKF") : FCC("SWKF"), f, P_NORMAL);
}

void T_N_HISTORY_vResetFlasherKeys(void) {
    s_bFlasherZoomOn = FALSE;
    // 10 is the top of the position range, so the first zoom step sideways has to be east.
    s_u8FlasherZoomPos = 10;
    s_bFlasherCurorOn = FALSE;
    s_bShowCursorData = FALSE;
    s_u16FlasherCursorPos = 0;
}

// Clears the flags and counters only and makes no keyboard call, so a key still registered stays
// so.
void T_N_HISTORY_vResetKeys(void) {
    T_N_HISTORY_vResetFlasherKeys();
    s_bCursorKeysRegistered = FALSE;
    s_bZoomKeysRegistered = FALSE;
    s_bWKZoomKeysRegistered = FALSE;
    s_bInfoKeyRegistered = FALSE;
    s_bFlasherCursorRegistered = FALSE;
    s_u8FlasherCursorPressed = 0;
    s_u8cursor_counter = 0;
    s_zoomFlasherLevel = 0;
}

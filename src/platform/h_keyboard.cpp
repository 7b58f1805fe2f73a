/*
 * Turns raw key states into press, release and repeat events. Each scan compares the keys with
 * their stored state and marks those that changed; H_KEYBOARD_bFetchKeyEvent then hands the marked
 * keys out one per call. Repeats are timed inside the scan, so a held key repeats only while scans
 * go on.
 */
#include "platform/h_keyboard.h"

#include <atomic>

#include "platform/dd_keyboard.h"
#include "runtime/h_tick.h"

namespace {

constexpr S32 kFirstRepeat = 500;
constexpr S32 kNextRepeat = 125;

H_KEY_STATE s_keyState[HKEY_NUM_KEYS];
BOOLEAN s_bState[DKEY_NUM_KEYS];
// Written by the navigation task.
std::atomic<U32> s_keyType{3};
std::atomic<U32> s_scans{0};

TICKS now() {
    return H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

// The cursor delay is set after the key's own, so for the cursor pad it replaces the 500.
void startRepeat(H_KEY_STATE& k) {
    k.count_down = kFirstRepeat;
    // The cursor pad repeats sooner; any repeating key's press restarts its delay.
    s_keyState[HKEY_CURSOR].count_down = s_keyType.load(std::memory_order_relaxed) == 3 ? 200 : 400;
    k.acceleration_count = 1;
    k.elapsed = now();
}

// Returns TRUE when the key has a new event: a press, a release or a repeat that fell due.
BOOLEAN H_KEYBOARD_bCheck(HKEY_ID hKey, bool pressed) {
    H_KEY_STATE& k = s_keyState[hKey];
    if (!pressed) {
        if (k.state == KEY_UP) return FALSE;
        k.state = KEY_UP;
        k.changed = TRUE;
        return TRUE;
    }
    if (k.state != KEY_DOWN) {
        k.state = KEY_DOWN;
        k.changed = TRUE;
        if (k.repeat) startRepeat(k);
        return TRUE;
    }
    // A count_down of 0 means no repeats.
    if (!k.repeat || k.count_down == 0) return FALSE;
    const TICKS t = now();
    k.count_down -= (S32)H_TICK_u32ElapsedTime(k.elapsed, t);
    k.elapsed = t;
    if (k.count_down > 0) return FALSE;
    // Adding to the remainder keeps the pace: a 500 ms delay noticed after 510 leaves -10, and the
    // next repeat is due in 115. Noticed after 700 it would be -75, so it becomes 1.
    k.count_down += kNextRepeat;
    // A scan late by more than a repeat must not leave 0, which would end the repeats.
    if (k.count_down <= 0) k.count_down = 1;
    k.changed = TRUE;
    // A press reports 1 and the first repeat 2; without acceleration it stays 1.
    if (k.accelerate) k.acceleration_count++;
    return TRUE;
}

// The index has a bit per direction: up 1, down 2, left 4, right 8. Up with right is 9,
// north-east; 0 is the released pad, and opposite directions together are illegal.
CURSOR_POSITION direction(U32 d) {
    static const CURSOR_POSITION kByBits[11] = {
        CURSOR_UP,   CURSOR_NORTH,      CURSOR_SOUTH,      CURSOR_ILLEGAL,
        CURSOR_WEST, CURSOR_NORTH_WEST, CURSOR_SOUTH_WEST, CURSOR_ILLEGAL,
        CURSOR_EAST, CURSOR_NORTH_EAST, CURSOR_SOUTH_EAST,
    };
    return d < 11 ? kByBits[d] : CURSOR_ILLEGAL;
}

}  // namespace

void H_KEYBOARD_vInit(void) {
    DD_KEYBOARD_vInit();
    // No key repeats until H_KEYBOARD_vSetupKey allows it.
    for (H_KEY_STATE& k : s_keyState) {
        k.cursor = CURSOR_UP;
        k.c_mode = NOT_CURSOR_KEY;
        k.repeat = k.accelerate = FALSE;
        k.acceleration_count = 0;
    }
    s_keyState[HKEY_CURSOR].c_mode = CURSOR_4;
    // Keys held at start produce no event.
    H_KEYBOARD_bProcessKeys();
    for (H_KEY_STATE& k : s_keyState) k.changed = FALSE;
}

BOOLEAN H_KEYBOARD_bProcessKeys(void) {
    DD_KEYBOARD_vGetState(s_bState);
    static const struct {
        HKEY_ID hKey;
        dd_keyboard raw;
    } kPlain[] = {
        {HKEY_POWER, DKEY_POWER}, {HKEY_MENU, DKEY_MENU},       {HKEY_VIEW, DKEY_VIEW},
        {HKEY_EXIT, DKEY_EXIT},   {HKEY_ZOOM_IN, DKEY_ZOOM_IN}, {HKEY_ZOOM_OUT, DKEY_ZOOM_OUT},
        {HKEY_MARK, DKEY_MARK},   {HKEY_INFO, DKEY_INFO},       {HKEY_GOTO, DKEY_GOTO},
    };
    BOOLEAN result = FALSE;
    for (const auto& p : kPlain) result |= H_KEYBOARD_bCheck(p.hKey, s_bState[p.raw] != 0);

    const U32 d = (s_bState[DKEY_CURSOR_UP] ? 1u : 0u) | (s_bState[DKEY_CURSOR_DOWN] ? 2u : 0u) |
                  (s_bState[DKEY_CURSOR_LEFT] ? 4u : 0u) | (s_bState[DKEY_CURSOR_RIGHT] ? 8u : 0u);
    H_KEY_STATE& cursor = s_keyState[HKEY_CURSOR];
    CURSOR_POSITION pos = direction(d);
    // In four-way mode the diagonals count as illegal.
    if (cursor.c_mode == CURSOR_4 && (d == 5 || d == 6 || d == 9 || d == 10)) pos = CURSOR_ILLEGAL;
    // Sliding to another direction keeps the pad down, so the event is marked here and not by the
    // check below.
    if (pos != cursor.cursor) {
        cursor.cursor = pos;
        cursor.changed = TRUE;
    }
    result |= H_KEYBOARD_bCheck(HKEY_CURSOR, d != 0);
    // Counted last, with release order, so that a task that sees the new count also sees this
    // scan's key states.
    s_scans.fetch_add(1, std::memory_order_release);
    return result;
}

U32 H_KEYBOARD_u32Scans(void) {
    return s_scans.load(std::memory_order_acquire);
}

void H_KEYBOARD_vSetWakeSema(SEMA sema) {
    DD_KEYBOARD_vSetWakeSema(sema);
}

BOOLEAN H_KEYBOARD_bNeedsPolling(void) {
    if (DD_KEYBOARD_bNeedsPolling()) return TRUE;
    // A key held at the last scan needs further scans for its repeats and its release.
    for (U32 i = 0; i < DKEY_NUM_KEYS; i++)
        if (s_bState[i]) return TRUE;
    return FALSE;
}

// Call until it returns FALSE; the lowest key number comes first. Changes to one key between
// fetches merge into one event with its latest state.
BOOLEAN H_KEYBOARD_bFetchKeyEvent(U32* phKey, KEY_STATE* pState, U32* pu32RepeatCount,
                                  CURSOR_POSITION* pCursor) {
    for (U32 h = 0; h < HKEY_NUM_KEYS; h++) {
        H_KEY_STATE& k = s_keyState[h];
        if (!k.changed) continue;
        k.changed = FALSE;
        *phKey = h;
        *pState = k.state;
        *pu32RepeatCount = k.acceleration_count;
        *pCursor = k.cursor;
        return TRUE;
    }
    return FALSE;
}

void H_KEYBOARD_vSetupKey(HKEY_ID hKey, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE cursorMode) {
    if (hKey >= HKEY_NUM_KEYS) return;
    H_KEY_STATE& k = s_keyState[hKey];
    k.c_mode = cursorMode;
    k.accelerate = bAccelerate;
    k.repeat = bRepeat;
    // An event not yet fetched is dropped.
    k.changed = FALSE;
    if (bRepeat) {
        startRepeat(k);
    } else {
        k.elapsed = 0;
        k.count_down = 0;
        k.acceleration_count = 0;
    }
}

BOOLEAN H_KEYBOARD_bIsDown(HKEY_ID hKey) {
    return hKey < HKEY_NUM_KEYS && s_keyState[hKey].state == KEY_DOWN;
}

// Reads the keyboard afresh into its own buffer, so it needs no scan and leaves the scanned state
// alone.
BOOLEAN H_KEYBOARD_bIsPowerPressed(void) {
    BOOLEAN raw[DKEY_NUM_KEYS];
    DD_KEYBOARD_vGetState(raw);
    return raw[DKEY_POWER];
}

void H_KEYBOARD_vSetCursorKeyMode(U32 mode) {
    // Mode 3 gives the cursor pad a first delay of 200 ms, any other 400, from the next press on.
    s_keyType = mode;
}

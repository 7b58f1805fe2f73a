#pragma once
// Key events of the ten logical keys, made from the raw key states by a scan every 25 ms:
// presses, releases, auto-repeat with an optional repeat count, and the cursor pad's direction.
// Only the keyboard task scans; nothing here sends mail.

#include "runtime/types.h"

enum HKEY_ID : U32 {
    HKEY_POWER = 0,
    HKEY_MENU = 1,
    HKEY_EXIT = 2,
    HKEY_VIEW = 3,
    HKEY_CURSOR = 4,
    HKEY_ZOOM_IN = 5,
    HKEY_ZOOM_OUT = 6,
    HKEY_MARK = 7,
    HKEY_GOTO = 8,
    HKEY_INFO = 9,
    HKEY_NUM_KEYS = 10,
};

// KEY_CHANGE means either, in registrations.
enum KEY_STATE : U32 {
    KEY_UP = 1,
    KEY_DOWN = 2,
    KEY_CHANGE = 3,
};

enum CURSOR_POSITION : U32 {
    CURSOR_NORTH = 1,
    CURSOR_NORTH_EAST = 2,
    CURSOR_EAST = 3,
    CURSOR_SOUTH_EAST = 4,
    CURSOR_SOUTH = 5,
    CURSOR_SOUTH_WEST = 6,
    CURSOR_WEST = 7,
    CURSOR_NORTH_WEST = 8,
    CURSOR_UP = 9,  // no direction: released
    CURSOR_ILLEGAL = 10,
};

// In CURSOR_4 the diagonals are illegal.
enum CURSOR_MODE : U32 {
    CURSOR_4 = 1,
    CURSOR_8 = 2,
    NOT_CURSOR_KEY = 3,
};

struct H_KEY_STATE {
    KEY_STATE state;  // 0 before the first scan
    CURSOR_POSITION cursor;
    CURSOR_MODE c_mode;
    BOOLEAN changed;  // an event is pending
    BOOLEAN repeat;
    BOOLEAN accelerate;
    S32 count_down;  // milliseconds to the next repeat
    U32 acceleration_count;
    TICKS elapsed;
};

void H_KEYBOARD_vInit(void);
// One scan; true when a key was pressed, released or repeated.
BOOLEAN H_KEYBOARD_bProcessKeys(void);
// Scans of the keypad so far; a press shorter than one scan period is never seen.
U32 H_KEYBOARD_u32Scans(void);
// The semaphore the driver signals when a raw key state changes: the scan's trigger while the
// keypad is not polled.
void H_KEYBOARD_vSetWakeSema(SEMA sema);
// True while periodic scans are needed: a key is held (repeats, long presses) or the states
// change without input.
BOOLEAN H_KEYBOARD_bNeedsPolling(void);
// The pending event of the first key in HKEY_ID order; false when none is pending.
BOOLEAN H_KEYBOARD_bFetchKeyEvent(U32* phKey, KEY_STATE* pState, U32* pu32RepeatCount,
                                  CURSOR_POSITION* pCursor);
void H_KEYBOARD_vSetupKey(HKEY_ID hKey, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE cursorMode);
BOOLEAN H_KEYBOARD_bIsDown(HKEY_ID hKey);
// The raw POWER state, without a scan.
BOOLEAN H_KEYBOARD_bIsPowerPressed(void);
// 3 selects the short first cursor repeat delay.
void H_KEYBOARD_vSetCursorKeyMode(U32 mode);

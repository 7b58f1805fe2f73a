#pragma once
// The keypad driver: a reader thread takes key events from "/dev/input/event6" (under
// TESSIX_ROOT when set) and keeps one raw state per key. On a PC the display window's keyboard
// feeds the same states (DD_KEYBOARD_vPcKey).

#include "runtime/types.h"

enum dd_keyboard : U32 {
    DKEY_POWER = 0,
    DKEY_MENU = 1,
    DKEY_EXIT = 2,
    DKEY_VIEW = 3,
    DKEY_ZOOM_IN = 4,
    DKEY_ZOOM_OUT = 5,
    DKEY_MARK = 6,
    DKEY_GOTO = 7,
    DKEY_INFO = 8,
    DKEY_CURSOR_UP = 9,
    DKEY_CURSOR_DOWN = 10,
    DKEY_CURSOR_LEFT = 11,
    DKEY_CURSOR_RIGHT = 12,
    DKEY_NUM_KEYS = 13,
};

// Linux key code of each raw key, in raw order: the codes this board's keypad driver emits.
extern const U8 dev_key_codes[DKEY_NUM_KEYS];

// Starts the reader thread and offers the display window's keys; when the device has ended
// (unplugged) or could not be opened, a later call opens it again, with every key released.
void DD_KEYBOARD_vInit(void);
// Copies the 13 raw states (1 = pressed), after applying the "fake_key" switch.
void DD_KEYBOARD_vGetState(BOOLEAN* pbList);
// For keypads that need a phased scan; this one does not.
void DD_KEYBOARD_vPhasedScan(void);
// The semaphore signalled whenever a raw key state changes (0: none), so that the keyboard task
// can sleep while nothing is pressed instead of polling.
void DD_KEYBOARD_vSetWakeSema(SEMA sema);
// True while the states change without input (the "fake_key" switch): they must be polled.
BOOLEAN DD_KEYBOARD_bNeedsPolling(void);
// A PC key (SDL key code) pressed or released in the display window; keys outside the map
// are ignored.
void DD_KEYBOARD_vPcKey(S32 s32KeyCode, BOOLEAN bPressed);

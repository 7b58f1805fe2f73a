#pragma once
// The keyboard task (task 8, mailbox 10, "TKBD"): scans the keypad every 25 ms and mails each key
// event to the head of the key's owner list; watches the long presses of GO TO and MARK and the
// three-stage POWER hold; carries out shutdown and reset requests.

#include "platform/h_keyboard.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

// One per key and registration.
struct KEY_USER {
    U32 key_ID;  // the key's bit
    KEY_USAGE usage;
    KEY_STATE state;
    CURSOR_MODE cursor_mode;
    BOOLEAN repeat;
    BOOLEAN accelerate;
    MBOX mailbox;
    U32 flag;
    KEY_USER* next;
};

enum SHUTDOWN_MESSAGE : U32 {
    FIRST_SHUTDOWN_MESSAGE = 1,
    SECOND_SHUTDOWN_MESSAGE = 2,
    LAST_SHUTDOWN_MESSAGE = 3,
};

enum SHUTDOWN_TYPE : U32 {
    POWER_DOWN = 1,
    RESET = 2,
};

void T_KEYBOARD_vMain(void);
// The factory reset; runs in the caller's thread.
void T_KEYBOARD_vRestoreFactoryDefaults(void);
// Sets the keypad up for the owners now heading the lists.
void T_KEYBOARD_vReConfigure(void);
// Layer SHUTDOWN_LAYER: the count-down while POWER is held.
void T_KEYBOARD_vDrawShutdownMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// CMD_ID_RESET_POS to every task published under a "T" key but the keyboard task; keyboard task.
void T_KEYBOARD_vSendResetMessages(void);
// A press and a release for the first owner of the key other than the keyboard task itself
// (nothing without one); keyboard task only, which alone walks the owner lists.
void T_KEYBOARD_vPressKeyForOtherOwner(U32 keyBit, CURSOR_POSITION cursor);

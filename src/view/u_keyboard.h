#pragma once
// Key ownership: tasks claim keys from the keyboard task by mail and receive each event of a key
// while they head its owner list. A higher KEY_USAGE takes a key over; among equals the newest
// registration does.

#include "platform/h_keyboard.h"
#include "runtime/message.h"
#include "runtime/types.h"

// One bit per logical key. POWER is claimed only by a registration of exactly KEYBIT_POWER.
constexpr U32 KEYBIT_POWER = 0x1;
constexpr U32 KEYBIT_VIEW = 0x2;
constexpr U32 KEYBIT_MENU = 0x4;
constexpr U32 KEYBIT_EXIT = 0x8;
constexpr U32 KEYBIT_CURSOR = 0x10;
constexpr U32 KEYBIT_ZOOM_IN = 0x20;
constexpr U32 KEYBIT_ZOOM_OUT = 0x40;
constexpr U32 KEYBIT_MARK = 0x80;
constexpr U32 KEYBIT_GOTO = 0x100;
constexpr U32 KEYBIT_INFO = 0x200;

enum KEY_USAGE : U32 {
    REGISTER_BASIC = 1,
    REGISTER_EXCLUSIVE = 2,
    REGISTER_VIEW = 3,
    REGISTER_POP_UP = 4,
    REGISTER_MENU = 5,
    REGISTER_POS_TUTORIAL = 6,
    REGISTER_DIALOG_BOX = 7,
    REGISTER_SYSTEM_STATUS = 8,
    REGISTER_PC_CONNECT = 9,
    REGISTER_ALARM = 10,
    REGISTER_CONTRAST = 11,
    REGISTER_SCREEN_CAPTURE = 12,
    REGISTER_STARTUP = 13,
    REGISTER_REFLASH = 14,
    REGISTER_DIAGNOSTIC = 15,
};

struct MSG_REGISTER_FOR_KEYS {
    GENERIC_MESSAGE Header;
    U32 keys;
    U32 flag;  // copied into every event
    MBOX mailbox;
    KEY_STATE state;  // KEY_DOWN: presses and repeats; KEY_UP: releases; KEY_CHANGE: both
    KEY_USAGE usage;
    CURSOR_MODE cursor_mode;
    BOOLEAN repeat;
    BOOLEAN accelerate;
    BOOLEAN pass;  // no effect
};

struct MSG_UNREGISTER_FOR_KEYS {
    GENERIC_MESSAGE Header;
    U32 keys;
    MBOX mailbox;
};

// A key event: KEY_DOWN for presses and repeats, KEY_UP for releases.
struct MSG_KEY_CHANGE {
    GENERIC_MESSAGE Header;
    U32 key;  // the key's bit
    KEY_STATE state;
    U32 count;  // repeat count
    CURSOR_POSITION cursor;
    U32 flag;
};

// A press that its owner used only to put away what it showed, handed to the next owner of the key.
struct MSG_PASS_KEY_ON {
    GENERIC_MESSAGE Header;
    U32 key;  // the key's bit
    U32 count;
    CURSOR_POSITION cursor;
    MBOX from;  // the owner that took the press; its own registrations are passed over
};

struct MSG_INITIATE_SHUTDOWN {
    GENERIC_MESSAGE Header;
    BOOLEAN bReset;
    BOOLEAN bPowerOff;
};

// Key events, registrations and unregistrations all travel at this mailbox priority, so that a
// task's registrations and unregistrations are handled in the order it sent them.
constexpr PRIORITY KEY_MAIL_PRIORITY = 1;

// Each mails the keyboard task ("TKBD") without acknowledgement; false, and nothing sent, while
// "TKBD" is absent or invalid.
BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat,
                                 BOOLEAN bAccelerate, CURSOR_MODE cursorMode, KEY_USAGE usage);
BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys);
// The press that mboxFrom received goes on to the first owner of the key below it, as a
// press, and as its release too when the key is up by then (mboxFrom, which took only presses,
// may have had the release dropped). Send it after withdrawing mboxFrom's keys, so that the
// release of a key still held reaches the new owner.
BOOLEAN U_KEYBOARD_bPassKeyOn(MBOX mboxFrom, const MSG_KEY_CHANGE* pPress);

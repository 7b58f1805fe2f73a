/*
 * Carries key presses, status and single-value messages as fixed structs, one layout for each kind
 * of content. Each starts with the mailbox header followed by eMsgtype, so a receiver can read the
 * type before it picks the struct.
 */
#pragma once
// The messages between the NMEA task, which reads and writes the remote dongle's sentences on the
// external port, and the Bluetooth remote task.

#include "runtime/message.h"
#include "runtime/types.h"

enum REMOTE_MSG_TYPE : U32 {
    BLUETOOTH_TYPE_NONE = 0,
    BLUETOOTH_TYPE_BUTTON = 1,
    BLUETOOTH_TYPE_STATUS = 2,
    BLUETOOTH_TYPE_ACK = 3,
    BLUETOOTH_TYPE_HB = 4,
    BLUETOOTH_TYPE_HELLO = 5,
    BLUETOOTH_TYPE_SET_MODE = 6,
    BLUETOOTH_TYPE_BAUDRATE = 7,
    BLUETOOTH_TYPE_POLLINGRATE = 8,
    BLUETOOTH_TYPE_CHECKSUM = 9
};
enum REMOTE_KEY : S32 {
    // The two negative values are states and not keys, so a value must be checked against 0 before
    // it serves as an index.
    REMOTE_KEY_NONE = -2,
    REMOTE_KEY_WAITING_FOR_RELEASE = -1,
    REMOTE_KEY_MARK = 0,
    REMOTE_KEY_MINUS = 1,
    REMOTE_KEY_PLUS = 2,
    REMOTE_KEY_MENU = 3,
    REMOTE_KEY_DATA_BOX = 4,
    REMOTE_KEY_VIEW1 = 5,
    REMOTE_KEY_VIEW2 = 6,
    REMOTE_KEY_COUNT = 7
};
typedef U32 REMOTE_KEY_STATE;
typedef U32 REMOTE_STATUS_TYPE;
struct MSG_BLUETOOTH_REMOTE_BUTTON {
    GENERIC_MESSAGE Header;
    REMOTE_MSG_TYPE eMsgtype;
    REMOTE_KEY eRemoteKey;
    REMOTE_KEY_STATE eRemoteKeyState;
    U32 u32Timestamp;
};
struct MSG_BLUETOOTH_REMOTE_STATUS {
    GENERIC_MESSAGE Header;
    REMOTE_MSG_TYPE eMsgtype;
    REMOTE_STATUS_TYPE eStatusType;
    U8 au8Status[8];
};
struct MSG_BLUETOOTH_REMOTE_GENERIC {
    GENERIC_MESSAGE Header;
    REMOTE_MSG_TYPE eMsgtype;
    U8 u8Value;
};

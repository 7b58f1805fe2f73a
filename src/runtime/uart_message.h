#pragma once
// The mail to the UART task ("TURT", sensors/u_uart.h sends it): in the runtime, so that a task below
// the sensors folder that waits for the task's answer itself (the PC link's change of rate) builds the
// same record.

#include "runtime/message.h"
#include "runtime/types.h"

struct MSG_CHANGE_BAUD_RATE {
    GENERIC_MESSAGE hdr;
    U32 baud_rate;
    U8 uart;
    BOOLEAN flag;  // answer
};

struct MSG_DISCONNECT {
    GENERIC_MESSAGE hdr;
    U8 channel;
    BOOLEAN flag;       // return to 4800 baud
    BOOLEAN bKeepRate;  // leave the rate as it is
};

struct MSG_CAPTURE_CHANNEL {
    GENERIC_MESSAGE hdr;
    U8 uart;
    U8 byteMatchCharacter;
    SEMA semaphore;  // 0: take the port
    BOOLEAN flag;    // answer
    BOOLEAN bToldWhileHeld;
};

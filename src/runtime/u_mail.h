#pragma once
// Mail to another task through the mailbox it published under its "T" key.

#include "runtime/message.h"
#include "runtime/types.h"

// The mailbox a task published under its key; 0 while the key is absent or invalid.
MBOX U_MAIL_mbxTaskMailbox(FOURCHARID taskKey);

// A zeroed message record of `size` bytes from the pools, with its command set. Every record
// starts with GENERIC_MESSAGE.
void* U_MAIL_pvNew(U32 size, CMD_ID cmd);

template <typename M>
M* U_MAIL_pNew(CMD_ID cmd) {
    return static_cast<M*>(U_MAIL_pvNew(sizeof(M), cmd));
}

// Sends without acknowledgement; a refused message goes back to its pool. True when sent.
BOOLEAN U_MAIL_bPost(MBOX mbox, void* msg, PRIORITY priority);

/*
 * Walks the database keys that begin with T and sends each mailbox the shutdown command, waiting a
 * limited time for each answer. One message record serves task after task as long as it comes
 * back. The mailbox under TNVR is only noted during the walk and is served after the loop,
 * wherever its key turns up and even if keepList names it.
 */
#include "runtime/u_shutdown.h"

#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"

namespace {

MSG_SHUTDOWN* takeMessage() {
    auto* msg = static_cast<MSG_SHUTDOWN*>(H_MEMORY_pvMalloc(sizeof(MSG_SHUTDOWN)));
    if (!msg) ERROR_FATAL("Out of messages in shutdown");
    return msg;
}

// A null list keeps nothing.
bool kept(const FOURCHARID* keepList, FOURCHARID key) {
    for (const FOURCHARID* k = keepList; k && *k; k++) {
        if (*k == key) return true;
    }
    return false;
}

}  // namespace

S32 U_SHUTDOWN_vShutdown(const FOURCHARID* keepList) {
    MSG_SHUTDOWN* msg = takeMessage();
    MBOX nvram = 0;
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 'T';
    while (H_DATABASE_bFetchNextBeginningWith(&it)) {
        if (it.id == FCC("TKBD")) continue;
        if (it.id == FCC("TNVR")) {
            nvram = (MBOX)it.data.u32Val;
            continue;
        }
        if (kept(keepList, it.id)) continue;
        msg->Cmd = CMD_ID_SHUTDOWN;
        S32 rc = L_MBOX_SendWaitTicks((MBOX)it.data.u32Val, &msg->msghdr, MSG_PRIORITY_NORMAL,
                                      SEMA_SHUTDOWN_KEYB, SHUTDOWN_ACK_TICKS);
        // Without an acknowledgement the task may still hold the message: it stays with the task.
        if (rc != lsSUCCESS && rc != -lsMBOX_INVALID) msg = takeMessage();
    }
    if (!nvram) {
        H_MEMORY_vFree(msg);
        return 0;
    }
    // The settings-NVRAM task saves before it acknowledges; it is waited for without limit.
    msg->Cmd = CMD_ID_SHUTDOWN;
    // Set before the send, because the task may acknowledge before the wait below begins.
    L_SEMA_SetPending(SEMA_SHUTDOWN_KEYB);
    S32 rc = L_MBOX_Send(nvram, &msg->msghdr, MSG_PRIORITY_NORMAL, SEMA_SHUTDOWN_KEYB);
    if (rc != lsSUCCESS) {
        H_MEMORY_vFree(msg);
        return rc;
    }
    rc = L_MBOX_WaitAck(&msg->msghdr);
    H_MEMORY_vFree(msg);
    return rc;
}

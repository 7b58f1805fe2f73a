/*
 * Finds a task's published mailbox in the database, builds zeroed messages and posts them.
 */
#include "runtime/u_mail.h"

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

MBOX U_MAIL_mbxTaskMailbox(FOURCHARID taskKey) {
    U32 mbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(taskKey, &mbox, &bValid) || !bValid) return 0;
    return (MBOX)mbox;
}

void* U_MAIL_pvNew(U32 size, CMD_ID cmd) {
    auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, size));
    m->Cmd = cmd;
    return m;
}

BOOLEAN U_MAIL_bPost(MBOX mbox, void* msg, PRIORITY priority) {
    auto* header = static_cast<MsgHeader*>(msg);
    if (L_MBOX_Send(mbox, header, priority, 0) == lsSUCCESS) return TRUE;
    // The caller gives up msg in either case, so it must not use or free it after this call.
    H_MEMORY_vFree(msg);
    return FALSE;
}

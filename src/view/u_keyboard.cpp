#include "view/u_keyboard.h"

#include <string.h>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace {

MBOX keyboardMailbox() {
    U32 mbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("TKBD"), &mbox, &bValid) || !bValid) return 0;
    return (MBOX)mbox;
}

template <typename M>
BOOLEAN send(MBOX mbox, M* m) {
    if (L_MBOX_Send(mbox, &m->Header.msghdr, KEY_MAIL_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(m);
    return TRUE;
}

}  // namespace

BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat,
                                 BOOLEAN bAccelerate, CURSOR_MODE cursorMode, KEY_USAGE usage) {
    const MBOX mbox = keyboardMailbox();
    if (!mbox) return FALSE;
    auto* m = static_cast<MSG_REGISTER_FOR_KEYS*>(H_MEMORY_pvMalloc(sizeof(MSG_REGISTER_FOR_KEYS)));
    memset(m, 0, sizeof *m);
    m->Header.Cmd = CMD_ID_REGISTER_FOR_KEYS;
    m->keys = u32Keys;
    m->mailbox = mboxOwner;
    m->state = state;
    m->usage = usage;
    m->cursor_mode = cursorMode;
    m->repeat = bRepeat;
    m->accelerate = bAccelerate;
    return send(mbox, m);
}

BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys) {
    const MBOX mbox = keyboardMailbox();
    if (!mbox) return FALSE;
    auto* m = static_cast<MSG_UNREGISTER_FOR_KEYS*>(H_MEMORY_pvMalloc(sizeof(MSG_UNREGISTER_FOR_KEYS)));
    memset(m, 0, sizeof *m);
    m->Header.Cmd = CMD_ID_UNREGISTER_FOR_KEYS;
    m->keys = u32Keys;
    m->mailbox = mboxOwner;
    return send(mbox, m);
}

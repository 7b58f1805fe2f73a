#include "view/u_keyboard.h"

#include <string.h>

#include "runtime/u_mail.h"

namespace {

MBOX keyboardMailbox() {
    return U_MAIL_mbxTaskMailbox(FCC("TKBD"));
}

template <typename M>
BOOLEAN send(MBOX mbox, M* m) {
    U_MAIL_bPost(mbox, m, KEY_MAIL_PRIORITY);
    return TRUE;
}

}  // namespace

BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat,
                                 BOOLEAN bAccelerate, CURSOR_MODE cursorMode, KEY_USAGE usage) {
    const MBOX mbox = keyboardMailbox();
    if (!mbox) return FALSE;
    auto* m = U_MAIL_pNew<MSG_REGISTER_FOR_KEYS>(CMD_ID_REGISTER_FOR_KEYS);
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
    auto* m = U_MAIL_pNew<MSG_UNREGISTER_FOR_KEYS>(CMD_ID_UNREGISTER_FOR_KEYS);
    m->keys = u32Keys;
    m->mailbox = mboxOwner;
    return send(mbox, m);
}

BOOLEAN U_KEYBOARD_bPassKeyOn(MBOX mboxFrom, const MSG_KEY_CHANGE* pPress) {
    const MBOX mbox = keyboardMailbox();
    if (!mbox) return FALSE;
    auto* m = U_MAIL_pNew<MSG_PASS_KEY_ON>(CMD_ID_PASS_KEY_ON);
    m->key = pPress->key;
    m->count = pPress->count;
    m->cursor = pPress->cursor;
    m->from = mboxFrom;
    return send(mbox, m);
}

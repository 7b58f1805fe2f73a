#include "view/u_view.h"

#include <string.h>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace {

// The view task's mailbox, or 0 while "TVUE" is absent or invalid.
MBOX viewMailbox() {
    U32 mbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("TVUE"), &mbox, &bValid) || !bValid) return 0;
    return (MBOX)mbox;
}

template <typename M>
M* newMessage(CMD_ID cmd) {
    auto* m = static_cast<M*>(H_MEMORY_pvMalloc(sizeof(M)));
    memset(m, 0, sizeof(M));
    m->header.Cmd = cmd;
    return m;
}

template <typename M>
BOOLEAN send(MBOX mbox, M* m) {
    if (L_MBOX_Send(mbox, &m->header.msghdr, MSG_PRIORITY_NORMAL, 0) != lsSUCCESS) H_MEMORY_vFree(m);
    return TRUE;
}

}  // namespace

BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION* pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                              FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_TEXT pPlaybackString,
                              VIEW_TEXT pSimString, VIEW_TEXT pPOSString) {
    const MBOX mbox = viewMailbox();
    if (!mbox) return FALSE;
    auto* m = newMessage<MSG_REGISTER_LAYER>(CMD_ID_REGISTER_LAYER);
    m->layer = layer;
    m->where_used = layerWhereUsed;
    m->pDrawFunction = pfnDraw;
    m->fcidDisplayFlag = fcidControl;
    m->bDisplay = bDefaultState;
    m->user = u32User;
    m->pPlaybackString = pPlaybackString;
    m->pSimString = pSimString;
    m->pPOSString = pPOSString;
    m->eLocation = SPLIT_FULL_WINDOW;
    m->fcidSplitControl = 0;
    return send(mbox, m);
}

BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID layer) {
    const MBOX mbox = viewMailbox();
    if (!mbox) return FALSE;
    auto* m = newMessage<MSG_UNREGISTER_LAYER>(CMD_ID_UNREGISTER_LAYER);
    m->layer = layer;
    m->eLocation = SPLIT_FULL_WINDOW;
    return send(mbox, m);
}

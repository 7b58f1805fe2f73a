#include "view/u_view.h"

#include "runtime/h_database.h"
#include "runtime/u_mail.h"

namespace {

// The view task's mailbox, when it has published a valid one.
bool viewMailbox(MBOX* pMbox) {
    *pMbox = U_MAIL_mbxTaskMailbox(FCC("TVUE"));
    return *pMbox != 0;
}

BOOLEAN sendRegister(DRAW_FUNCTION* pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                     FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_TEXT pPlaybackString,
                     VIEW_TEXT pSimString, VIEW_TEXT pPOSString, SPLIT_WINDOW_TYPE eLocation,
                     FOURCHARID fcidSplitControl, BOOLEAN bHorizontalSplit) {
    MBOX mbox;
    if (!viewMailbox(&mbox)) return FALSE;
    auto* m = U_MAIL_pNew<MSG_REGISTER_LAYER>(CMD_ID_REGISTER_LAYER);
    m->layer = layer;
    m->where_used = layerWhereUsed;
    m->pDrawFunction = pfnDraw;
    m->fcidDisplayFlag = fcidControl;
    m->bDisplay = bDefaultState;
    m->user = u32User;
    m->pPlaybackString = pPlaybackString;
    m->pSimString = pSimString;
    m->pPOSString = pPOSString;
    m->eLocation = eLocation;
    m->fcidSplitControl = fcidSplitControl;
    m->bHorizontalSplit = bHorizontalSplit;
    U_MAIL_bPost(mbox, m, MSG_PRIORITY_NORMAL);
    return TRUE;
}

BOOLEAN sendUnregister(LAYER_ID layer, SPLIT_WINDOW_TYPE eLocation) {
    MBOX mbox;
    if (!viewMailbox(&mbox)) return FALSE;
    auto* m = U_MAIL_pNew<MSG_UNREGISTER_LAYER>(CMD_ID_UNREGISTER_LAYER);
    m->layer = layer;
    m->eLocation = eLocation;
    U_MAIL_bPost(mbox, m, MSG_PRIORITY_NORMAL);
    return TRUE;
}

}  // namespace

BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION* pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                              FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_TEXT pPlaybackString,
                              VIEW_TEXT pSimString, VIEW_TEXT pPOSString) {
    return sendRegister(pfnDraw, layer, layerWhereUsed, u32User, fcidControl, bDefaultState, pPlaybackString,
                        pSimString, pPOSString, SPLIT_FULL_WINDOW, 0, FALSE);
}

BOOLEAN U_VIEW_bRegisterLayerSplit(DRAW_FUNCTION* pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed,
                                   U32 u32User, FOURCHARID fcidControl, BOOLEAN bDefaultState,
                                   VIEW_TEXT pPlaybackString, VIEW_TEXT pSimString, VIEW_TEXT pPOSString,
                                   SPLIT_WINDOW_TYPE eLocation, FOURCHARID fcidSplitControl) {
    return sendRegister(pfnDraw, layer, layerWhereUsed, u32User, fcidControl, bDefaultState, pPlaybackString,
                        pSimString, pPOSString, eLocation, fcidSplitControl, FALSE);
}

BOOLEAN U_VIEW_bRegisterLayerSplitHorizontal(DRAW_FUNCTION* pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed,
                                             U32 u32User, FOURCHARID fcidControl, BOOLEAN bDefaultState,
                                             VIEW_TEXT pPlaybackString, VIEW_TEXT pSimString,
                                             VIEW_TEXT pPOSString, SPLIT_WINDOW_TYPE eLocation,
                                             FOURCHARID fcidSplitControl) {
    return sendRegister(pfnDraw, layer, layerWhereUsed, u32User, fcidControl, bDefaultState, pPlaybackString,
                        pSimString, pPOSString, eLocation, fcidSplitControl, TRUE);
}

BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID layer) {
    return sendUnregister(layer, SPLIT_FULL_WINDOW);
}

BOOLEAN U_VIEW_bUnRegisterLayerSplit(LAYER_ID layer, SPLIT_WINDOW_TYPE eLocation) {
    return sendUnregister(layer, eLocation);
}

LAYER_ID U_VIEW_eCurrentView(void) {
    S32 view;
    if (!H_DATABASE_bFetchS32(FCC("CVEW"), &view)) return NO_VIEW_PRIORITY;
    return (LAYER_ID)view;
}

SPLIT_WINDOW_TYPE U_VIEW_eCurrentSplit(void) {
    S32 split;
    if (!H_DATABASE_bFetchS32(FCC("CVAS"), &split)) return NO_SPLIT_WINDOW;
    return (SPLIT_WINDOW_TYPE)split;
}

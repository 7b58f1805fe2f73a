#include "menu/u_menu.h"

#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace {

bool menuMailbox(MBOX* pMbox) {
    U32 mbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("TMNU"), &mbox, &bValid) || !bValid) return false;
    *pMbox = (MBOX)mbox;
    return true;
}

template <typename T>
T* newMail(CMD_ID cmd) {
    auto* m = static_cast<T*>(H_MEMORY_pvCalloc(1, sizeof(T)));
    m->header.Cmd = cmd;
    return m;
}

template <typename T>
void post(MBOX mbox, T* m) {
    L_MBOX_Send(mbox, &m->header.msghdr, MSG_PRIORITY_NORMAL, 0);
}

MSG_ADD_MENU_ITEM* newItem(MENU_TEXT pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                           MENU_CONTROL control, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    auto* m = newMail<MSG_ADD_MENU_ITEM>(CMD_ID_REGISTER_MENU_ITEM);
    m->view = view;
    m->splitType = splitType;
    m->descriptor.pMenuName = pMenuName;
    m->descriptor.menuPriority = menuPriority;
    m->descriptor.menuUserLevel = userLevel;
    m->descriptor.control = control;
    return m;
}

void fillSelector(M_SELECTION_BOX_PARAMETERS* p, FOURCHARID FourCharId, U32 numSelctions,
                  const MENU_TEXT* pSelectionList, const U32* pSelectionValues) {
    p->FourCharId = FourCharId;
    p->numberSelections = numSelctions;
    p->pSelectionList = pSelectionList;
    p->pSelectionValueArray = pSelectionValues;
}

}  // namespace

BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions,
                                         const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                         MENU_USER_LEVEL userLevel) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    MSG_ADD_MENU_ITEM* m =
        newItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX, USED_BY_ALL, SPLIT_FULL_WINDOW);
    m->pTabName = pTabName;
    fillSelector(&m->descriptor.parameters.selector, FourCharId, numSelctions, pSelectionList,
                 pSelectionValues);
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    MSG_ADD_MENU_ITEM* m =
        newItem(pMenuName, menuPriority, userLevel, M_ACTION, USED_BY_ALL, SPLIT_FULL_WINDOW);
    m->pTabName = pTabName;
    m->descriptor.parameters.action.pt2Function = p2Function;
    m->descriptor.parameters.action.confirm = bConfirm;
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_TEXT pMenuName, MENU_TEXT pTabName) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    auto* m = newMail<MSG_REMOVE_MENU>(CMD_ID_UNREGISTER_MENU_ITEM);
    m->pMenuName = pMenuName;
    m->pTabName = pTabName;
    m->view = USED_BY_ALL;
    m->splitType = SPLIT_FULL_WINDOW;
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bRegisterEskerritMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    auto* m = newMail<MSG_ADD_HOT_MENU>(CMD_ID_REGISTER_HOT_MENU);
    m->view = view;
    m->type = splitType;
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                        const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    MSG_ADD_MENU_ITEM* m = newItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX, view, splitType);
    m->pMenuIcon = pMenuIcon;
    fillSelector(&m->descriptor.parameters.selector, FourCharId, numSelctions, pSelectionList,
                 pSelectionValues);
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                      MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    MSG_ADD_MENU_ITEM* m = newItem(pMenuName, menuPriority, userLevel, M_SLIDER, view, splitType);
    m->pMenuIcon = pMenuIcon;
    M_SLIDER_PARAMETERS& s = m->descriptor.parameters.slider;
    s.FourCharId = FourCharId;
    s.pLimits = pLimits;
    s.pCtrlTextLeft = pControlTextLeft;
    s.pCtrlTextRight = pControlTextRight;
    s.valueStrSuffix = pValueSuffix;
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_TEXT pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    auto* m = newMail<MSG_REMOVE_MENU>(CMD_ID_UNREGISTER_MENU_ITEM);
    m->pMenuName = pMenuName;
    m->view = view;
    m->splitType = splitType;
    post(mbox, m);
    return TRUE;
}

void U_MENU_vActivateSpecifiedHotMenu(U32 u32View) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return;
    auto* m = newMail<MSG_ACTIVATE_HOT_MENU>(CMD_ID_ACTIVATE_HOT_MENU);
    m->u32view = u32View;
    post(mbox, m);
}

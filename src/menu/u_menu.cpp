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

MSG_ADD_MENU_ITEM* newItem(DB_TEXT pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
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
                  const DB_TEXT* pSelectionList, const U32* pSelectionValues) {
    p->FourCharId = FourCharId;
    p->numberSelections = numSelctions;
    p->pSelectionList = pSelectionList;
    p->pSelectionValueArray = pSelectionValues;
}

}  // namespace

BOOLEAN U_MENU_bRegisterMainSelectorMenu(DB_TEXT pMenuName, DB_TEXT pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions,
                                         const DB_TEXT* pSelectionList, const U32* pSelectionValues,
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

BOOLEAN U_MENU_bUnregisterMainMenuItem(DB_TEXT pMenuName, DB_TEXT pTabName) {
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

BOOLEAN U_MENU_bRegisterHotSelectorMenu(DB_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, U32 numSelctions,
                                        const DB_TEXT* pSelectionList, const U32* pSelectionValues,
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

BOOLEAN U_MENU_bRegisterHotSliderMenu(DB_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      DB_TEXT pControlTextLeft, DB_TEXT pControlTextRight,
                                      DB_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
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

BOOLEAN U_MENU_bUnregisterHotMenuItem(DB_TEXT pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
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

#include "menu/u_menu.h"

#include <string.h>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    U32 mbox = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("TMNU"), &mbox, &bValid) || !bValid) return FALSE;
    auto* m = static_cast<MSG_REGISTER_ACTION_MENU*>(H_MEMORY_pvMalloc(sizeof(MSG_REGISTER_ACTION_MENU)));
    memset(m, 0, sizeof *m);
    m->header.Cmd = CMD_ID_REGISTER_MENU_ITEM;
    m->pMenuName = pMenuName;
    m->pTabName = pTabName;
    m->menuPriority = menuPriority;
    m->p2Function = p2Function;
    m->bConfirm = bConfirm;
    m->userLevel = userLevel;
    if (L_MBOX_Send((MBOX)mbox, &m->header.msghdr, MSG_PRIORITY_NORMAL, 0) != lsSUCCESS) H_MEMORY_vFree(m);
    return TRUE;
}

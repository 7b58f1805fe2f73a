#pragma once
// What the store asks of the waypoint manager above it (navscreens/t_nav_group.h and
// t_nav_group_multi.h, whose promises hold): the links its open edits hold, the zone copies of a
// link, whether it is open, its list refresh, browse state and notes. The manager hands its
// functions down before any task starts (T_NAV_GROUP_vRegisterHooks); unset, the calls answer as a
// closed manager does: nothing held, the link itself, closed (1), nothing refreshed or shown.

#include "runtime/types.h"

struct T_NAV_GROUP_MANAGER_HOOKS {
    U32 (*pfnHeldForDiscard)(U16* pLinks, U32 u32Max);  // T_NAV_GROUP_u32HeldForDiscard
    U16 (*pfnCopyContentForAddLink)
    (BOOLEAN bNotShared, U16 u16Group, U16 u16Link);  // ..._u16CopyContentForAddLink
    int (*pfnKeepInputStateMode)(void);               // T_NAV_GROUP_vKeepInputStateMode
    void (*pfnRefreshData)(void);                     // T_NAV_GROUP_vRefreshData
    void (*pfnRefreshDirectory)(void);                // T_NAV_GROUP_vRefreshDirectory
    void (*pfnReturnToBrowseState)(void);             // T_NAV_GROUP_vReturnToBrowseState
    void (*pfnSetNavUIRawNoteWithTimeout)(const char* pcText,
                                          U32 u32Countdown);  // ..._vSetNavUIRawNoteWithTimeout
};
// Copies the table; null unsets every hook.
void T_NAV_GROUP_MANAGER_vSetHooks(const T_NAV_GROUP_MANAGER_HOOKS* pHooks);

U32 T_NAV_GROUP_MANAGER_u32HeldForDiscard(U16* pLinks, U32 u32Max);
U16 T_NAV_GROUP_MANAGER_u16CopyContentForAddLink(BOOLEAN bNotShared, U16 u16Group, U16 u16Link);
int T_NAV_GROUP_MANAGER_nKeepInputStateMode(void);
void T_NAV_GROUP_MANAGER_vRefreshData(void);
void T_NAV_GROUP_MANAGER_vRefreshDirectory(void);
void T_NAV_GROUP_MANAGER_vReturnToBrowseState(void);
void T_NAV_GROUP_MANAGER_vSetNavUIRawNoteWithTimeout(const char* pcText, U32 u32Countdown);

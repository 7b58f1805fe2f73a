#include "navstore/t_nav_group_manager.h"

#include "runtime/u_hook.h"

namespace {

U_HOOK<U32(U16*, U32)> s_HeldForDiscard;
U_HOOK<U16(BOOLEAN, U16, U16)> s_CopyContentForAddLink;
U_HOOK<int()> s_KeepInputStateMode;
U_HOOK<void()> s_RefreshData;
U_HOOK<void()> s_RefreshDirectory;
U_HOOK<void()> s_ReturnToBrowseState;
U_HOOK<void(const char*, U32)> s_SetNavUIRawNoteWithTimeout;

}  // namespace

void T_NAV_GROUP_MANAGER_vSetHooks(const T_NAV_GROUP_MANAGER_HOOKS* pHooks) {
    const T_NAV_GROUP_MANAGER_HOOKS none = {};
    const T_NAV_GROUP_MANAGER_HOOKS& h = pHooks ? *pHooks : none;
    s_HeldForDiscard.vSet(h.pfnHeldForDiscard);
    s_CopyContentForAddLink.vSet(h.pfnCopyContentForAddLink);
    s_KeepInputStateMode.vSet(h.pfnKeepInputStateMode);
    s_RefreshData.vSet(h.pfnRefreshData);
    s_RefreshDirectory.vSet(h.pfnRefreshDirectory);
    s_ReturnToBrowseState.vSet(h.pfnReturnToBrowseState);
    s_SetNavUIRawNoteWithTimeout.vSet(h.pfnSetNavUIRawNoteWithTimeout);
}

U32 T_NAV_GROUP_MANAGER_u32HeldForDiscard(U16* pLinks, U32 u32Max) {
    return s_HeldForDiscard(pLinks, u32Max);
}

U16 T_NAV_GROUP_MANAGER_u16CopyContentForAddLink(BOOLEAN bNotShared, U16 u16Group, U16 u16Link) {
    if (!s_CopyContentForAddLink.pfnGet()) return u16Link;
    return s_CopyContentForAddLink(bNotShared, u16Group, u16Link);
}

int T_NAV_GROUP_MANAGER_nKeepInputStateMode(void) {
    if (!s_KeepInputStateMode.pfnGet()) return 1;
    return s_KeepInputStateMode();
}

void T_NAV_GROUP_MANAGER_vRefreshData(void) {
    s_RefreshData();
}

void T_NAV_GROUP_MANAGER_vRefreshDirectory(void) {
    s_RefreshDirectory();
}

void T_NAV_GROUP_MANAGER_vReturnToBrowseState(void) {
    s_ReturnToBrowseState();
}

void T_NAV_GROUP_MANAGER_vSetNavUIRawNoteWithTimeout(const char* pcText, U32 u32Countdown) {
    s_SetNavUIRawNoteWithTimeout(pcText, u32Countdown);
}

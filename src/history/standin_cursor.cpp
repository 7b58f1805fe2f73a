#include "history/standin_cursor.h"

#include "runtime/lsvc_objects.h"
#include "view/t_view.h"
#include "view/u_view.h"

std::atomic<U32> s_u32OldPlaybackMode{PLAYBACK_MODE_FORWARD};
std::atomic<BOOLEAN> s_bWkEnhanceDialogActive{FALSE};

void T_N_HISTORY_vDestroyWkEnhanceDialog(void) {
    s_bWkEnhanceDialogActive = FALSE;
    U_KEYBOARD_bUnregisterKeys(M_HISTORY, 131055);
    U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYBIT_CURSOR);
    U_VIEW_bUnRegisterLayer(WK_ENHANCE_LAYER);
}

void T_N_HISTORY_vHandleKeyWkEnhanceDialog(const MSG_KEY_CHANGE*) {}

#include "history/standin_hreact.h"

#include "history/t_n_history_intake.h"

std::atomic<U32> s_u32OldPlaybackMode{8};

void vCheckKeyRegistration(LAYER_ID, SPLIT_WINDOW_TYPE) {}

void vMakeCursorInactive(void) {
    s_bCursorActive = FALSE;
}

void vUpdateCursorDepthHorizScroll(void) {}

void T_N_HISTORY_vSet2DColorTable(U32) {}

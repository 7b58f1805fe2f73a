#pragma once
// The view change of the sonar history: windows, ranges, flasher keys and pings switched over to
// the layer being drawn and its pane. Called by every sonar renderer (view task) before it draws
// and by the history task when "CVEW" changes; takes RES_S_INFO (recursive) for the switch.

#include <atomic>

#include "history/t_n_history_keys.h"
#include "runtime/types.h"
#include "view/u_view.h"

// Returns at once when the layer and the current pane are those of the last switch.
void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId);
// The pane of the last switch (SPLIT_FULL_WINDOW at start).
SPLIT_WINDOW_TYPE T_N_HISTORY_eCurrentSplit(void);
// Forgets the last switch, so that the next call switches (start-up and tests).
void T_N_HISTORY_vResetViewState(void);

// s_bFlasherCursorRegistered: t_n_history_keys.h.

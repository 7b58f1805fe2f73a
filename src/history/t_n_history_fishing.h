#pragma once
// The fishing-mode switch (answers of the mode-change box) and the circular flasher's dial.

#include "history/t_n_history_state.h"

// "SICE" = TRUE / FALSE at P_NORMAL; the cancel answer leaves it.
void T_N_HISTORY_vChangeToIceFishing(void);
void T_N_HISTORY_vChangeToOpenWater(void);
void T_N_HISTORY_vFishingModeChangeCancel(void);
// Fills g_sHistory.FlasherDescriptor for the current view: the full dial in view 70, the half
// dial elsewhere.
void T_N_HISTORY_vCircularFlasherSetup(BOOLEAN bIceMode);

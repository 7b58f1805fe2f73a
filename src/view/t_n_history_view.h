#pragma once
// Which views and split panes show the sonar history's side-looking, down-looking and 2D pictures:
// read by every task that draws or reacts to them. They depend on the view ids and the current view
// and pane alone (one reads a setting, where noted), take no lock and may be called from any task.

#include "runtime/types.h"
#include "view/u_view.h"

// View predicates; eView UNKNOWN_VIEW (-3) means the current view where noted.
BOOLEAN T_N_HISTORY_bIsNadrelImageViewWithoutSplit(LAYER_ID eView);  // -3: current
BOOLEAN T_N_HISTORY_bIsLatrelImageViewWithoutSplit(LAYER_ID eView);  // -3: current
// The current view and pane show side-looking / down-looking imaging.
BOOLEAN T_N_HISTORY_bInLatrelImageView(void);
BOOLEAN T_N_HISTORY_bInNadrelImageView(void);
BOOLEAN T_N_HISTORY_bIsSideOrDownView(LAYER_ID eView);     // -3 is not resolved: FALSE
BOOLEAN T_N_HISTORY_bIs2DiewWithoutSplit(LAYER_ID eView);  // -3: current
// The panes that take the sonar cursor; UNKNOWN_VIEW / UNKNOWN_SPLIT mean the current view / pane.
// Reads "YST3" (the side view shows no cursor in its third mode).
BOOLEAN T_N_HISTORY_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The trolling-probe readings are never shown.
BOOLEAN T_N_HISTORY_bIsVantrekDataEnabled(void);

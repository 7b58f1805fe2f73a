#pragma once
// Stand-ins until the sonar history task is built: what the data-box layers ask of it.

#include "history/t_n_history.h"
#include "view/u_view.h"

// True when that pane (UNKNOWN_VIEW / -3 = current) is a 2D sonar pane where the sonar cursor
// applies.
BOOLEAN T_N_HISTORY_bIsMyCursorView(S32 s32View, S32 s32Pane);

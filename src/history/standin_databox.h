#pragma once
// Stand-ins until the sonar history task is built: what the data-box layers ask of it.

#include "history/t_n_history.h"
#include "view/u_view.h"

// True when that pane (UNKNOWN_VIEW / -3 = current) is a 2D sonar pane where the sonar cursor
// applies.
BOOLEAN T_N_HISTORY_bIsMyCursorView(S32 s32View, S32 s32Pane);
// Draws the down-looking imaging zoom window when it is open; none is, until the history task
// exists, so this draws nothing and returns null.
void* T_N_HISTORY_bDrawWkZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                    U32* pu32ZoomFactor, S32* ps32Offset);

#pragma once
// Stand-ins until the sonar history task is built: what the data-box layers ask of it.

#include "history/t_n_history.h"
#include "history/t_n_history_cursor.h"
#include "view/u_view.h"

// Draws the down-looking imaging zoom window when it is open; none is, until the history task
// exists, so this draws nothing and returns null.
void* T_N_HISTORY_bDrawWkZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                    U32* pu32ZoomFactor, S32* ps32Offset);

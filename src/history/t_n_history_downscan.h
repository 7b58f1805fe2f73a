#pragma once
// The down-looking imaging pictures: full screen, one pane of a split view, and stacked under
// the 2D picture in one pane; the zoom inset and the downrigger column go on top. View task
// only. The full-screen and split renderers are declared with the others in t_n_history.h.

#include "history/t_n_history_state.h"

// Down-looking picture in rows 0-239 and the 2D picture in rows 240-479 of the right pane of
// the chart, 2D and down-looking view; any other current view is logged and left undrawn.
DRAW_FUNCTION T_N_HISTORY_vDrawNadrelImagingSonarSplit;

// Width of the downrigger column for 1 to 4 downriggers.
extern const U32 T_N_HISTORY_au32DovrigColumnWidth[4];

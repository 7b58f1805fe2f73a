#pragma once
// Depth ranges of the sonar windows: the automatic lower range of window 0, digits and samples
// of a range, the zoom window (fixed zoom, bottom tracking, bottom lock, manual offset) and the
// side-scan ranges. Callers hold RES_S_INFO when these touch the windows.

#include "history/t_n_history_state.h"

extern const U8 u8ZoomLevelTable[4];
extern const float fIceModeZoomLevelTable[4];

// Window 0's lower depth from the depth history; nowMs is the clock in milliseconds.
void vAutoSelectLowerDepthRange(void);
void T_N_HISTORY_vAutoSelectLowerDepthRangeAt(U64 u64NowMs);
void vCalculateDisplayedDepthRanges(BOOLEAN bForceRecalculation);
// s32ZoomWindowOffset moves the zoom window by hand, in digits (may be negative).
void vSetupZoomRange(BOOLEAN bForceRecalculation, S32 s32ZoomWindowOffset);
void vSetupZoomLevelOrBottomRangeMenu(void);
void vSetSideBeamRange(void);

// Panes that take the 2D zoom keys and the 2D check key; -3 means the current view or pane.
BOOLEAN T_N_HISTORY_bIs2DZoomKeyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIs2DCheckKeyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);

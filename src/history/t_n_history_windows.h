#pragma once
// Sonar windows: which windows and beams each sonar view uses, and the shape of their rings.
// The history task calls these with RES_S_INFO held by itself afterwards (they take no lock).

#include "history/t_n_history_state.h"

// Assigns the windows of g_sHistory.CurrentView, re-shapes the rings and writes "CSRB".
void vSetupSonarWindows(void);
// TRUE when that pane shows a vertically scrolling (side-looking) window.
BOOLEAN bVerticalScrollingWindow(LAYER_ID eLayer, SPLIT_WINDOW_TYPE eSplit);
// Copies window 0's range to the second 2D window (window 3 in views 59, 40 and 61, else 1).
void vSetSplitSonarRange(void);
// The displayed depth range of one window given to another (the second pane of a split).
void T_N_HISTORY_vCopyDepthRange(const SONAR_WINDOW& s, SONAR_WINDOW& d);
// The ring of a window: columns in the ring (its bitmap's width) and the column before the next
// free one in the current scroll direction. The caller holds RES_HISTORY.
U32 T_N_HISTORY_u32RingLength(const SONAR_HISTORY* pHistory);
void T_N_HISTORY_vAdvanceRing(SONAR_HISTORY* pHistory);
U32 T_N_HISTORY_u32NewestColumn(const SONAR_HISTORY* pHistory);
// A renderer's copy of a window, taken under its ring's lock (the caller holds RES_S_INFO): the
// start of a playback clears the rings from the process task under that lock alone.
SONAR_WINDOW T_N_HISTORY_sCopyWindow(const SONAR_WINDOW& w);

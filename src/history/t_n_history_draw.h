#pragma once
// History rings: writing, repeating and copying columns, drawing a horizontally scrolling
// window, and the total screen update that rebuilds a ring from the column stores.

#include "history/t_n_history_state.h"

enum DRAW_HISTORY : U32 {
    DRAW_HISTORY_ONLY_OLDEST_STRIP = 0,
    DRAW_HISTORY_EXCEPT_OLDEST_STRIP = 1,
    DRAW_HISTORY_FULL = 2,
};
constexpr U32 DRAW_HISTORY_OLDEST_STRIP = 4;

// Sets bTriggerTotalScreenUpdate of all seven windows under RES_S_INFO.
void vTriggerAllTotalScreenUpdate(void);
// Entry i of pNewColumn goes to row u32UpperPixel - i of the next free column, rows below to the
// background; the ring advances. Takes RES_HISTORY.
void vDrawColumnInHistory(const COLOR* pNewColumn, SONAR_HISTORY* pHistory, U32 u32UpperPixel,
                          U32 u32LowerPixel);
// Repeats the newest column and advances. Takes RES_HISTORY.
void vDuplicateColumnInHistory(SONAR_HISTORY* pHistory);
// Copies the newest u32DestinationWidthInPixels columns so that the newest lands at x =
// u32XOffset. A width of 0 or an offset left of width - 1 is fatal. Takes RES_HISTORY.
void vCopyHistoryToBitmap(BITMAP* pBmp, SONAR_HISTORY* pHistory, U32 u32DestinationWidthInPixels,
                          U32 u32XOffset);
// Copies a ring into the rectangle of the two corners (turned for vertical windows). The caller
// holds RES_HISTORY for the oldest strip only.
void vCopyHistoryToBitmapGeneric(BITMAP* pBmp, SONAR_WINDOW* pWindow, POINT* pDeepOldest,
                                 POINT* pShallowYoungest, DRAW_HISTORY eDrawHistory);
void vDrawSonarWindow(BITMAP* pBitmap, SONAR_WINDOW* pWindow, U32 u32LeftPixel, U32 u32RightPixel,
                      U32 u32Height, UNIT_TYPE unitsDepth, U32 u32DepthLines, BOOLEAN bPescal,
                      BOOLEAN bDrawScale);
// Rebuilds the newest u32Width columns of a window from the column stores; stops when the view
// task reports a view change (checked every 16 columns). View task only.
void vTotalScreenUpdate(SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width,
                        POST_PROCESS_MODE BottomView, BOOLEAN bBottomLockZoom);
// The columns vTotalScreenUpdate wrote on its last call (for checks of the abort).
U32 T_N_HISTORY_u32LastTotalUpdateColumns(void);

#pragma once
// The enhance dialog of the down-looking picture (sensitivity, contrast and sharpness stepped
// with the cursor pad while the picture stays on screen) and the zoom inset drawn over a
// down-looking pane while the sonar cursor is on.

#include <atomic>

#include "history/t_n_history.h"
#include "history/t_n_history_state.h"
#include "view/u_keyboard.h"

// T_N_HISTORY_vCreateWkEnhanceDialog (t_n_history.h), the menu action, takes the keys for the
// history task, shows the dialog layer and closes the menus; it opens on the line last used.
// Gives the keys back and removes the layer (exit key, factory reset).
void T_N_HISTORY_vDestroyWkEnhanceDialog(void);
// The cursor pad while the dialog is open (history task): north and south choose the line,
// east and west step its setting at P_NORMAL, each answered by a good or a bad click.
void T_N_HISTORY_vHandleKeyWkEnhanceDialog(const MSG_KEY_CHANGE* pKey);
BOOLEAN T_N_HISTORY_bWkEnhanceDialogActive(void);
// The dialog is open (set by the history task, read by the view task).
extern std::atomic<BOOLEAN> s_bWkEnhanceDialogActive;
// The selected line: 1 sensitivity, 2 contrast, 3 sharpness.
S32 T_N_HISTORY_s32WkActiveDialogItem(void);
// The dialog's texts are taken again in the current language at its next drawing.
void T_N_HISTORY_vWkEnhanceNeedsInit(void);

// Layer 312 (view task).
DRAW_FUNCTION T_N_HISTORY_vRenderWkEnhance;

// The zoom inset with its frame and the cross-hair ticks at the cursor's column and row, kept
// inside the inset's pane and the page; in the right pane of the chart, 2D and down-looking
// view also the cursor symbol. TRUE when the inset was drawn; the zoom factor and the inset's
// top offset go to the out-values (either may be null; 0 when nothing was drawn). View task.
BOOLEAN T_N_HISTORY_bDrawWkZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                      S32* ps32WkZoomFactor, S32* ps32TopOffset);

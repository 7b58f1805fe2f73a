#pragma once
// The sonar cursor: which panes take it, where it is, switching it on and off and moving it.
// Runs in the history task. The view task's renderers set the pane that holds the cursor and
// read its position, so both are kept behind atomics or a lock of their own.

#include <atomic>

#include "graphics/g_types.h"
#include "platform/h_keyboard.h"
#include "runtime/types.h"
#include "view/t_n_history_view.h"
#include "view/u_view.h"

// Pane sets of the cursor and key handling (the panes that take the cursor,
// T_N_HISTORY_bIsMyCursorView, are in view/t_n_history_view.h); UNKNOWN_VIEW / UNKNOWN_SPLIT mean the view
// manager's current view / pane. Callable from any task.
BOOLEAN T_N_HISTORY_bIsLatrelImageView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIsNadrelImageView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIsZoomRangeView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIsFlasherView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);

// The cursor was called up by the show-cursor action: the pad then moves the sonar cursor in
// every view, the ice zoom views included.
extern std::atomic<BOOLEAN> s_bShowCursor;

// Cursor position in screen pixels, y counting up from the bottom.
POINT T_N_HISTORY_ptCursorPosition(void);
void T_N_HISTORY_vSetCursorPosition(POINT pt);
// The pane that holds the cursor; the renderers set it while they draw (view task).
WINDOW_LOCATION T_N_HISTORY_sCursorWindow(void);
void T_N_HISTORY_vSetCursorWindow(const WINDOW_LOCATION* pWindow);

// Activates the cursor at the centre of the cursor pane, publishes its readouts, takes the
// exit key and pauses playback. History task only.
void T_N_HISTORY_vSetCursorActive(void);
// Gives the exit key back, resumes playback, "ICAC" = FALSE. History task only.
void vMakeCursorInactive(void);
// Moves the cursor by one pad message (direction, repeat count) and publishes its readouts.
void vMoveSonarCursor(CURSOR_POSITION eDirection, U32 u32Count);
// Publishes the readouts for the cursor where it is, when the current pane takes the cursor
// (also after a range change while the cursor is on).
void vUpdateCursorReadouts(void);
// Carries out a show-cursor action asked for by the menu task; called by the history task each
// time its mailbox semaphore wakes it.
void T_N_HISTORY_vServiceShowCursor(void);
// Back to the start values (tests, start-up).
void T_N_HISTORY_vResetCursor(void);

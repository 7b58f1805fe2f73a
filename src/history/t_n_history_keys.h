#pragma once
// The keys of the sonar views: which of exit, cursor pad, zoom and info the history task holds
// for the pane on screen, and what each does there (sonar cursor, zoom-window pan, ice flasher
// cursor, setting steps). Runs in the history task on CMD_ID_KEY_CHANGE; takes no lock of its
// own except RES_S_INFO around the window ranges it reads or moves.

#include <atomic>

#include "history/t_n_history_flasher.h"
#include "runtime/l_timer.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

// Registration state (history task).
extern std::atomic<BOOLEAN> s_bCursorKeysRegistered;
extern std::atomic<BOOLEAN> s_bZoomKeysRegistered;
extern std::atomic<BOOLEAN> s_bWKZoomKeysRegistered;
extern std::atomic<BOOLEAN> s_bInfoKeyRegistered;
// The flasher key set is registered (entering a flasher view in ice mode); the cursor pad is
// then left alone by vCheckKeyRegistration.
extern std::atomic<BOOLEAN> s_bFlasherCursorRegistered;

// Ice flasher state: t_n_history_flasher.h.
// 5,000 ms one-shot on SEMA_TIMER_FLASHER_CURSOR_ON; allocated by the history task at start.
extern TIMER_INFO* s_pCursorDataOnTimer;

// Brings the zoom, info and cursor-pad registrations in line with a pane (-3 = current).
void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The zoom keys of the down-looking imaging pane while the cursor is active, and back.
void vRegisterZoomKeys(void);
void vUnRegisterZoomKeys(void);

// A CMD_ID_KEY_CHANGE message (MSG_KEY_CHANGE) of the history mailbox.
void T_N_HISTORY_vHandleKeyChange(GENERIC_MESSAGE* pMsg);
void vHandleKeys(const MSG_KEY_CHANGE* pMsg);

// Setting steps of the zoom keys (u32Key KEYBIT_ZOOM_IN or KEYBIT_ZOOM_OUT) and of the info key
// in the history task's current view and pane.
void T_N_HISTORY_vHandleKeysWKZoom(U32 u32Key);
void T_N_HISTORY_vHandleKeys2DZoom(U32 u32Key);
void T_N_HISTORY_vHandleKeysVKZoom(U32 u32Key);
void T_N_HISTORY_vHandleKeys2DCheck(void);
void T_N_HISTORY_vHandleKeysVKCheck(void);
void T_N_HISTORY_vHandleKeysWKCheck(void);

// Flasher zoom and cursor back to their start values (factory reset).
void T_N_HISTORY_vResetFlasherKeys(void);
// Every flag back to its start value (tests).
void T_N_HISTORY_vResetKeys(void);

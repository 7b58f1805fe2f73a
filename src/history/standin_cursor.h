#pragma once
// Stand-ins until playback scrolling and the down-looking enhance dialog are built: what the
// sonar cursor and its keys use of them.

#include <atomic>

#include "runtime/types.h"
#include "view/u_keyboard.h"

// Playback mode to return to after the sonar cursor paused playback (starts forward, 8).
extern std::atomic<U32> s_u32OldPlaybackMode;
// The enhance dialog is open.
extern std::atomic<BOOLEAN> s_bWkEnhanceDialogActive;

// Closes the enhance dialog: flag off, keys 131,055 and 16 of the history mailbox withdrawn,
// layer WK_ENHANCE_LAYER removed.
void T_N_HISTORY_vDestroyWkEnhanceDialog(void);
// The cursor pad while the dialog is open; the dialog's own lines do not exist yet: nothing.
void T_N_HISTORY_vHandleKeyWkEnhanceDialog(const MSG_KEY_CHANGE* pMsg);

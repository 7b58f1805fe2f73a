#pragma once
// The sonar history task (mailbox 31): prepares the windows and column stores the process task
// fills, then relays the process task's per-ping signal to the view and handles its mail.

#include <atomic>

#include "history/t_n_history_flasher.h"
#include "runtime/l_timer.h"
#include "runtime/types.h"

void T_N_HISTORY_vMain(void);
// Hands the history's code that lower folders call down to them (the zoom inset under the cursor
// bar of the data boxes, the recording reader's scroll-edge stamps and emptied history). Main calls
// it before any task starts.
void T_N_HISTORY_vRegisterHooks(void);

// Task state other history modules and the renderers read.
extern TIMER_INFO* s_pTransducerSelectionDelay;    // allocated at start-up; history task only
extern std::atomic<U32> s_u32SonarZoomRtsWidth;    // "SZRW"
extern std::atomic<BOOLEAN> bRtsWindowUpdateable;  // the view has a strip redrawn per ping

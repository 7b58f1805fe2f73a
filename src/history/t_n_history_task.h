#pragma once
// The sonar history task (mailbox 31): prepares the windows and column stores the process task
// fills, then relays the process task's per-ping signal to the view and handles its mail.

#include "runtime/types.h"

void T_N_HISTORY_vMain(void);

#pragma once
// Stand-in until the sonar history task is built: only the service the view task relies on.

#include "runtime/types.h"

// The current view shows side-looking imaging in its active pane.
BOOLEAN T_N_HISTORY_bInLatrelImageView(void);

#pragma once
// Stand-in until the sonar recording views are built: the recording toggle of the remote.

#include "runtime/types.h"

// No recording view exists yet, so there is nothing to start or stop.
void T_VIEW_vToggleRecordingState(U32 u32Ignored);

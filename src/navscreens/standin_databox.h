#pragma once
// Stand-in until the waypoint manager is built: whether its window is up, which the data-box
// layers ask.

#include "runtime/types.h"

// True while the waypoint manager window is shown (never, until it exists).
BOOLEAN T_NAV_GROUP_bIsWPMWindowUp(void);

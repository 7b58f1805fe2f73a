#pragma once
// Stand-in until the playback side of the history is built: what the ping task asks of it.

#include "history/standin_process.h"  // the scroll direction of a playback mode
#include "runtime/types.h"

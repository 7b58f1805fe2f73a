#pragma once
// Stand-in until playback scrolling is built: what the sonar cursor uses of it.

#include <atomic>

#include "runtime/types.h"

// Playback mode to return to after the sonar cursor paused playback (starts forward, 8).
extern std::atomic<U32> s_u32OldPlaybackMode;

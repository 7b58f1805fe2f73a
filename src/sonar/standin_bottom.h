#pragma once
// The speed of sound, as the process task will own it. Stand-in until that task exists.

#include "runtime/types.h"
#include "sonar/s_ping_descriptor.h"

// Metres per second, owned by the process task (1463 at start). One word: readers in other tasks
// see the old or the new value.
extern U32 g_u32SpeedOfSoundInWater;

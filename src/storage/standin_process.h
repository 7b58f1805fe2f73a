#pragma once
// Stand-in until the playback reader is built: the seek request of the process task.

#include "runtime/types.h"

void T_MMC_vSeekPingsInPlaybackFile(const U32 pu32TimeStampMs[5]);
U32 T_MMC_u32StandinSeeks(void);

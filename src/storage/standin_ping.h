#pragma once
// Stand-in until the SD card task is built: the playback calls the ping task makes when it leaves
// playback.

#include "runtime/types.h"

// With no file names: closes the recording being played. No recording is ever open here: TRUE.
BOOLEAN T_MMC_bOpenPlaybackFile(const char* pcBeamFile, const char* pcIndexFile);
// Deletes the keys playback wrote: "ILAT", "ILON", "ILTD", "ILND", "IHDG", "IDTM", "ISOG", "ISPD".
void T_MMC_vCleanupDatabaseAfterPlayback(void);

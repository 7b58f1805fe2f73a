#pragma once
// Stand-in until the SD card task exists: the sonar recording calls of the process task. No card
// is written; a test may say whether a recording can be opened.

#include "runtime/types.h"
#include "sonar/s_ping_descriptor.h"
#include "storage/t_mmc.h"

// TRUE when a recording could be started (only when the stand-in was told a card is there).
BOOLEAN T_MMC_bOpenSonarMMCFiles(void);
void T_MMC_vCloseSonarMMCFiles(BOOLEAN bRemove);
// Counts the pings of an open recording.
void T_MMC_vSaveRawDataToMMC(const PING_DESCRIPTOR* pPing);
void T_MMC_vSeekPingsInPlaybackFile(const U32 pu32TimeStampMs[5]);

// For tests.
void T_MMC_vStandinSetCardPresent(BOOLEAN bPresent);
BOOLEAN T_MMC_bStandinRecording(void);
U32 T_MMC_u32StandinSavedPings(void);
U32 T_MMC_u32StandinSeeks(void);

#pragma once
// Replay of a sonar recording (storage/t_mmc_files.h): each read hands back the next recorded ping
// of up to five beams, merged by their recorded times, forwards or backwards at the requested
// speed, with the wait before the next read. The view task opens and closes the recording, the
// ping-record playback task reads, the process task asks for a seek and the history task reports
// the end fill complete; one lock serves them all.

#include "runtime/ping_descriptor.h"
#include "runtime/types.h"

// Results of a read.
constexpr U32 PLAYBACK_NO_PING = 0;
constexpr U32 PLAYBACK_PING = 1;
constexpr U32 PLAYBACK_BEAM_ENDED = 2;
constexpr U32 PLAYBACK_BLANK_PING = 238;

// What a read asks of the sonar history, handed down by T_N_HISTORY_vRegisterHooks before any task
// starts: the time stamps at the scroll edge where a change of direction continues
// (T_N_HISTORY_vLookupColumnPingTimeStamps; unset: all 0), and the emptied history at the start of a
// recording (T_N_HISTORY_vPrepareForPlayback; unset: nothing).
void T_MMC_vSetPlaybackHistoryHooks(void (*pfnLookupColumnPingTimeStamps)(BOOLEAN, U32[5]),
                                    void (*pfnPrepareForPlayback)(void));

// bOpenFile: opens the beam files of the recording whose header path (Rnnnnn.DAT, the unit's
// path) is given; TRUE when at least one beam has both files. Otherwise closes them: TRUE.
BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpenFile, const char* pFilename);
// The next ping for ePlaybackMode; the wait in ms before the next read goes to *ps32PingDelayMs.
U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32PingDelayMs, U32 ePlaybackMode,
                             BOOLEAN* pbNeedSeekPing);
// Recorded times per file beam to seek to at the next read; negative leaves a beam where it is.
void T_MMC_vSeekPingsInPlaybackFile(const S32 ps32Times[5]);
// Positions every beam: mode 2 at the end, else at the start or at the given times.
void T_MMC_vSetFilePosition(const S32* ps32TimeStamps, U32 mode, U32 ePlaybackMode);
// The history has filled its end: BUSY_ENDFILL becomes BUSY_ENDFILL_DONE.
void T_MMC_vSetEndFillDone(void);
// Deletes the keys playback wrote: "ILAT", "ILON", "ILTD", "ILND", "IHDG", "IDTM", "ISOG", "ISPD".
void T_MMC_vCleanupDatabaseAfterPlayback(void);
// Publishes the transducer and frequencies of a played ping; bReset forgets them.
void T_MMC_vSetPlaybackTransducer(const PING_DESCRIPTOR* pPing, BOOLEAN bReset);

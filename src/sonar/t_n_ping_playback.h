#pragma once
// The ping-record playback task ("PINGRECORDREADTASK", task 55). While the system plays a sonar
// recording it reads one recorded ping at a time into a free descriptor of the pool, waits as the
// recording's timing and the playback speed ask, and hands the descriptor on to the process task
// as a live ping would be; it publishes the beams the recording holds as the mask "CSBP" (bit k:
// beam k). Outside playback, or while playback is paused, it only sleeps in 500 ms steps.
// Beside it, the small services of a networked sonar source.

#include "runtime/types.h"

// Task body: never returns.
void T_READ_RECORD_PINGDATA_vMain(void);
// One playback step. Every descriptor it takes is handed on or back in the pool before it returns,
// whatever the reader answers.
void T_N_PING_vRecordPlayback(void);
// Forgets the recorded beams (mask and countdowns); the ping task calls it when the system enters
// playback, then writes "CSBP" = 0 itself. Any task.
void T_N_PING_vClearRecordedBeams(void);

// A value of a networked source; "SSPM" is kept as its rotating-imaging mode.
void T_N_PING_vSetRemoteInfo(FOURCHARID fcid, S32 s32Value);
S32 T_N_PING_s32GetRemoteZavn360Mode(void);
// Puts the text's characters in order into queue 3 (Q_TRANSMIT_UART1), waiting for room, without
// the terminating zero. Stops at the first character the queue refuses (queue not defined).
void T_N_PING_vSendString(const U8* pu8String);
// Accepts a side range and does nothing with it.
void T_N_PING_vSetSideBeamRange(float fSideBeamRange);

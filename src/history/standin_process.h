#pragma once
// Stand-in until the playback side of the history exists: what the process task calls of it.

#include "runtime/types.h"
#include "sonar/s_ping_descriptor.h"

// The column intake (t_n_history_intake.h); declared here too so that sonar code needs no
// history records.
void T_N_HISTORY_vAddColumns(U32 u32NumColumns, BEAM Beam, U8 u8Transducer);
// Empties the accumulators and wakes the view.
void T_N_HISTORY_vPrepareForPlayback(void);
// TRUE for the reverse modes and end fill, FALSE for the forward modes and stop; other modes keep
// bReverseScroll.
BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll);
// A change of direction empties the accumulators and turns the fish symbols.
void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill);
// No column store yet: every stamp is 0.
void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN bReverseScroll, U32 pu32TimeStamps[5]);

// What the stand-in saw, for tests: columns taken per beam (0..4) and preparations.
U32 T_N_HISTORY_u32StandinColumns(BEAM Beam);
U32 T_N_HISTORY_u32StandinPreparations(void);
BOOLEAN T_N_HISTORY_bStandinReverseScroll(void);

#pragma once
// Stand-ins until the ping and process tasks are built: what the sonar history asks of them.

#include "runtime/types.h"
#include "runtime/u_convert.h"
#include "sonar/s_ping_descriptor.h"

// TRUE when a lower-range setting in metres means "automatic": below 1 in metres or fathoms,
// below 2 in feet; FALSE for any other unit.
BOOLEAN T_N_PING_bAutoDepthRange(float fLowerDepthSetting, U32 DepthUnits);
// The ping list (at most 10 beams) under RES_PINGLIST.
void T_N_PING_vClearPingList(BOOLEAN bFromNetwork);
// FALSE when the list is full.
BOOLEAN T_N_PING_bAddBeamToPingList(BEAM Beam, BOOLEAN bFromNetwork);
// The better of the 200 kHz and low-frequency depths, in samples, for the view task: changes
// nothing. Without the process task: the 200 kHz depth when there is one, else the other.
U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 u32DepthSamples200, U32 u32DepthSamplesLF);

#pragma once
// Stand-in until the gain curves are built: the reverse time-varied gain the simulator calls.

#include "sonar/t_n_process.h"

// Undoes the time-varied gain of the ping's curve; may work in place. Stand-in: no curves yet,
// so the samples are copied unchanged.
void S_TVG_ReverseTvgSonar(PING_DESCRIPTOR* pPing, U8* pu8TvgdData, U8* pu8RawData);

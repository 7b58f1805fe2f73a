#pragma once
// Which beams the sonar pings, the chirp band defaults of a newly selected transducer and the
// virtual-remote selector. History task only.

#include "history/t_n_history_state.h"

// Rebuilds the ping list and the bPinging flags from the windows just assigned.
void vSelectPingMode(void);
// Writes the default chirp bands of the transducer's class at P_NORMAL.
void T_N_HISTORY_vResetChirpFrequencies(U32 u32Transducer);
void T_N_HISTORY_vMenuVirtualRemoteSelect(BOOLEAN bEnable);

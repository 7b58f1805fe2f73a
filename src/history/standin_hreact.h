#pragma once
// Stand-in until the 2D palette switch is built: what the settings reactions call of it.

#include "runtime/types.h"

// Installs the 2D palette of "SSPL" in colour-table entries 0-31: nothing yet.
void T_N_HISTORY_vSet2DColorTable(U32 ePalette);

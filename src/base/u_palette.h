#pragma once
// Palette hooks; this unit has a single palette.

#include "runtime/types.h"

// palette is a COLOR_PALETTE_ID. Does nothing.
void U_PALETTE_vChangePalette(S32 palette);
// Does nothing.
void U_PALETTE_vRegisterMenuItem(void);

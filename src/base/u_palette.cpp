/*
 * Both hooks have empty bodies, so calling them changes nothing.
 */
#include "base/u_palette.h"

void U_PALETTE_vChangePalette(S32) {}

void U_PALETTE_vRegisterMenuItem(void) {}

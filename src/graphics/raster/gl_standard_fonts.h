#pragma once
// Registers the six bitmap fonts at rack indexes 0 to 5 (06x09, 06x11, 09x15, 12x17, 12x21, 18x29), as
// the platform set-up does; for the tools and tests that draw without it.

#include "graphics/raster/gp_gl.h"

UINT32 gr_AddStandardFonts(void);

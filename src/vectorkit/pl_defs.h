#pragma once
// Vector chart kit plotter definitions (stand-in: what the raster graphics library needs so far).

#include "graphics/raster/gp_gl.h"

// The checkpoint of the kit's window information; nonzero abandons the drawing. The area layer
// passes it to the polygon fill as its cancel callback.
typedef GL_CANCEL_CALLBACK PL_CHECKPOINT_CALLBACK;

// Installs the kit's symbol bitmap tables (50 to 53, 55 to 68) and pattern tables (0, 1, 3, 4,
// 5) in the raster graphics library; the first error status, or 0x80000000.
UINT32 plt_InstallPatternsAndBitmaps(void);

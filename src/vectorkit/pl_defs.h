#pragma once
// Vector chart kit plotter definitions (stand-in: what the raster graphics library needs so far).

#include "graphics/raster/gp_gl.h"

// The checkpoint of the kit's window information; nonzero abandons the drawing. The area layer
// passes it to the polygon fill as its cancel callback.
typedef GL_CANCEL_CALLBACK PL_CHECKPOINT_CALLBACK;

// Installs the kit's symbol bitmap tables (50 to 53, 55 to 68) and pattern tables (0, 1, 3, 4,
// 5) in the raster graphics library; the first error status, or 0x80000000.
UINT32 plt_InstallPatternsAndBitmaps(void);

// The plotter's switches for creek-bed areas (initially on) and nature-of-seabed areas (initially
// off); one pair for the whole program.
void pl_CreekBedsOn(BOOL bOn);
BOOL pl_AreCreekBedsOn(void);
void pl_NatureOfSeabedOn(BOOL bOn);
// Read-back of the nature-of-seabed switch (stand-in until the plotter's area layers read it).
BOOL pl_IsNatureOfSeabedOn(void);

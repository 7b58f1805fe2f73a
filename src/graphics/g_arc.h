#pragma once
// Circular arcs, counter-clockwise from the start to the end angle (degrees from +x, y up).

#include "graphics/g_types.h"

// State of one octant of an arc.
enum ARC_CONDITIONS {
    NO_PART = 0,
    STARTS_HERE = 1,
    ENTIRELY_FILLED = 2,
    ENDS_HERE = 3,
    ALL_HERE = 4,
    STARTS_ENDS_HERE = 5,
};

// Negative angles, a radius of 0 and radii of 2^30 or more draw nothing.
void G_ARC_vDraw(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Radius, float fStartAngle,
                 float fEndAngle);

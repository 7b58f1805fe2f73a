#pragma once
// Circles by centre and diameter, stepped in doubled coordinates so that every shape is
// symmetric about its centre pixel.

#include "graphics/g_types.h"

// Points beyond an edge of the bitmap are drawn along that edge.
void G_CIRCLE_vDraw(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter);
void G_CIRCLE_vDrawWithNoBound(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter);
void G_CIRCLE_vDrawFilled(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter);

#pragma once
// Clipping of vertex chains to a rectangle (Sutherland-Hodgman, left, right, top, bottom) before
// they reach the polygon fill. Chains are open: their end points are clamped onto the rectangle,
// so closed rings stay closed and consecutive chains of one ring still meet.

#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"

constexpr S32 U_POLY_MAX_POINTS = 128;

typedef struct {
    S32 count;
    POINT point[U_POLY_MAX_POINTS];
} VERTEX_LIST;

typedef struct {
    VERTEX_LIST vlResult;
    S32 nLeft, nXPrevLeft, nYPrevLeft;
    S32 nRight, nXPrevRight, nYPrevRight;
    S32 nTop, nXPrevTop, nYPrevTop;
    S32 nBottom, nXPrevBottom, nYPrevBottom;
} POLY_CLIP_CONTEXT;

// Clips the chain to the descriptor's mask (one column wider to the right and one row deeper at
// the bottom, the edges that bound the last column and row) and adds it to the edge table. A result longer
// than 128 points is added in pieces that share their end points. Returns the fill's status.
UINT32 U_POLY_eClipSegment(GL_POLYFILL_PTR pzzPolyFill, const PIXELPOS* pzzVertices, SINT izzNoVertices);

// Clips the chain to the rectangle in place and returns the new count; 0 (input unchanged) when
// fewer than two points remain or the result would exceed 128 points. The caller's array must
// hold the result, which can be longer than the input.
S32 U_POLY_nClip(S32 nLeft, S32 nRight, S32 nTop, S32 nBottom, POINT* pzzVertices, S32 izzNoVertices);

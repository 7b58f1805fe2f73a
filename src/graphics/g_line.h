#pragma once
// One-pixel, alpha-blended, patterned and thick lines in logical coordinates.

#include "graphics/g_types.h"

// Both end points included, clipped to the clip rectangle.
void G_LINE_vDraw(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd);
// Vertical and horizontal lines are blended (u8Alpha = weight of the existing pixel); any other
// line is drawn opaque.
void G_LINE_vDrawAlpha(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, U8 u8Alpha);
// Vertical or horizontal only, clipped to the outer clip rectangle; the clamped end points are
// written back.
void G_LINE_vDrawPatterned(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, PATTERN pattern);
void G_LINE_vDrawThick(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, U8 thickness);

// Row run from x1 to x2 inclusive (either order), clipped; the fast path the filled shapes use.
void G_LINE_vDrawRow(const BITMAP* pDest, COLOR color, PIXEL x1, PIXEL x2, PIXEL y);
void G_LINE_vDrawRowAlpha(const BITMAP* pDest, COLOR color, PIXEL x1, PIXEL x2, PIXEL y, U8 u8Alpha);

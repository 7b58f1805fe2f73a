#pragma once
// Point questions about a loaded tile's terrain: the height at a point with its water depth,
// interpolated normal and triangle, heights along a profile, and the outline of the triangle under
// a point. Points are tile-local in eighths of a grid unit ("query units"); heights in eighths.

#include "runtime/types.h"
#include "terrain/dam_tile.h"

// 1 when the point lies in the tile. mode 1: (a, b) in the dataset's eighths; 2: eighths from the
// tile's rect origin; 3: query units. Any other mode: 0. Outputs may be null.
S32 DamTile_GetMeshValue(DamTile* tile, S32 a, S32 b, S32 mode, S32* heightOut, S32* waterOut, float* normalOut);
// 1 when the tree's root contains the point and a face answered it (nothing is written otherwise).
// faceOut: nine words, x × 8, y × 8 and height of each face vertex.
S32 DamTree_GetMeshValue(DamTree* tree, S32 x, S32 y, S32* heightOut, S32* waterOut, float* normalOut,
                         S32* faceOut);
// 1 when a face was evaluated, 0 when a needed block could not be brought in.
S32 DamNode_RefineBlockNodeZValue(DamNode* node, const S32 point[2], S32* heightOut, S32* waterOut,
                                  float* normalOut, S32* faceOut);
// 1 when the point lies in the node's triangle, edges included.
S32 DamNode_Contains(const DamNode* node, const S32 point[2]);
// The height of the face's plane at the point, rounded to eighths (0 for a degenerate face); the
// water depth there, never negative, in waterOut when given.
S32 DamNode_GetFaceValue(const DamNode* face, const S32 point[2], S32* waterOut);
// point: x, y in query units and the height in eighths.
void DamNode_GetFaceNormal(const DamNode* face, const S32 point[3], float* normalOut);
// xs, ys in dataset units; index, in and out: the first point still to be answered.
void DamTile_GetZProfile(DamTile* tile, const float* xs, const float* ys, S32 count, S32* heightsOut, S32* index);
// out: sixteen floats in grid units: the vertices, the edge vectors, the bounds.
S32 DamTile_GetFace2D(DamTile* tile, S32 x, S32 y, float* out);

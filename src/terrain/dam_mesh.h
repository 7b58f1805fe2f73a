#pragma once
// Level-of-detail meshes of a loaded tile for a camera and a screen error: both trees are walked
// depth first, a node is refined while the viewer is near enough for its error to show and it lies
// in the view frustum, and the triangles of the resulting cut are written as a plain triangle list
// or as an indexed list that shares vertices with the last triangle written. The walk works in
// eighths of a grid unit; the tile-level calls convert the vertices in place to dataset units
// (float) or to the dataset's eighths (fixed point).
//
// One refinement at a time, on one thread: the walk keeps its state in the globals below.

#include "runtime/types.h"
#include "terrain/dam_tile.h"
#include "terrain/dam_types.h"

// Where an indexed refinement writes its indices: indices are vertex numbers counted from the
// call's first vertex; the count written is stored in *count.
struct DamIndexOut {
    S32* indices;
    S32 capacity;
    S32* count;
};

extern DamNode* DamNode_sDamNodes;
extern S32 DamNode_sVertexCount;
extern S32 DamNode_sIdxCount;
extern S32 DamNode_sVertexCache[3][2];
extern S32 DamNode_sVertexCacheDim;
extern S32 DamNode_sIdxCacheEnd;
extern U16* DamTile_sNormIdxBuffer;
extern S32 DamTile_sNormIdxBufferSize;

// Tile-level refinements. The vertex, normal, water and texture buffers all hold capacity entries
// (a negative capacity counts as 0); a triangle is only written while more than three vertex slots
// remain. The float calls return vertices as three floats per slot (dataset units, heights
// exaggerated), water depths as floats, normals as three floats and texture coordinates as two;
// the fixed-point calls return S32 eighths, S32 water depths and 16.16 texture coordinates. Each
// output but the vertices may be null. When the normal index buffer cannot grow to capacity, the
// normals are left out and the vertices still returned.
S32 DamTile_RefineTileMesh(DamTile* tile, IPoint3d* vertices, float* normals, float* waterDepths,
                           float* texCoords, S32 capacity);
S32 DamTile_RefineTileStrip(DamTile* tile, IPoint3d* vertices, float* normals, float* waterDepths,
                            float* texCoords, S32 capacity, const DamIndexOut* indexOut);
S32 DamTile_RefineTileMesh_Fix(DamTile* tile, IPoint3d* vertices, S32* waterDepths, S32* texCoords,
                               S32 capacity);
S32 DamTile_RefineTileStrip_Fix(DamTile* tile, IPoint3d* vertices, S32* waterDepths, S32* texCoords,
                                S32 capacity, const DamIndexOut* indexOut);
// Clips rect (eighths) to the tile and asks both trees; produces nothing: always 0.
S32 DamTile_GetTileMesh_Fix(DamTile* tile, const DamRectFix* rect, IPoint3d* vertices, S32* waterDepths,
                            S32* texCoords, S32 capacity);
// 1 when a normal index buffer exists afterwards; it only grows. Its memory can fail.
S32 DamTile_ResizeNormIdxBuffer(S32 count);

// The walk. A cursor is the address of a write pointer that the walk advances; a null cursor, or
// one holding null, means no output of that kind. eye: the viewer relative to the tile, eighths.
S32 DamTree_RefineTreeScreen(DamTree* tree, const S32 eye[3], S32 tolerance, S64 detail,
                             IPoint3d** vertexCursor, U16** normalCursor, S32** waterCursor, S32 capacity);
S32 DamTree_RefineTreeScreenIdx(DamTree* tree, const S32 eye[3], S32 tolerance, S64 detail,
                                IPoint3d** vertexCursor, U16** normalCursor, S32** waterCursor, S32 capacity,
                                S32** indexCursor, S32 indexCapacity);
S32 DamNode_RefineBlockNodeScreen(DamNode* node, const S32 eye[3], S32 tolerance, S64 detail,
                                  IPoint3d** vertexCursor, U16** normalCursor, S32** waterCursor,
                                  S32 capacity);
S32 DamNode_RefineBlockNodeScreenIdx(DamNode* node, const S32 eye[3], S32 tolerance, S64 detail,
                                     IPoint3d** vertexCursor, U16** normalCursor, S32** waterCursor,
                                     S32 capacity, S32** indexCursor, S32 indexCapacity);
// One child triangle of a node whose record for that child is absent.
void DamNode_GetSubVertices(const DamNode* node, S32 childNumber, IPoint3d** vertexCursor, U16** normalCursor,
                            S32** waterCursor);
// The same through the vertex cache; the number of new vertices.
S32 DamNode_GetSubVerticesIdx(const DamNode* node, S32 childNumber, IPoint3d** vertexCursor,
                              U16** normalCursor, S32** waterCursor, S32** indexCursor);
S32 DamTree_GetTreeMesh(DamTree* tree, const DamRectFix* rect, S32 capacity);

#include "terrain/dam_mesh.h"

#include <stdlib.h>
#include <string.h>

#include "runtime/h_memory.h"
#include "terrain/dam_camera.h"
#include "terrain/dam_records.h"

DamNode* DamNode_sDamNodes;
S32 DamNode_sVertexCount;
S32 DamNode_sIdxCount;
S32 DamNode_sVertexCache[3][2];
S32 DamNode_sVertexCacheDim;
S32 DamNode_sIdxCacheEnd;
U16* DamTile_sNormIdxBuffer;
S32 DamTile_sNormIdxBufferSize;

namespace {

S32 toS32(S64 v) {
    return v > 0x7fffffff ? 0x7fffffff : v < -0x7fffffffLL - 1 ? (S32)(-0x7fffffffLL - 1) : (S32)v;
}

// One vertex of a triangle to write: position in eighths of a grid unit, height, normal index and
// water level.
struct MeshCorner {
    S32 x, y, z;
    U16 normal;
    S32 water;
};

MeshCorner corner(const DamNode* n, int which) {
    switch (which) {
        case 0:
            return {n->p0.x * 8, n->p0.y * 8, n->z0, n->normal0, n->w0};
        case 1:
            return {n->p1.x * 8, n->p1.y * 8, n->z1, n->normal1, n->w1};
        case 2:
            return {n->p2.x * 8, n->p2.y * 8, n->z2, n->normal2, n->w2};
        default:
            return {n->midX * 8, n->midY * 8, n->zMid, n->normalMid, n->wMid};
    }
}

constexpr int kMid = 3;
// The corners of the child triangle of an absent record, by the parent's level (even, odd) and the
// child's number: each a rotation of the child's own (apex; hypotenuse) order.
constexpr int kSubCorners[2][2][3] = {{{1, kMid, 0}, {kMid, 2, 0}}, {{2, 0, kMid}, {kMid, 0, 1}}};

// Outputs go through memcpy: the float calls convert the same slots in place afterwards.
void writeVertex(IPoint3d** vc, U16** nc, S32** wc, const MeshCorner& c) {
    const IPoint3d p = {c.x, c.y, c.z};
    memcpy(*vc, &p, sizeof p);
    (*vc)++;
    if (nc && *nc) *(*nc)++ = c.normal;
    if (wc && *wc) {
        memcpy(*wc, &c.water, sizeof c.water);
        (*wc)++;
    }
    // The triangle lists never reset the count: it wraps rather than overflows.
    DamNode_sVertexCount = (S32)((U32)DamNode_sVertexCount + 1);
}

bool hasVertexOutput(IPoint3d** vc) {
    return vc && *vc;
}

// Writes a triangle through the vertex cache: a corner whose (x, y) is that of one of the vertices
// named by the last three indices reuses its index. Returns the new vertices.
S32 writeIndexed(IPoint3d** vc, U16** nc, S32** wc, S32** ic, const MeshCorner c[3]) {
    const IPoint3d* base = *vc - DamNode_sVertexCount;
    DamNode_sVertexCacheDim = 0;
    S32 cacheIndex[3];
    for (S32 k = 1; k <= 3 && k <= DamNode_sIdxCount; k++) {
        const S32 index = (*ic)[-k];
        IPoint3d v;
        if (index < 0 || index >= DamNode_sVertexCount) continue;
        memcpy(&v, base + index, sizeof v);
        DamNode_sVertexCache[DamNode_sVertexCacheDim][0] = v.x;
        DamNode_sVertexCache[DamNode_sVertexCacheDim][1] = v.y;
        cacheIndex[DamNode_sVertexCacheDim++] = index;
    }
    DamNode_sIdxCacheEnd = DamNode_sIdxCount;
    S32 added = 0;
    for (int i = 0; i < 3; i++) {
        S32 index = -1;
        for (S32 j = 0; j < DamNode_sVertexCacheDim && index < 0; j++)
            if (DamNode_sVertexCache[j][0] == c[i].x && DamNode_sVertexCache[j][1] == c[i].y)
                index = cacheIndex[j];
        if (index < 0) {
            index = DamNode_sVertexCount;
            writeVertex(vc, nc, wc, c[i]);
            added++;
        }
        *(*ic)++ = index;
        DamNode_sIdxCount++;
    }
    return added;
}

bool indexRoom(S32** ic, S32 indexCapacity) {
    return ic && *ic && (S64)indexCapacity - DamNode_sIdxCount > 3;
}

// True when the node must be written as it stands (outside the frustum, or too far for its error
// to show); tolerance 0 refines every node.
bool isLeaf(const DamNode* n, const S32 eye[3], S32 tolerance, S64 detail) {
    if (tolerance == 0) return false;
    const DamCamera& cam = gDamCamera;
    const S64 mx = (S64)n->midX * n->spacing, my = (S64)n->midY * n->spacing;
    const S64 p[3] = {mx - cam.tileRelativePosition[0], my - cam.tileRelativePosition[1],
                      (((S64)n->zMid * cam.verticalExaggeration) >> 3) - cam.tileRelativePosition[2]};
    for (const auto& plane : cam.plane)
        if (n->radius < (plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2]) >> 4) return true;
    if (tolerance < 0) return false;
    const S64 dx = llabs(mx - eye[0]), dy = llabs(my - eye[1]), dz = llabs((S64)n->zMid - eye[2]);
    __int128 r = (__int128)n->radius + (((__int128)detail * n->error) >> 3);
    if (r < 0) r = -r;
    // Beyond any difference of coordinates: the squares below cannot reach it either.
    const __int128 limit = (__int128)1 << 62;
    const S64 R = (S64)(r > limit ? limit : r);
    if (dx >= R || dy >= R || dz >= R) return true;
    const unsigned __int128 sum = (unsigned __int128)((__int128)dx * dx) +
                                  (unsigned __int128)((__int128)dy * dy) +
                                  (unsigned __int128)((__int128)dz * dz);
    return sum >= (unsigned __int128)((__int128)R * R);
}

// A child's record, its block brought in and moved to the front when it lies in another one; none
// when the child has no record or its block cannot be had.
const U8* childRecord(DamNode* n, S32 child, const U8** end) {
    const S16 block = child ? n->child1Block : n->child0Block;
    *end = n->dataEnd;
    if (block == -1) return child ? n->child1Data : n->child0Data;
    DamBlockRecord* r = DamTile_BringBlock(n->tree->tile, block, 1, 1);
    if (!r) return nullptr;
    const S32 offset = child ? n->child1Offset : n->child0Offset;
    *end = r->data + r->length;
    return offset >= 0 && offset < r->length ? r->data + offset : nullptr;
}

// The next slot of the walk for a child with a record, none at the last slot.
DamNode* childSlot(DamNode* n) {
    DamTree* tree = n->tree;
    const S32 slot = (S32)(n - tree->nodes);
    return slot + 1 < DAM_NODE_SLOTS ? &tree->nodes[slot + 1] : nullptr;
}

// The root of a tree, its block brought in through the load callback; none when it cannot be had.
DamNode* rootOf(DamTree* tree) {
    DamNode_sDamNodes = tree->nodes;
    tree->depth = 1;
    if (tree->blockCount <= 0) return nullptr;
    DamBlockRecord* r = DamTile_BringBlock(tree->tile, tree->firstBlock, 1, 1);
    if (!r || r->length <= 0) return nullptr;
    DamNode* root = &tree->nodes[1];
    DamNode_InitBlockNode(root, nullptr, 0, r->data, r->data + r->length);
    return root;
}

}  // namespace

void DamNode_GetSubVertices(const DamNode* n, S32 child, IPoint3d** vc, U16** nc, S32** wc) {
    const int* k = kSubCorners[n->level & 1][child ? 1 : 0];
    for (int i = 0; i < 3; i++) writeVertex(vc, nc, wc, corner(n, k[i]));
}

S32 DamNode_GetSubVerticesIdx(const DamNode* n, S32 child, IPoint3d** vc, U16** nc, S32** wc, S32** ic) {
    const int* k = kSubCorners[n->level & 1][child ? 1 : 0];
    const MeshCorner c[3] = {corner(n, k[0]), corner(n, k[1]), corner(n, k[2])};
    return writeIndexed(vc, nc, wc, ic, c);
}

namespace {

// The outputs of a walk; no index cursor: a plain triangle list.
struct WalkOutputs {
    IPoint3d** vc;
    U16** nc;
    S32** wc;
    S32** ic;
    S32 indexCapacity;
    bool room(S32 capacity) const { return capacity > 3 && (!ic || indexRoom(ic, indexCapacity)); }
};

// The node step of both walks; the number of (new) vertices written.
S32 nodeStep(DamNode* n, const S32 eye[3], S32 tolerance, S64 detail, const WalkOutputs& o, S32 capacity) {
    DamTree* tree = n->tree;
    const S32 saved = tree->depth;
    if (!hasVertexOutput(o.vc)) return 0;
    if (isLeaf(n, eye, tolerance, detail)) {
        tree->depth = saved;
        if (!o.room(capacity)) return 0;
        const MeshCorner c[3] = {corner(n, 0), corner(n, 1), corner(n, 2)};
        if (o.ic) return writeIndexed(o.vc, o.nc, o.wc, o.ic, c);
        for (const MeshCorner& k : c) writeVertex(o.vc, o.nc, o.wc, k);
        return 3;
    }
    S32 total = 0;
    for (S32 child = 0; child < 2; child++) {
        const U8* end;
        const U8* record = childRecord(n, child, &end);
        DamNode* next = record ? childSlot(n) : nullptr;
        S32 r = 0;
        if (next) {
            tree->depth = (S32)(next - tree->nodes);
            DamNode_InitChildNode(next, n, child, record, end);
            r = nodeStep(next, eye, tolerance, detail, o, capacity);
        } else if (o.room(capacity)) {
            if (o.ic) {
                r = DamNode_GetSubVerticesIdx(n, child, o.vc, o.nc, o.wc, o.ic);
            } else {
                DamNode_GetSubVertices(n, child, o.vc, o.nc, o.wc);
                r = 3;
            }
        }
        capacity -= r;
        total += r;
        tree->depth = saved;
    }
    return total;
}

}  // namespace

S32 DamNode_RefineBlockNodeScreen(DamNode* n, const S32 eye[3], S32 tolerance, S64 detail, IPoint3d** vc,
                                  U16** nc, S32** wc, S32 capacity) {
    return nodeStep(n, eye, tolerance, detail, {vc, nc, wc, nullptr, 0}, capacity);
}

S32 DamNode_RefineBlockNodeScreenIdx(DamNode* n, const S32 eye[3], S32 tolerance, S64 detail, IPoint3d** vc,
                                     U16** nc, S32** wc, S32 capacity, S32** ic, S32 indexCapacity) {
    // Without an index output nothing can be written.
    if (!ic || !*ic) return 0;
    return nodeStep(n, eye, tolerance, detail, {vc, nc, wc, ic, indexCapacity}, capacity);
}

S32 DamTree_RefineTreeScreen(DamTree* tree, const S32 eye[3], S32 tolerance, S64 detail, IPoint3d** vc,
                             U16** nc, S32** wc, S32 capacity) {
    if (capacity <= 0) return 0;
    DamNode* root = rootOf(tree);
    return root ? DamNode_RefineBlockNodeScreen(root, eye, tolerance, detail, vc, nc, wc, capacity) : 0;
}

S32 DamTree_RefineTreeScreenIdx(DamTree* tree, const S32 eye[3], S32 tolerance, S64 detail, IPoint3d** vc,
                                U16** nc, S32** wc, S32 capacity, S32** ic, S32 indexCapacity) {
    if (capacity <= 0) return 0;
    DamNode* root = rootOf(tree);
    return root ? DamNode_RefineBlockNodeScreenIdx(root, eye, tolerance, detail, vc, nc, wc, capacity, ic,
                                                   indexCapacity)
                : 0;
}

S32 DamTile_ResizeNormIdxBuffer(S32 count) {
    if (count > DamTile_sNormIdxBufferSize) {
        if (DamTile_sNormIdxBuffer) H_MEMORY_vFree(DamTile_sNormIdxBuffer);
        DamTile_sNormIdxBuffer = nullptr;
        DamTile_sNormIdxBufferSize = 0;
        // A buffer beyond the pools' largest block is one that cannot be had.
        const S64 bytes = 2 * (S64)count;
        if (bytes <= H_MEMORY_MAX_REQUEST) DamTile_sNormIdxBuffer = (U16*)H_MEMORY_pvMallocNoWait((U32)bytes);
        if (DamTile_sNormIdxBuffer) DamTile_sNormIdxBufferSize = count;
    }
    return DamTile_sNormIdxBuffer ? 1 : 0;
}

namespace {

enum class Output { Float, Fixed };

struct Refinement {
    DamTile* tile;
    IPoint3d* vertices;
    S32* water;    // the walk's water levels, converted in place
    bool normals;  // the normal index buffer is the walk's normal output
    S32 capacity;
    const DamIndexOut* indexOut;  // none: a plain triangle list
};

// Both trees, tree 1 with the capacity that tree 0 left; the vertices written.
S32 walkTrees(Refinement& r, Output output) {
    DamCamera& cam = gDamCamera;
    const DamTile* t = r.tile;
    S64 eye[2] = {(S64)cam.position[0] - t->rect.x0, (S64)cam.position[1] - t->rect.y0};
    if (output == Output::Float)
        for (S64& e : eye) e = (e * cam.horizontalScale) >> 8;
    const S32 rel[3] = {toS32(eye[0]), toS32(eye[1]), cam.position[2]};
    for (int k = 0; k < 3; k++) cam.tileRelativePosition[k] = rel[k];
    const S32 tolerance = cam.screenError;
    const S64 scaled = (S64)cam.verticalExaggeration * cam.projectionDistance;
    const S64 detail = tolerance != 0 ? scaled / tolerance : scaled;

    IPoint3d* vc = r.vertices;
    U16* nc = r.normals ? DamTile_sNormIdxBuffer : nullptr;
    S32* wc = r.water;
    S32 n = 0;
    for (int k = 0; k < 2; k++) {
        if (!r.indexOut) {
            n += DamTree_RefineTreeScreen(t->tree[k], rel, tolerance, detail, &vc, &nc, &wc, r.capacity - n);
        } else {
            S32* ic = r.indexOut->indices;
            ic += DamNode_sIdxCount;
            n += DamTree_RefineTreeScreenIdx(t->tree[k], rel, tolerance, detail, &vc, &nc, &wc,
                                             r.capacity - n, &ic, r.indexOut->capacity);
        }
    }
    if (r.indexOut && r.indexOut->count) *r.indexOut->count = DamNode_sIdxCount;
    return n;
}

S32 refine(DamTile* tile, IPoint3d* vertices, float* normals, S32* water, void* texCoords, S32 capacity,
           const DamIndexOut* indexOut, Output output) {
    if (capacity < 0) capacity = 0;
    if (indexOut) DamNode_sVertexCount = DamNode_sIdxCount = 0;
    if (!vertices || !tile || !tile->tree[0] || !tile->tree[1]) return 0;
    const bool withNormals = normals && DamTile_ResizeNormIdxBuffer(capacity);
    Refinement r = {tile, vertices, water, withNormals, capacity, indexOut};
    if (indexOut && !indexOut->indices) return 0;
    const S32 n = walkTrees(r, output);

    const DamCamera& cam = gDamCamera;
    const S64 vex = cam.verticalExaggeration, hs = cam.horizontalScale, spacing = tile->spacing;
    S64 unit = spacing, ox = tile->rect.x0, oy = tile->rect.y0;
    if (hs != 256) {
        unit = (spacing * hs) >> 8;
        ox = spacing ? (tile->rect.x0 / spacing) * unit : 0;
        oy = spacing ? (tile->rect.y0 / spacing) * unit : 0;
    }
    const float texFactor = 0.125f / (float)(tile->gridSize > 1 ? tile->gridSize - 1 : 1);
    const int shift = 13 - (tile->levelCount >> 1);
    for (S32 i = 0; i < n; i++) {
        // Normal indices of a cut jump about the 786 KB table: ask for the entries ahead.
        if (withNormals && i + 16 < n) __builtin_prefetch(DamTile_sNormTable[DamTile_sNormIdxBuffer[i + 16]]);
        IPoint3d v;
        memcpy(&v, &vertices[i], sizeof v);
        if (water) {
            S32 level;
            memcpy(&level, &water[i], sizeof level);
            const S64 depth = level > v.z ? (S64)level - v.z : 0;
            if (output == Output::Float) {
                const float f = (float)depth / 8;
                memcpy(&water[i], &f, sizeof f);
            } else {
                water[i] = toS32(depth);
            }
        }
        const S64 x = ox + (((S64)v.x * unit) >> 3), y = oy + (((S64)v.y * unit) >> 3),
                  z = ((S64)v.z * vex) >> 3;
        if (output == Output::Float) {
            if (texCoords) {
                float* uv = (float*)texCoords + 2 * (size_t)i;
                uv[0] = (float)v.x * texFactor;
                uv[1] = (float)v.y * texFactor;
            }
            const float f[3] = {(float)x / 8, (float)y / 8, (float)z / 8};
            memcpy(&vertices[i], f, sizeof f);
            if (withNormals)
                memcpy(normals + 3 * (size_t)i, DamTile_sNormTable[DamTile_sNormIdxBuffer[i]], 12);
        } else {
            if (texCoords) {
                S32* uv = (S32*)texCoords + 2 * (size_t)i;
                S64 u = shift >= 0 ? (S64)v.x << shift : (S64)v.x >> -shift;
                S64 w = shift >= 0 ? (S64)v.y << shift : (S64)v.y >> -shift;
                if (u > 65535) u--;
                if (w > 65535) w--;
                if (!indexOut) w = 65536 - w;
                uv[0] = toS32(u);
                uv[1] = toS32(w);
            }
            vertices[i] = {toS32(x), toS32(y), toS32(z)};
        }
    }
    return n;
}

}  // namespace

S32 DamTile_RefineTileMesh(DamTile* tile, IPoint3d* vertices, float* normals, float* waterDepths,
                           float* texCoords, S32 capacity) {
    return refine(tile, vertices, normals, (S32*)waterDepths, texCoords, capacity, nullptr, Output::Float);
}

S32 DamTile_RefineTileStrip(DamTile* tile, IPoint3d* vertices, float* normals, float* waterDepths,
                            float* texCoords, S32 capacity, const DamIndexOut* indexOut) {
    if (!indexOut) return 0;
    return refine(tile, vertices, normals, (S32*)waterDepths, texCoords, capacity, indexOut, Output::Float);
}

S32 DamTile_RefineTileMesh_Fix(DamTile* tile, IPoint3d* vertices, S32* waterDepths, S32* texCoords,
                               S32 capacity) {
    return refine(tile, vertices, nullptr, waterDepths, texCoords, capacity, nullptr, Output::Fixed);
}

S32 DamTile_RefineTileStrip_Fix(DamTile* tile, IPoint3d* vertices, S32* waterDepths, S32* texCoords,
                                S32 capacity, const DamIndexOut* indexOut) {
    if (!indexOut) return 0;
    return refine(tile, vertices, nullptr, waterDepths, texCoords, capacity, indexOut, Output::Fixed);
}

S32 DamTree_GetTreeMesh(DamTree* tree, const DamRectFix* rect, S32) {
    DamNode* root = rootOf(tree);
    if (!root) return 0;
    // All three corners beyond one edge of the rectangle: nothing of the tree lies in it.
    const DamGridPoint* p[3] = {&root->p0, &root->p1, &root->p2};
    int beyond[4] = {0, 0, 0, 0};
    for (const DamGridPoint* q : p) {
        const S64 x = (S64)q->x * 8, y = (S64)q->y * 8;
        beyond[0] += x < rect->x0;
        beyond[1] += y < rect->y0;
        beyond[2] += x > rect->x1;
        beyond[3] += y > rect->y1;
    }
    for (int b : beyond)
        if (b == 3) return 0;
    return DamNode_RefineNode(root);
}

S32 DamTile_GetTileMesh_Fix(DamTile* tile, const DamRectFix* rect, IPoint3d*, S32*, S32*, S32 capacity) {
    const DamRectFix& t = tile->rect;
    const S64 x0 = rect->x0 > t.x0 ? rect->x0 : t.x0, y0 = rect->y0 > t.y0 ? rect->y0 : t.y0;
    const S64 x1 = rect->x1 < t.x1 ? rect->x1 : t.x1, y1 = rect->y1 < t.y1 ? rect->y1 : t.y1;
    if (x0 > x1 || y0 > y1) return 0;
    // Tile-local eighths of a grid unit.
    const S64 per = tile->spacing / 8 > 0 ? tile->spacing / 8 : 1;
    const DamRectFix local = {toS32((x0 - t.x0) / per), toS32((y0 - t.y0) / per), toS32((x1 - t.x0) / per),
                              toS32((y1 - t.y0) / per)};
    S32 n = DamTree_GetTreeMesh(tile->tree[0], &local, capacity);
    n += DamTree_GetTreeMesh(tile->tree[1], &local, capacity - n);
    return n;
}

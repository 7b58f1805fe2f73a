#include "terrain/dam_query.h"

#include <math.h>

#include "terrain/dam_records.h"

namespace {

// An S64 kept inside S32.
S32 saturate(S64 v) {
    return v > 0x7fffffff ? 0x7fffffff : v < -0x7fffffffLL - 1 ? (S32)(-0x7fffffffLL - 1) : (S32)v;
}

// Sixteenths truncated, plus one, halved: to the nearest eighth, halves upward. Saturated.
S32 eighths(float v) {
    float sixteenths = v * 16.0f;
    if (!(sixteenths > -9.2e18f && sixteenths < 9.2e18f))
        return sixteenths > 0 ? 0x7fffffff : -0x7fffffff - 1;
    return saturate(((S64)sixteenths + 1) >> 1);
}

// The plane through three values over the face's vertices, at (px, py); d is the face's
// determinant, not 0.
float planeAt(const float x[3], const float y[3], const float v[3], float px, float py, float d) {
    float w1 = (px - x[0]) * (y[2] - y[0]) - (py - y[0]) * (x[2] - x[0]);
    float w2 = (py - y[0]) * (x[1] - x[0]) - (px - x[0]) * (y[1] - y[0]);
    return v[0] + (w1 * (v[1] - v[0]) + w2 * (v[2] - v[0])) / d;
}

float determinant(const float x[3], const float y[3]) {
    return (y[2] - y[0]) * (x[1] - x[0]) - (x[2] - x[0]) * (y[1] - y[0]);
}

void faceFrom(DamNode* f, const DamNode* n, bool side) {
    // side 0: (m, p2, p0); side 1: (m, p0, p1).
    f->p0 = {n->midX, n->midY};
    f->z0 = n->zMid;
    f->w0 = n->wMid;
    f->normal0 = n->normalMid;
    f->p1 = side ? n->p0 : n->p2;
    f->z1 = side ? n->z0 : n->z2;
    f->w1 = side ? n->w0 : n->w2;
    f->normal1 = side ? n->normal0 : n->normal2;
    f->p2 = side ? n->p1 : n->p0;
    f->z2 = side ? n->z1 : n->z0;
    f->w2 = side ? n->w1 : n->w0;
    f->normal2 = side ? n->normal1 : n->normal0;
}

}  // namespace

S32 DamNode_Contains(const DamNode* n, const S32 point[2]) {
    const S64 px = point[0], py = point[1];
    const S64 x0 = n->p0.x, y0 = n->p0.y, x1 = n->p1.x, y1 = n->p1.y, x2 = n->p2.x, y2 = n->p2.y;
    if ((y1 - y0) * (px - 8 * x0) - (x1 - x0) * (py - 8 * y0) >= 1) return 0;
    if ((y2 - y1) * (px - 8 * x1) - (x2 - x1) * (py - 8 * y1) >= 1) return 0;
    if ((px - 8 * x2) * (y0 - y2) - (x0 - x2) * (py - 8 * y2) >= 1) return 0;
    return 1;
}

S32 DamNode_GetFaceValue(const DamNode* f, const S32 point[2], S32* waterOut) {
    const float x[3] = {(float)f->p0.x, (float)f->p1.x, (float)f->p2.x};
    const float y[3] = {(float)f->p0.y, (float)f->p1.y, (float)f->p2.y};
    const float z[3] = {f->z0 / 8.0f, f->z1 / 8.0f, f->z2 / 8.0f};
    const float px = point[0] / 8.0f, py = point[1] / 8.0f;
    const float d = determinant(x, y);
    const S32 height = d != 0 ? eighths(planeAt(x, y, z, px, py, d)) : 0;
    if (waterOut) {
        S64 depth = 0;
        if (f->w0 == f->w1 && f->w1 == f->w2) {
            depth = (S64)f->w0 - height;
        } else if (d != 0) {
            const float w[3] = {f->w0 / 8.0f, f->w1 / 8.0f, f->w2 / 8.0f};
            depth = (S64)eighths(planeAt(x, y, w, px, py, d)) - height;
        }
        *waterOut = depth < 0 ? 0 : saturate(depth);
    }
    return height;
}

void DamNode_GetFaceNormal(const DamNode* f, const S32 point[3], float* normalOut) {
    const float x[3] = {(float)f->p0.x, (float)f->p1.x, (float)f->p2.x};
    const float y[3] = {(float)f->p0.y, (float)f->p1.y, (float)f->p2.y};
    const float z[3] = {f->z0 / 8.0f, f->z1 / 8.0f, f->z2 / 8.0f};
    const float px = point[0] / 8.0f, py = point[1] / 8.0f, pz = point[2] / 8.0f;
    // The plane of x and y; when the face stands upright in it, that of y and height, then that of
    // x and height.
    const float* planes[3][2] = {{x, y}, {y, z}, {x, z}};
    const float at[3][2] = {{px, py}, {py, pz}, {px, pz}};
    for (int k = 0; k < 3; k++) {
        const float* u = planes[k][0];
        const float* v = planes[k][1];
        const float d = determinant(u, v);
        if (d == 0) continue;
        const float pu = at[k][0], pv = at[k][1];
        const float w1 = (pu - u[0]) * (v[2] - v[0]) - (pv - v[0]) * (u[2] - u[0]);
        const float w2 = (pv - v[0]) * (u[1] - u[0]) - (pu - u[0]) * (v[1] - v[0]);
        const float w0 = d - w1 - w2;
        const float* n0 = DamTile_sNormTable[f->normal0];
        const float* n1 = DamTile_sNormTable[f->normal1];
        const float* n2 = DamTile_sNormTable[f->normal2];
        float n[3];
        for (int i = 0; i < 3; i++) n[i] = w0 * n0[i] + w1 * n1[i] + w2 * n2[i];
        const double length = sqrt((double)(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
        if (length != 0 && length != 1)
            for (float& c : n) c = (float)(c / length);
        for (int i = 0; i < 3; i++) normalOut[i] = n[i];
        return;
    }
}

namespace {

// The side of the line from the node's apex through its split point on which the point lies.
bool sideOf(const DamNode* node, S64 px, S64 py) {
    const S64 ax = (S64)node->p1.x + node->p2.x - 2 * (S64)node->p0.x;
    const S64 ay = (S64)node->p1.y + node->p2.y - 2 * (S64)node->p0.y;
    return ay * 8 * (px - 8 * (S64)node->p0.x) - ax * 8 * (py - 8 * (S64)node->p0.y) > 0;
}

// Answers from the node's triangle on the point's side: side 0 (m, p2, p0), side 1 (m, p0, p1).
S32 answer(const DamNode* node, bool side, const S32 point[2], S32* heightOut, S32* waterOut,
           float* normalOut, S32* faceOut) {
    DamNode face;
    faceFrom(&face, node, side);
    const S32 height = DamNode_GetFaceValue(&face, point, waterOut);
    if (normalOut) {
        const S32 p3[3] = {point[0], point[1], height};
        DamNode_GetFaceNormal(&face, p3, normalOut);
    }
    if (faceOut) {
        const DamGridPoint* v[3] = {&face.p0, &face.p1, &face.p2};
        const S32 h[3] = {face.z0, face.z1, face.z2};
        for (int i = 0; i < 3; i++) {
            faceOut[3 * i] = saturate((S64)v[i]->x * 8);
            faceOut[3 * i + 1] = saturate((S64)v[i]->y * 8);
            faceOut[3 * i + 2] = h[i];
        }
    }
    if (heightOut) *heightOut = height;
    return 1;
}

}  // namespace

// A loop down the node slots rather than a call per level: the finest record holding the point
// answers; when a node's child lies in a block that cannot be had, the node above it answers.
S32 DamNode_RefineBlockNodeZValue(DamNode* start, const S32 point[2], S32* heightOut, S32* waterOut,
                                  float* normalOut, S32* faceOut) {
    DamTree* tree = start->tree;
    DamTile* tile = tree->tile;
    const S64 px = point[0], py = point[1];
    const S32 first = (S32)(start - tree->nodes);
    DamNode* node = start;
    for (;;) {
        const bool side = sideOf(node, px, py);
        // The child whose triangle holds the point.
        const S32 child = (S32)(node->level & 1) == (S32)side ? 1 : 0;
        const U8* record = child ? node->child1Data : node->child0Data;
        const U8* end = node->dataEnd;
        const S16 block = child ? node->child1Block : node->child0Block;
        if (block != -1) {
            DamBlockRecord* r = DamTile_BringBlock(tile, block, 0, 0);
            if (!r) {
                if (node == start) return 0;
                tree->depth = first;
                node--;
                return answer(node, sideOf(node, px, py), point, heightOut, waterOut, normalOut, faceOut);
            }
            const S32 offset = child ? node->child1Offset : node->child0Offset;
            // Only records inside the block's loaded bytes.
            record = offset >= 0 && offset < r->length ? r->data + offset : nullptr;
            end = r->data + r->length;
        }
        const S32 slot = (S32)(node - tree->nodes);
        if (!record || slot + 1 >= DAM_NODE_SLOTS) {
            if (node != start) tree->depth = first;
            return answer(node, side, point, heightOut, waterOut, normalOut, faceOut);
        }
        DamNode* next = &tree->nodes[slot + 1];
        tree->depth = slot + 1;
        DamNode_InitChildNode(next, node, child, record, end);
        node = next;
    }
}

S32 DamTree_GetMeshValue(DamTree* tree, S32 x, S32 y, S32* heightOut, S32* waterOut, float* normalOut,
                         S32* faceOut) {
    DamTile* tile = tree->tile;
    if (tree->blockCount <= 0) return 0;
    DamBlockRecord* r = DamTile_BringBlock(tile, tree->firstBlock, 0, 1);
    if (!r || r->length <= 0) return 0;
    tree->depth = 1;
    DamNode* root = &tree->nodes[1];
    const S32 point[2] = {x, y};
    // The root's corners are the tile's: its record is only read for a point it holds.
    if (!DamNode_Contains(root, point)) return 0;
    DamNode_InitBlockNode(root, nullptr, 0, r->data, r->data + r->length);
    // No face evaluated (a block below could not be read) is no answer: nothing was written.
    return DamNode_RefineBlockNodeZValue(root, point, heightOut, waterOut, normalOut, faceOut);
}

// A point of a tile-level call in query units; false when it cannot be one.
static bool toQueryUnits(const DamTile* tile, S64 x, S64 y, S32 mode, S32* qx, S32* qy) {
    if (mode == 1) {
        x -= tile->rect.x0;
        y -= tile->rect.y0;
    }
    if ((mode == 1 || mode == 2) && tile->spacing > 0) {
        x = x * 8 / tile->spacing;
        y = y * 8 / tile->spacing;
    }
    if (x != (S32)x || y != (S32)y) return false;
    *qx = (S32)x;
    *qy = (S32)y;
    return true;
}

S32 DamTile_GetMeshValue(DamTile* tile, S32 a, S32 b, S32 mode, S32* heightOut, S32* waterOut,
                         float* normalOut) {
    if (mode < 1 || mode > 3) return 0;
    S32 x, y;
    if (!toQueryUnits(tile, a, b, mode, &x, &y)) return 0;
    if (DamTree_GetMeshValue(tile->tree[0], x, y, heightOut, waterOut, normalOut, nullptr)) return 1;
    return DamTree_GetMeshValue(tile->tree[1], x, y, heightOut, waterOut, normalOut, nullptr);
}

void DamTile_GetZProfile(DamTile* tile, const float* xs, const float* ys, S32 count, S32* heights,
                         S32* index) {
    // A point whose eighths do not fit is in no tile.
    auto answers = [&](int tree, S32 i) {
        if (!DamFixable(xs[i]) || !DamFixable(ys[i])) return false;
        S32 x, y;
        if (!toQueryUnits(tile, FIX(xs[i]), FIX(ys[i]), 1, &x, &y)) return false;
        return DamTree_GetMeshValue(tile->tree[tree], x, y, &heights[i], nullptr, nullptr, nullptr) != 0;
    };
    S32 i = *index;
    if (i < 0) i = 0;
    int misses = 0;
    while (i < count) {
        while (i < count && answers(0, i)) i++, misses = 0;
        misses++;
        if (i >= count || misses == 2) break;
        while (i < count && answers(1, i)) i++, misses = 0;
        misses++;
        if (i >= count || misses > 1) break;
    }
    *index = i;
}

S32 DamTile_GetFace2D(DamTile* tile, S32 x, S32 y, float* out) {
    S32 face[9];
    if (!DamTree_GetMeshValue(tile->tree[0], x, y, nullptr, nullptr, nullptr, face) &&
        !DamTree_GetMeshValue(tile->tree[1], x, y, nullptr, nullptr, nullptr, face))
        return 0;
    float v[6];
    for (int i = 0; i < 3; i++) {
        v[2 * i] = face[3 * i] / 8.0f;
        v[2 * i + 1] = face[3 * i + 1] / 8.0f;
    }
    for (int i = 0; i < 6; i++) out[i] = v[i];
    for (int i = 0; i < 3; i++) {
        const int j = (i + 1) % 3;
        out[6 + 2 * i] = v[2 * j] - v[2 * i];
        out[7 + 2 * i] = v[2 * j + 1] - v[2 * i + 1];
    }
    out[12] = fminf(v[0], fminf(v[2], v[4]));
    out[13] = fminf(v[1], fminf(v[3], v[5]));
    out[14] = fmaxf(v[0], fmaxf(v[2], v[4]));
    out[15] = fmaxf(v[1], fmaxf(v[3], v[5]));
    return 1;
}

#pragma once
// The step that every walk of a tree takes once per node: a child's slot set up from its parent and
// its record. Inline, for the walks (meshes, height queries, the record dump) spend most of their
// time here; DamNode_InitBlockNode does the same for any node.

#include <stddef.h>
#include <string.h>

#include "terrain/dam_tile.h"

namespace dam_records {

// The longest record: flags, water level, delta, error, normal and two links. A record with this
// many bytes before the end of its block is read without a test per field.
constexpr ptrdiff_t kLongestRecord = 1 + 2 + 2 + 2 + 2 + 6;

// What a child's first byte says about its record: where each field lies and how wide it is.
// Scaled values are (stored × 4) >> shift: × 4 in coarse scale (shift 0), and for the fine scale
// shift 3, which is the stored value's arithmetic >> 1.
struct RecordForm {
    U8 flags;       // the flags as kept (bits 5 and 6 cleared after a water level)
    U8 water;       // an S16 water level at offset 1
    U8 deltaAt;     // offset of the height delta
    U8 deltaShift;  // 24: one signed byte, 16: two
    U8 errorAt;     // offset of the error
    U8 inherit;     // the error is the parent's
    U16 errorMask;  // 0xff: one byte, 0xffff: two
    U8 shift;       // 0 coarse, 3 fine
    U8 fieldsEnd;   // offset of normalMid (of the children when the tile has no normals)
};

constexpr RecordForm recordForm(unsigned f) {
    const unsigned both = DAM_REC_ERROR8 | DAM_REC_INHERIT;
    const bool water = (f & both) == both;
    const unsigned flags = water ? f & ~both : f;
    const unsigned deltaAt = water ? 3 : 1;
    const unsigned errorAt = deltaAt + ((flags & DAM_REC_DELTA8) ? 1 : 2);
    const bool inherit = (flags & DAM_REC_INHERIT) != 0;
    const unsigned errorSize = inherit ? 0 : (flags & DAM_REC_ERROR8) ? 1 : 2;
    return {(U8)flags,
            (U8)water,
            (U8)deltaAt,
            (U8)((flags & DAM_REC_DELTA8) ? 24 : 16),
            (U8)errorAt,
            (U8)inherit,
            (U16)((flags & DAM_REC_ERROR8) ? 0xff : 0xffff),
            (U8)((flags & DAM_REC_COARSE) ? 0 : 3),
            (U8)(errorAt + errorSize)};
}

struct RecordForms {
    RecordForm f[256];
    constexpr RecordForms() : f() {
        for (unsigned i = 0; i < 256; i++) f[i] = recordForm(i);
    }
};
inline constexpr RecordForms kForms;

inline U32 link24(const U8* p) {
    return (U32)p[0] | ((U32)p[1] << 8) | ((U32)p[2] << 16);
}

// The three vertices of a node lie side by side in each of its arrays of fields.
static_assert(offsetof(DamNode, p1) == offsetof(DamNode, p0) + sizeof(DamGridPoint) &&
                  offsetof(DamNode, p2) == offsetof(DamNode, p1) + sizeof(DamGridPoint),
              "vertex order");
static_assert(offsetof(DamNode, z2) == offsetof(DamNode, z0) + 8 &&
                  offsetof(DamNode, w2) == offsetof(DamNode, w0) + 8 &&
                  offsetof(DamNode, normal2) == offsetof(DamNode, normal0) + 4,
              "vertex order");

// Field of vertex i of a node, for the field of vertex 0 at offset.
template <typename T>
inline T vertexField(const DamNode* n, size_t offset, int i) {
    T v;
    memcpy(&v, (const char*)n + offset + (size_t)i * sizeof(T), sizeof v);
    return v;
}

// The vertices a child takes from its parent. Even levels: child 0 is (m; p0, p1), child 1
// (m; p2, p0); odd levels the other way round. Picked by index rather than by branches: a height
// query's path takes either child at random.
// With ia and ib the parent's vertices that become the child's p1 and p2 (2 and 0, or 0 and 1);
// a walk that knows them at compile time has them folded in.
__attribute__((always_inline)) inline void takeVerticesAt(DamNode* node, const DamNode* parent, int ia, int ib) {
    node->parent = (DamNode*)parent;
    node->level = (U16)(parent->level + 1);
    const DamGridPoint a = vertexField<DamGridPoint>(parent, offsetof(DamNode, p0), ia);
    const DamGridPoint b = vertexField<DamGridPoint>(parent, offsetof(DamNode, p0), ib);
    node->p0 = {parent->midX, parent->midY};
    node->p1 = a;
    node->p2 = b;
    node->z0 = parent->zMid;
    node->z1 = vertexField<S32>(parent, offsetof(DamNode, z0), ia);
    node->z2 = vertexField<S32>(parent, offsetof(DamNode, z0), ib);
    node->normal0 = parent->normalMid;
    node->normal1 = vertexField<U16>(parent, offsetof(DamNode, normal0), ia);
    node->normal2 = vertexField<U16>(parent, offsetof(DamNode, normal0), ib);
    node->wMid = node->w0 = parent->wMid;
    node->w1 = vertexField<S32>(parent, offsetof(DamNode, w0), ia);
    node->w2 = vertexField<S32>(parent, offsetof(DamNode, w0), ib);
    // From the values in hand, not read back from the node just written.
    node->midX = (a.x + b.x) >> 1;
    node->midY = (a.y + b.y) >> 1;
}

inline void takeVertices(DamNode* node, const DamNode* parent, S32 childNumber) {
    const int first = ((parent->level & 1) == 0) == (childNumber == 0);
    takeVerticesAt(node, parent, 2 - 2 * first, first);
}

// The children of a whole record from the part after its fields (q).
inline void readChildren(DamNode* node, const DamTile* tile, const U8* q, const U8* end) {
    const auto inlineChild = [end](const U8* at) { return at < end ? at : nullptr; };
    const auto link = [tile](const U8* at, S16* block, S32* offset) {
        const U32 v = link24(at);
        if ((S32)(v >> 14) < tile->blockCount) {
            *block = (S16)(v >> 14);
            *offset = (S32)(v & 0x3fff);
        }
    };
    switch (node->flags & DAM_REC_LAYOUT) {
        case 1:
            node->child0Data = inlineChild(q);
            break;
        case 2:
            node->child1Data = inlineChild(q);
            break;
        case 3: {
            const U32 length = DamGetU16(q);
            node->child0Data = inlineChild(q + 2);
            if ((size_t)(end - (q + 2)) > length) node->child1Data = q + 2 + length;
            break;
        }
        case 5:
            link(q, &node->child0Block, &node->child0Offset);
            break;
        case 7:
            link(q, &node->child0Block, &node->child0Offset);
            node->child1Data = inlineChild(q + 3);
            break;
        case 10:
            link(q, &node->child1Block, &node->child1Offset);
            break;
        case 11:
            link(q, &node->child1Block, &node->child1Offset);
            node->child0Data = inlineChild(q + 3);
            break;
        case 15:
            link(q, &node->child0Block, &node->child0Offset);
            link(q + 3, &node->child1Block, &node->child1Offset);
            break;
        default:
            break;
    }
}

// The rest of DamNode_InitChildNode once the vertices are taken: the fields of a record with at
// least kLongestRecord bytes before end.
__attribute__((always_inline)) inline void readRecord(DamNode* node, const DamNode* parent, const U8* record,
                                                      const U8* end) {
    const DamTree* tree = node->tree;
    const DamTile* tile = tree->tile;
    node->dataEnd = end;
    const U8* p = record;
    // A copy: the stores into the node below could otherwise alias the table.
    const RecordForm f = kForms.f[p[0]];
    // Water levels and inherited errors come in no order a branch could follow: chosen by masks.
    const S32 water = -(S32)f.water, inherit = -(S32)f.inherit;
    node->wMid = ((((S32)(S16)DamGetU16(p + 1) * 4) >> f.shift) & water) | (node->wMid & ~water);
    node->flags = f.flags;
    const U32 stored = DamGetU16(p + f.deltaAt);
    const S32 delta = (S32)(stored << f.deltaShift) >> f.deltaShift;
    node->zMid = ((node->z1 + node->z2) >> 1) + ((delta * 4) >> f.shift);
    const S32 own = (S32)(((U32)(DamGetU16(p + f.errorAt) & f.errorMask) * 4) >> f.shift);
    node->error = (parent->error & inherit) | (own & ~inherit);
    const U8* q = p + f.fieldsEnd;
    if (tile->hasNormals) {
        node->normalMid = DamGetU16(q);
        q += 2;
    } else {
        node->normalMid = 0;
    }
    const S32 level = node->level;
    node->radius = tile->radii[level < DAM_MAX_LEVELS ? level : DAM_MAX_LEVELS];
    node->spacing = tile->spacing;
    node->child0Data = node->child1Data = nullptr;
    node->child0Block = node->child1Block = -1;
    node->child0Offset = node->child1Offset = -1;
    // Children of a node at the last level would need a slot and a radius the tree does not have.
    if (level < tree->levelCount && level + 1 < DAM_NODE_SLOTS) readChildren(node, tile, q, end);
}

}  // namespace dam_records

// DamNode_InitBlockNode for a child whose record lies in [record, end).
inline void DamNode_InitChildNode(DamNode* node, const DamNode* parent, S32 childNumber, const U8* record,
                                  const U8* end) {
    using namespace dam_records;
    if (end - record < kLongestRecord) {
        DamNode_InitBlockNode(node, (DamNode*)parent, childNumber, record, end);
        return;
    }
    takeVertices(node, parent, childNumber);
    readRecord(node, parent, record, end);
}

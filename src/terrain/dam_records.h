#pragma once
// The step that every walk of a tree takes once per node: a child's slot set up from its parent and
// its record. Inline, for the walks (meshes, height queries, the record dump) spend most of their
// time here; DamNode_InitBlockNode does the same for any node.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "terrain/dam_tile.h"

namespace dam_records {

// The longest record: flags, water level, delta, error, normal and two links. A record with this
// many bytes before the end of its block is read without a test per field.
constexpr ptrdiff_t kLongestRecord = 1 + 2 + 2 + 2 + 2 + 6;

// What a child's first byte says about its record: where each field lies and how wide it is, the
// choices as masks (all ones or zero), for records come in no order a branch could follow. A
// stored value v is worth (v × scale) >> 3: × 4 in coarse scale (32), the arithmetic >> 1 in fine.
struct RecordForm {
    S32 water;      // an S16 water level at offset 1
    S32 delta8;     // the delta is one signed byte, else two
    S32 inherit;    // the error is the parent's
    S32 errorMask;  // 0xff: one byte, 0xffff: two
    S32 scale;
    U8 flags;      // the flags as kept (bits 5 and 6 cleared after a water level)
    U8 deltaAt;    // offset of the height delta
    U8 errorAt;    // offset of the error
    U8 fieldsEnd;  // offset of normalMid (of the children when the tile has no normals)
};

constexpr RecordForm recordForm(unsigned f) {
    const unsigned both = DAM_REC_ERROR8 | DAM_REC_INHERIT;
    const bool water = (f & both) == both;
    const unsigned flags = water ? f & ~both : f;
    const unsigned deltaAt = water ? 3 : 1;
    const unsigned errorAt = deltaAt + ((flags & DAM_REC_DELTA8) ? 1 : 2);
    const bool inherit = (flags & DAM_REC_INHERIT) != 0;
    const unsigned errorSize = inherit ? 0 : (flags & DAM_REC_ERROR8) ? 1 : 2;
    return {water ? -1 : 0,
            (flags & DAM_REC_DELTA8) ? -1 : 0,
            inherit ? -1 : 0,
            (flags & DAM_REC_ERROR8) ? 0xff : 0xffff,
            (flags & DAM_REC_COARSE) ? 32 : 4,
            (U8)flags,
            (U8)deltaAt,
            (U8)errorAt,
            (U8)(errorAt + errorSize)};
}

struct RecordForms {
    RecordForm f[256];
    constexpr RecordForms() : f() {
        for (unsigned i = 0; i < 256; i++) f[i] = recordForm(i);
    }
};
inline constexpr RecordForms kForms;

// Where a layout puts its children, from the part after the fields: inline or linked (masks, all
// ones or zero) and at which offsets. Layouts not listed have no children.
struct ChildForm {
    uintptr_t inline0, inline1;
    S32 link0, link1;
    U32 lengthMask;  // 0xffff: child 1 follows child 0, whose length comes first
    U8 inline0At, inline1At, link1At;
};

constexpr ChildForm childForm(unsigned layout) {
    constexpr uintptr_t in = ~(uintptr_t)0;
    switch (layout) {
        case 1:
            return {in, 0, 0, 0, 0, 0, 0, 0};
        case 2:
            return {0, in, 0, 0, 0, 0, 0, 0};
        case 3:
            return {in, in, 0, 0, 0xffff, 2, 2, 0};
        case 5:
            return {0, 0, -1, 0, 0, 0, 0, 0};
        case 7:
            return {0, in, -1, 0, 0, 0, 3, 0};
        case 10:
            return {0, 0, 0, -1, 0, 0, 0, 0};
        case 11:
            return {in, 0, 0, -1, 0, 3, 0, 0};
        case 15:
            return {0, 0, -1, -1, 0, 0, 0, 3};
        default:
            return {0, 0, 0, 0, 0, 0, 0, 0};
    }
}

struct ChildForms {
    ChildForm f[16];
    constexpr ChildForms() : f() {
        for (unsigned i = 0; i < 16; i++) f[i] = childForm(i);
    }
};
inline constexpr ChildForms kChildForms;

// a where the mask m is all ones, b where it is zero.
inline S32 pick(S32 m, S32 a, S32 b) {
    return b ^ ((a ^ b) & m);
}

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

// The vertices a child takes from its parent, without its parent and level (walks whose slots
// keep those). Even levels: child 0 is (m; p0, p1), child 1 (m; p2, p0); odd levels the other way
// round. Picked by index rather than by branches: a height query's path takes either child at
// random. With ia and ib the parent's vertices that become the child's p1 and p2 (2 and 0, or 0
// and 1); a walk that knows them at compile time has them folded in.
__attribute__((always_inline)) inline void takeVertexFields(DamNode* node, const DamNode* parent, int ia,
                                                            int ib) {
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

__attribute__((always_inline)) inline void takeVerticesAt(DamNode* node, const DamNode* parent, int ia,
                                                          int ib) {
    node->parent = (DamNode*)parent;
    node->level = (U16)(parent->level + 1);
    takeVertexFields(node, parent, ia, ib);
}

inline void takeVertices(DamNode* node, const DamNode* parent, S32 childNumber) {
    const int first = ((parent->level & 1) == 0) == (childNumber == 0);
    takeVerticesAt(node, parent, 2 - 2 * first, first);
}

inline void clearChildren(DamNode* node) {
    node->child0Data = node->child1Data = nullptr;
    node->child0Block = node->child1Block = -1;
    node->child0Offset = node->child1Offset = -1;
}

// The children of a record with first byte flags from the part after its fields (q), which lies
// at least 6 bytes before end (as in a record of kLongestRecord bytes); every child field
// written. A first inline child lies at most 3 bytes on, so inside; a second after a length may
// not. Inline children are chosen by masks: layouts follow no pattern a branch could learn.
__attribute__((always_inline)) inline void readChildren(DamNode* node, S32 flags, S32 blockCount, const U8* q,
                                                        const U8* end) {
    const ChildForm& c = kChildForms.f[flags & DAM_REC_LAYOUT];
    const uintptr_t at = (uintptr_t)q;
    const size_t at1 = c.inline1At + (DamGetU16(q) & c.lengthMask);
    const uintptr_t inside1 = 0 - (uintptr_t)(at1 < (size_t)(end - q));
    node->child0Data = (const U8*)((at + c.inline0At) & c.inline0);
    node->child1Data = (const U8*)((at + at1) & c.inline1 & inside1);
    // One branch for the links, which most records do not have.
    if ((c.link0 | c.link1) == 0) {
        node->child0Block = node->child1Block = -1;
        node->child0Offset = node->child1Offset = -1;
        return;
    }
    const U32 v0 = link24(q), v1 = link24(q + c.link1At);
    const S32 b0 = (S32)(v0 >> 14), b1 = (S32)(v1 >> 14);
    const S32 m0 = c.link0 & -(S32)(b0 < blockCount), m1 = c.link1 & -(S32)(b1 < blockCount);
    // -1 where absent.
    node->child0Block = (S16)(b0 | ~m0);
    node->child0Offset = (S32)(v0 & 0x3fff) | ~m0;
    node->child1Block = (S16)(b1 | ~m1);
    node->child1Offset = (S32)(v1 & 0x3fff) | ~m1;
}

// The fields that a record's bytes give (flags, water level, height, error, normal), for a record
// with at least kLongestRecord bytes; returns where the part naming its children starts.
__attribute__((always_inline)) inline const U8* readFields(DamNode* node, const DamNode* parent, const U8* p,
                                                           bool normals) {
    const RecordForm& f = kForms.f[p[0]];
    // Into locals first: the stores into the node below could otherwise alias the table.
    const S32 scale = f.scale, water = f.water, delta8 = f.delta8, inherit = f.inherit;
    const S32 errorMask = f.errorMask;
    const U8 flags = f.flags, deltaAt = f.deltaAt, errorAt = f.errorAt, fieldsEnd = f.fieldsEnd;
    node->wMid = pick(water, ((S32)(S16)DamGetU16(p + 1) * scale) >> 3, node->wMid);
    node->flags = flags;
    const S32 delta = pick(delta8, (S8)p[deltaAt], (S16)DamGetU16(p + deltaAt));
    node->zMid = ((node->z1 + node->z2) >> 1) + ((delta * scale) >> 3);
    const S32 own = (((S32)DamGetU16(p + errorAt) & errorMask) * scale) >> 3;
    node->error = pick(inherit, parent->error, own);
    const U8* q = p + fieldsEnd;
    if (normals) {
        node->normalMid = DamGetU16(q);
        q += 2;
    } else {
        node->normalMid = 0;
    }
    return q;
}

// The rest of DamNode_InitChildNode once the vertices are taken: the fields of a record with at
// least kLongestRecord bytes before end.
__attribute__((always_inline)) inline void readRecord(DamNode* node, const DamNode* parent, const U8* record,
                                                      const U8* end) {
    const DamTree* tree = node->tree;
    const DamTile* tile = tree->tile;
    node->dataEnd = end;
    const U8* q = readFields(node, parent, record, tile->hasNormals != 0);
    const S32 level = node->level;
    node->radius = tile->radii[level < DAM_MAX_LEVELS ? level : DAM_MAX_LEVELS];
    node->spacing = tile->spacing;
    // Children of a node at the last level would need a slot and a radius the tree does not have.
    if (level < tree->levelCount && level + 1 < DAM_NODE_SLOTS)
        readChildren(node, record[0], tile->blockCount, q, end);
    else
        clearChildren(node);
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

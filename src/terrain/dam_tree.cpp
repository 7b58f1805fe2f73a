#include "terrain/dam_tree.h"

#include <string.h>

#include "runtime/h_memory.h"
#include "terrain/dam_tile.h"

void DamNode_DamNode(DamNode* node) {
    memset(node, 0, sizeof *node);
    node->spacing = 8;
    node->child0Block = node->child1Block = -1;
    node->child0Offset = node->child1Offset = -1;
}

S32 DamNode_RefineNode(DamNode*) { return 0; }

namespace {

// Reads a record's fields in order, never past end.
struct RecordCursor {
    const U8* p;
    const U8* end;
    bool ok = true;
    bool need(size_t n) {
        if (!ok || (size_t)(end - p) < n) ok = false;
        return ok;
    }
    S32 u8() { return need(1) ? *p++ : 0; }
    S32 s8() { return need(1) ? (S8)*p++ : 0; }
    S32 u16() {
        if (!need(2)) return 0;
        S32 v = DamGetU16(p);
        p += 2;
        return v;
    }
    S32 s16() { return (S16)u16(); }
    // A block link: offset in bits 0-13, block in 14-23.
    bool link(S16* block, S32* offset) {
        if (!need(3)) return false;
        U32 v = (U32)p[0] | ((U32)p[1] << 8) | ((U32)p[2] << 16);
        p += 3;
        *offset = (S32)(v & 0x3fff);
        *block = (S16)(v >> 14);
        return true;
    }
};

}  // namespace

namespace {

// The longest record: flags, water level, delta, error, normal and two links.
constexpr ptrdiff_t kLongestRecord = 1 + 2 + 2 + 2 + 2 + 6;  // the reads below stay inside it

inline S32 s16At(const U8* p) { return (S16)DamGetU16(p); }

// Where a record's children lie, from the bytes after its fields.
struct ChildPlaces {
    const U8* inline0 = nullptr;
    const U8* inline1 = nullptr;
    S16 block0 = -1, block1 = -1;
    S32 offset0 = -1, offset1 = -1;
};

// A record's fields from a cursor that stops at end (a record cut short reads as zeros from there
// on): false when it was cut short.
bool readCheckedRecord(DamNode* node, const DamNode* parent, const DamTile* tile, const U8* record, const U8* end,
                       ChildPlaces* c) {
    RecordCursor r{record, end};
    U8 flags = (U8)r.u8();
    bool coarse = flags & DAM_REC_COARSE;
    if ((flags & (DAM_REC_ERROR8 | DAM_REC_INHERIT)) == (DAM_REC_ERROR8 | DAM_REC_INHERIT)) {
        S32 w = r.s16();
        node->wMid = coarse ? w * 4 : w >> 1;
        flags &= (U8)~(DAM_REC_ERROR8 | DAM_REC_INHERIT);
    }
    node->flags = flags;
    S32 delta = (flags & DAM_REC_DELTA8) ? r.s8() : r.s16();
    node->zMid = ((node->z1 + node->z2) >> 1) + (coarse ? delta * 4 : delta >> 1);
    if ((flags & DAM_REC_INHERIT) && parent) {
        node->error = parent->error;
    } else {
        U32 e = (U32)((flags & DAM_REC_ERROR8) ? r.u8() : r.u16());
        node->error = coarse ? (S32)(e * 4) : (S32)(e >> 1);
    }
    node->normalMid = tile->hasNormals ? (U16)r.u16() : 0;
    switch (flags & DAM_REC_LAYOUT) {
    case 1: c->inline0 = r.p; break;
    case 2: c->inline1 = r.p; break;
    case 3: {
        S32 length = r.u16();
        c->inline0 = r.p;
        if (r.ok && (size_t)(end - r.p) > (size_t)length) c->inline1 = r.p + length;
        break;
    }
    case 5: r.link(&c->block0, &c->offset0); break;
    case 7:
        if (r.link(&c->block0, &c->offset0)) c->inline1 = r.p;
        break;
    case 10: r.link(&c->block1, &c->offset1); break;
    case 11:
        if (r.link(&c->block1, &c->offset1)) c->inline0 = r.p;
        break;
    case 15:
        r.link(&c->block0, &c->offset0);
        r.link(&c->block1, &c->offset1);
        break;
    default: break;
    }
    return r.ok;
}

// Where each record layout keeps its children, from the first byte after its fields: an inline
// child at an offset (kNone: none; kAfterLength: behind the layout's length and the first child),
// a link taken from the first or second 3-byte link there.
constexpr S8 kNone = -1, kAfterLength = 9;
struct LayoutPlaces {
    S8 inline0, inline1, link0, link1;
};
constexpr LayoutPlaces kLayouts[16] = {
    {kNone, kNone, kNone, kNone}, {0, kNone, kNone, kNone},       {kNone, 0, kNone, kNone},
    {2, kAfterLength, kNone, kNone}, {kNone, kNone, kNone, kNone}, {kNone, kNone, 0, kNone},
    {kNone, kNone, kNone, kNone}, {kNone, 3, 0, kNone},           {kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone}, {kNone, kNone, kNone, 0},       {3, kNone, kNone, 0},
    {kNone, kNone, kNone, kNone}, {kNone, kNone, kNone, kNone},   {kNone, kNone, kNone, kNone},
    {kNone, kNone, 0, 1},
};

inline U32 link24(const U8* p) { return (U32)p[0] | ((U32)p[1] << 8) | ((U32)p[2] << 16); }

// The same for a record with at least kLongestRecord bytes before end, read without a test per
// field: every form's bytes are fetched and the record's own chosen by selection rather than by
// branches, which the mixed forms of a tree would mispredict (the walks spend their time here).
// a when c is 1, b when it is 0, by masks: compilers turn plain selections back into branches.
inline S32 pick(S32 c, S32 a, S32 b) {
    const S32 m = -c;
    return (a & m) | (b & ~m);
}

// A stored number of 1 byte (one) or 2 bytes, signed or not.
inline S32 number(const U8* p, S32 one, bool isSigned) {
    const U32 u = (U32)p[0] | (((U32)p[1] << 8) & ((U32)one - 1u));
    const int shift = 16 + 8 * one;
    return isSigned ? (S32)(u << shift) >> shift : (S32)u;
}

void readRecord(DamNode* node, const DamNode* parent, const DamTile* tile, const U8* p, const U8* end,
                ChildPlaces* c) {
    U8 flags = *p++;
    const S32 coarse = (flags & DAM_REC_COARSE) != 0;
    const S32 water = (flags & (DAM_REC_ERROR8 | DAM_REC_INHERIT)) == (DAM_REC_ERROR8 | DAM_REC_INHERIT);
    const S32 w = s16At(p);
    node->wMid = pick(water, pick(coarse, w * 4, w >> 1), node->wMid);
    p += 2 * water;
    flags = (U8)pick(water, flags & ~(DAM_REC_ERROR8 | DAM_REC_INHERIT), flags);
    node->flags = flags;

    const S32 delta8 = (flags & DAM_REC_DELTA8) != 0;
    const S32 delta = number(p, delta8, true);
    p += 2 - delta8;
    node->zMid = ((node->z1 + node->z2) >> 1) + pick(coarse, delta * 4, delta >> 1);

    const S32 parentError = parent ? parent->error : 0;
    const S32 inherit = (flags & DAM_REC_INHERIT) && parent;
    const S32 error8 = (flags & DAM_REC_ERROR8) != 0;
    const U32 e = (U32)number(p, error8, false);
    node->error = pick(inherit, parentError, pick(coarse, (S32)(e * 4), (S32)(e >> 1)));
    p += (1 - inherit) * (2 - error8);

    const S32 normals = tile->hasNormals != 0;
    node->normalMid = (U16)pick(normals, DamGetU16(p), 0);
    p += 2 * normals;

    const LayoutPlaces& l = kLayouts[flags & DAM_REC_LAYOUT];
    const U32 length = DamGetU16(p);
    const U32 links[2] = {link24(p), link24(p + 3)};
    c->inline0 = l.inline0 == kNone ? nullptr : p + l.inline0;
    const U8* second = p + 2 + length;
    const bool secondInBlock = (size_t)(end - (p + 2)) > (size_t)length;
    c->inline1 = l.inline1 == kNone ? nullptr
                 : l.inline1 == kAfterLength ? (secondInBlock ? second : nullptr)
                                             : p + l.inline1;
    const U32 link0 = links[l.link0 == 1], link1 = links[l.link1 == 1];
    c->block0 = l.link0 == kNone ? (S16)-1 : (S16)(link0 >> 14);
    c->offset0 = l.link0 == kNone ? -1 : (S32)(link0 & 0x3fff);
    c->block1 = l.link1 == kNone ? (S16)-1 : (S16)(link1 >> 14);
    c->offset1 = l.link1 == kNone ? -1 : (S32)(link1 & 0x3fff);
}

}  // namespace

void DamNode_InitBlockNode(DamNode* node, DamNode* parent, S32 childNumber, const U8* record, const U8* end) {
    DamTree* tree = node->tree;
    DamTile* tile = tree->tile;
    if (parent) {
        node->parent = parent;
        node->level = (U16)(parent->level + 1);
        // Even levels: child 0 is (m; p0, p1), child 1 (m; p2, p0); odd levels the other way round.
        const bool first = ((parent->level & 1) == 0) == (childNumber == 0);
        const DamGridPoint a = first ? parent->p0 : parent->p2, b = first ? parent->p1 : parent->p0;
        node->p0 = {parent->midX, parent->midY};
        node->p1 = a;
        node->p2 = b;
        node->z0 = parent->zMid;
        node->z1 = first ? parent->z0 : parent->z2;
        node->z2 = first ? parent->z1 : parent->z0;
        node->normal0 = parent->normalMid;
        node->normal1 = first ? parent->normal0 : parent->normal2;
        node->normal2 = first ? parent->normal1 : parent->normal0;
        node->wMid = node->w0 = parent->wMid;
        node->w1 = first ? parent->w0 : parent->w2;
        node->w2 = first ? parent->w1 : parent->w0;
        // From the values in hand, not read back from the node just written.
        node->midX = (a.x + b.x) >> 1;
        node->midY = (a.y + b.y) >> 1;
    } else {
        node->parent = nullptr;
        node->normal0 = tree->rootNormals[0];
        node->normal1 = tree->rootNormals[1];
        node->normal2 = tree->rootNormals[2];
        node->level = 1;
        node->wMid = node->w0;
        node->midX = (node->p1.x + node->p2.x) >> 1;
        node->midY = (node->p1.y + node->p2.y) >> 1;
    }
    node->child0Data = node->child1Data = nullptr;
    node->child0Block = node->child1Block = -1;
    node->child0Offset = node->child1Offset = -1;
    node->dataEnd = end;
    if (!record) return;

    ChildPlaces c;
    bool whole = true;
    if (end - record >= kLongestRecord)
        readRecord(node, parent, tile, record, end, &c);
    else
        whole = readCheckedRecord(node, parent, tile, record, end, &c);
    S32 level = node->level < DAM_MAX_LEVELS ? node->level : DAM_MAX_LEVELS;
    node->radius = tile->radii[level];
    node->spacing = tile->spacing;

    // Children of a node at the last level would need a slot and a radius the tree does not have.
    bool leafLevel = node->level >= tree->levelCount || node->level + 1 >= DAM_NODE_SLOTS;
    if (!whole || leafLevel) return;
    if (c.inline0 && c.inline0 < end) node->child0Data = c.inline0;
    if (c.inline1 && c.inline1 < end) node->child1Data = c.inline1;
    if (c.block0 >= 0 && c.block0 < tile->blockCount) {
        node->child0Block = c.block0;
        node->child0Offset = c.offset0;
    }
    if (c.block1 >= 0 && c.block1 < tile->blockCount) {
        node->child1Block = c.block1;
        node->child1Offset = c.offset1;
    }
}

void DamTree_DamTree(DamTree* tree, DamTile* tile, U8 treeIndex) {
    memset(tree, 0, sizeof *tree);
    tree->tile = tile;
    tree->treeIndex = treeIndex;
    tree->dataOwned = 1;
    for (DamNode& n : tree->nodes) {
        DamNode_DamNode(&n);
        n.tree = tree;
    }
}

void DamTree_InitDamTree(DamTree* tree) {
    tree->levelCount = 0;
    memset(tree->rootNormals, 0, sizeof tree->rootNormals);
    tree->data = nullptr;
    tree->dataOwned = 1;
    tree->dataSize = 0;
    memset(tree->stageData, 0, sizeof tree->stageData);
    memset(tree->stageDataSize, 0, sizeof tree->stageDataSize);
    tree->blockCount = 0;
    tree->firstBlock = 0;
    tree->depth = 0;
}

static void* treeArea(S32 size) {
    if (size <= 0 || (U32)size > H_MEMORY_MAX_REQUEST) return nullptr;
    return H_MEMORY_pvMallocNoWait((U32)size);
}

static void releaseStageAreas(DamTree* tree) {
    for (S32 s = 0; s < DAM_MAX_STAGES; s++) DamTree_ReleaseStage(tree, s);
}

S32 DamTree_ReserveTreeData(DamTree* tree, S32 size, S32 exact) {
    if (tree->data && tree->dataSize >= size && tree->dataSize - size <= 65536 && (!exact || tree->dataSize == size))
        return 1;
    if (tree->data) {
        if (tree->dataOwned) H_MEMORY_vFree(tree->data);
        tree->data = nullptr;
        tree->dataSize = 0;
        releaseStageAreas(tree);
    }
    tree->data = treeArea(size);
    tree->dataSize = tree->data ? size : 0;
    tree->dataOwned = 1;
    return tree->data ? 1 : 0;
}

S32 DamTree_ReserveStageData(DamTree* tree, S32 stage, S32 size) {
    if (stage < 0 || stage >= DAM_MAX_STAGES) return 0;
    if (tree->stageData[stage] && tree->stageDataSize[stage] == size) return 1;
    DamTree_ReleaseStage(tree, stage);
    tree->stageData[stage] = treeArea(size);
    tree->stageDataSize[stage] = tree->stageData[stage] ? size : 0;
    return tree->stageData[stage] ? 1 : 0;
}

void DamTree_ReleaseStage(DamTree* tree, S32 stage) {
    if (stage < 0 || stage >= DAM_MAX_STAGES) return;
    if (tree->stageData[stage]) H_MEMORY_vFree(tree->stageData[stage]);
    tree->stageData[stage] = nullptr;
    tree->stageDataSize[stage] = 0;
}

void DamTree_ReleaseDamTree(DamTree* tree) {
    if (tree->data && tree->dataOwned) H_MEMORY_vFree(tree->data);
    tree->data = nullptr;
    tree->dataSize = 0;
    releaseStageAreas(tree);
}

void DamTree_Destructor(DamTree* tree) { DamTree_ReleaseDamTree(tree); }

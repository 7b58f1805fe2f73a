/*
 * Turns packed records into the nodes of a tile's triangle trees and manages the memory areas a
 * tree holds. A root takes its corners from what the tile's load wrote there, any other node from
 * its parent; the record then adds the middle height, the error, the normal and the places of the
 * children. A child's place is either a pointer into the same data or a block number with an
 * offset. A tree has one main area and one for each stage, and giving up the main area gives up
 * the stage areas too.
 */
#include "terrain/dam_tree.h"

#include <string.h>

#include "runtime/h_memory.h"
#include "terrain/dam_records.h"
#include "terrain/dam_tile.h"

void DamNode_DamNode(DamNode* node) {
    memset(node, 0, sizeof *node);
    node->spacing = 8;
    // Block 0 and offset 0 are real places, so "no child" has to be -1.
    node->child0Block = node->child1Block = -1;
    node->child0Offset = node->child1Offset = -1;
}

S32 DamNode_RefineNode(DamNode*) {
    return 0;
}

namespace {

// Reads a record's fields in order, never past end.
struct RecordCursor {
    const U8* p;
    const U8* end;
    bool ok = true;
    // One failure is final: with a single byte left, a 16-bit read gives 0, and so does the 8-bit
    // read after it, so later fields are never taken from the wrong place.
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
        // Low byte first: the bytes 05, 80, 00 in hexadecimal make 0x8005, which is offset 5 in
        // block 2. On a short read the outputs keep their -1.
        U32 v = (U32)p[0] | ((U32)p[1] << 8) | ((U32)p[2] << 16);
        p += 3;
        *offset = (S32)(v & 0x3fff);
        *block = (S16)(v >> 14);
        return true;
    }
};

// Where a record's children lie, from the bytes after its fields.
struct ChildPlaces {
    const U8* inline0 = nullptr;
    const U8* inline1 = nullptr;
    S16 block0 = -1, block1 = -1;
    S32 offset0 = -1, offset1 = -1;
};

// A record's fields from a cursor that stops at end (a record cut short reads as zeros from there
// on): false when it was cut short.
bool readCheckedRecord(DamNode* node, const DamNode* parent, const DamTile* tile, const U8* record,
                       const U8* end, ChildPlaces* c) {
    RecordCursor r{record, end};
    U8 flags = (U8)r.u8();
    bool coarse = flags & DAM_REC_COARSE;
    // The two error flags exclude each other, so both together mark a record that begins with its
    // own water level. They are cleared before being stored, and the error that follows is
    // therefore read as 16 bits.
    if ((flags & (DAM_REC_ERROR8 | DAM_REC_INHERIT)) == (DAM_REC_ERROR8 | DAM_REC_INHERIT)) {
        S32 w = r.s16();
        node->wMid = coarse ? w * 4 : w >> 1;
        flags &= (U8) ~(DAM_REC_ERROR8 | DAM_REC_INHERIT);
    }
    node->flags = flags;
    S32 delta = (flags & DAM_REC_DELTA8) ? r.s8() : r.s16();
    // The record holds only the difference from the mean of the edge's ends. For ends 800 and 820,
    // a delta of 6 gives 813, or 834 when the record is coarse.
    node->zMid = ((node->z1 + node->z2) >> 1) + (coarse ? delta * 4 : delta >> 1);
    // An inherited error takes up no bytes. A root has no parent to take it from, so its error is
    // read from the record.
    if ((flags & DAM_REC_INHERIT) && parent) {
        node->error = parent->error;
    } else {
        U32 e = (U32)((flags & DAM_REC_ERROR8) ? r.u8() : r.u16());
        node->error = coarse ? (S32)(e * 4) : (S32)(e >> 1);
    }
    // The tile decides whether the two bytes exist at all; reading them regardless would shift the
    // child data that follows.
    node->normalMid = tile->hasNormals ? (U16)r.u16() : 0;
    // Bit 0 stands for child 0, bit 1 for child 1; bits 2 and 3 say that child 0 or child 1 is
    // reached by a block link instead of lying inline. Layout 7 is thus a link to child 0 with
    // child 1 right behind it. Combinations not listed give no children.
    switch (flags & DAM_REC_LAYOUT) {
        case 1:
            c->inline0 = r.p;
            break;
        case 2:
            c->inline1 = r.p;
            break;
        case 3: {
            // The length of child 0's data, needed to find child 1: with 40, child 1 starts 40
            // bytes on, and is left out unless more than 40 remain.
            S32 length = r.u16();
            c->inline0 = r.p;
            if (r.ok && (size_t)(end - r.p) > (size_t)length) c->inline1 = r.p + length;
            break;
        }
        case 5:
            r.link(&c->block0, &c->offset0);
            break;
        case 7:
            if (r.link(&c->block0, &c->offset0)) c->inline1 = r.p;
            break;
        case 10:
            r.link(&c->block1, &c->offset1);
            break;
        case 11:
            if (r.link(&c->block1, &c->offset1)) c->inline0 = r.p;
            break;
        case 15:
            r.link(&c->block0, &c->offset0);
            r.link(&c->block1, &c->offset1);
            break;
        default:
            break;
    }
    return r.ok;
}

}  // namespace

void DamNode_InitBlockNode(DamNode* node, DamNode* parent, S32 childNumber, const U8* record, const U8* end) {
    // Only a node with a parent and room for the longest possible record goes this way. Roots,
    // absent records and those close to the end are read below, with a bounds check on every
    // field.
    if (parent && record && end - record >= dam_records::kLongestRecord) {
        DamNode_InitChildNode(node, parent, childNumber, record, end);
        return;
    }
    DamTree* tree = node->tree;
    DamTile* tile = tree->tile;
    if (parent) {
        dam_records::takeVertices(node, parent, childNumber);
    } else {
        // The root's points, heights and water levels must already be set, as DamTile_LoadDamData
        // does.
        node->parent = nullptr;
        node->normal0 = tree->rootNormals[0];
        node->normal1 = tree->rootNormals[1];
        node->normal2 = tree->rootNormals[2];
        node->level = 1;
        node->wMid = node->w0;
        node->midX = (node->p1.x + node->p2.x) >> 1;
        node->midY = (node->p1.y + node->p2.y) >> 1;
    }
    // Nodes are used again, so old child places must go before any return below. Without a record
    // the node keeps its corners and has no children.
    node->child0Data = node->child1Data = nullptr;
    node->child0Block = node->child1Block = -1;
    node->child0Offset = node->child1Offset = -1;
    node->dataEnd = end;
    if (!record) return;

    ChildPlaces c;
    const bool whole = readCheckedRecord(node, parent, tile, record, end, &c);
    S32 level = node->level < DAM_MAX_LEVELS ? node->level : DAM_MAX_LEVELS;
    node->radius = tile->radii[level];
    node->spacing = tile->spacing;
    // Children of a node at the last level would need a slot and a radius the tree does not have.
    const bool leafLevel = node->level >= tree->levelCount || node->level + 1 >= DAM_NODE_SLOTS;
    // A record cut short still gives its fields, with zeros for what was lost, but its child
    // places are not used.
    if (!whole || leafLevel) return;
    if (c.inline0 && c.inline0 < end) node->child0Data = c.inline0;
    if (c.inline1 && c.inline1 < end) node->child1Data = c.inline1;
    // A link can name blocks up to 1023, more than the tile may have; such a child counts as
    // absent.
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
        // Clears the whole node, so the tree pointer has to be set afterwards.
        DamNode_DamNode(&n);
        n.tree = tree;
    }
}

// Forgets the areas without freeing them: release the tree first. The tile, the tree index and the
// nodes are kept.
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
    // Tested before the cast, which would turn a negative size into a huge one.
    if (size <= 0 || (U32)size > H_MEMORY_MAX_REQUEST) return nullptr;
    return H_MEMORY_pvMallocNoWait((U32)size);
}

static void releaseStageAreas(DamTree* tree) {
    for (S32 s = 0; s < DAM_MAX_STAGES; s++) DamTree_ReleaseStage(tree, s);
}

// Keeps a larger area while at most 65536 bytes go unused: 100000 bytes serve a request for 40000,
// but not one for 30000. Otherwise the old area goes before the new one is requested, so its
// contents are lost and a failure leaves the tree with none. Data the tree does not own is
// dropped, not freed.
S32 DamTree_ReserveTreeData(DamTree* tree, S32 size, S32 exact) {
    if (tree->data && tree->dataSize >= size && tree->dataSize - size <= 65536 &&
        (!exact || tree->dataSize == size))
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

// Unlike the main area, a stage area is reused only at exactly the same size, and then keeps its
// contents.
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

// Can be called repeatedly, as the pointers are cleared. Nodes are not touched: any that point
// into these areas must be set up again before use.
void DamTree_ReleaseDamTree(DamTree* tree) {
    if (tree->data && tree->dataOwned) H_MEMORY_vFree(tree->data);
    tree->data = nullptr;
    tree->dataSize = 0;
    releaseStageAreas(tree);
}

void DamTree_Destructor(DamTree* tree) {
    DamTree_ReleaseDamTree(tree);
}

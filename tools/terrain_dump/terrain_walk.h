#pragma once
// Walks a loaded tile's triangle trees in pre-order through the tree's node slots, bringing blocks
// into the cache as the links need them; shared by terrain_dump and the tile fuzz target.

#include <functional>

#include "terrain/dam_records.h"
#include "terrain/dam_tile.h"

// Calls visit for every node that has a record, root first, child 0 before child 1. A child whose
// block cannot be loaded, or whose offset lies past its block's loaded bytes, is absent. Returns the
// number of nodes visited.
long TERRAIN_lWalkTree(DamTile* tile, int treeIndex, const std::function<void(const DamNode&)>& visit);

namespace terrain_walk {

// The record at offset of a block, loading the block; false when it is not there.
bool recordAt(DamTile* tile, S32 block, S32 offset, const U8** data, const U8** end);

// What every record of one walk shares, held here rather than read through each node.
struct Walk {
    DamTile* tile;
    DamTree* tree;
    S32 blockCount;
    // Only records above this depth may have children (a slot and a radius for them).
    S32 childDepth;
};

// A slot holds nodes of one level only: the parent slot, level, radius and spacing of its nodes
// are set once for the walk rather than once a record.
inline Walk begin(DamTile* tile, DamTree* tree) {
    for (S32 d = 2; d < DAM_NODE_SLOTS; d++) {
        DamNode& n = tree->nodes[d];
        n.parent = &tree->nodes[d - 1];
        n.level = (U16)d;
        n.radius = tile->radii[d < DAM_MAX_LEVELS ? d : DAM_MAX_LEVELS];
        n.spacing = tile->spacing;
    }
    const S32 levels = tree->levelCount;
    return {tile, tree, tile->blockCount, levels < DAM_NODE_SLOTS - 1 ? levels : DAM_NODE_SLOTS - 1};
}

template <int Parity, bool Normals, typename Visit>
long walk(const Walk& w, const DamNode* node, S32 depth, const U8* data0, const U8* data1, Visit& visit);
template <int Parity, bool Normals, typename Visit>
long walkInline(const Walk& w, const DamNode* node, S32 depth, const U8* data0, const U8* data1,
                Visit& visit);

// Child C of the node at depth (in its slot), whose level has parity Parity (a node's level is its
// depth): which of the parent's vertices the child takes is then known here. data: the child's
// inline record, handed down rather than read back from the node, for each record's place depends
// on the one before it.
template <int Parity, int C, bool Normals, bool InlineNext, typename Visit>
__attribute__((always_inline)) inline long walkChild(const Walk& w, const DamNode* node, S32 depth,
                                                     const U8* data, Visit& visit) {
    DamTree* tree = w.tree;
    const U8* end = node->dataEnd;
    if (!data) {
        const S16 block = C ? node->child1Block : node->child0Block;
        const S32 offset = C ? node->child1Offset : node->child0Offset;
        if (block < 0 || !recordAt(w.tile, block, offset, &data, &end)) return 0;
    }
    if (depth + 1 >= DAM_NODE_SLOTS) return 0;
    DamNode* next = (DamNode*)node + 1;
    tree->depth = depth + 1;
    const U8* data0;
    const U8* data1;
    if (end - data < dam_records::kLongestRecord) {
        DamNode_InitBlockNode(next, (DamNode*)node, C, data, end);
        data0 = next->child0Data;
        data1 = next->child1Data;
    } else {
        constexpr int first = (Parity == 0) == (C == 0);
        dam_records::takeVertexFields(next, node, 2 - 2 * first, first);
        next->dataEnd = end;
        const U8* q = dam_records::readFields(next, node, data, Normals);
        if (depth + 1 < w.childDepth) {
            dam_records::readChildren(next, data[0], w.blockCount, q, end);
            data0 = next->child0Data;
            data1 = next->child1Data;
        } else {
            dam_records::clearChildren(next);
            data0 = data1 = nullptr;
        }
    }
    // Before the visit, whose writes could otherwise make the node's fields be read again; one test,
    // not four, for which of them holds follows the layout, which has no pattern.
    const bool more =
        (((uintptr_t)data0 | (uintptr_t)data1) != 0) | ((next->child0Block & next->child1Block) >= 0);
    visit(*next);
    // Half the records are leaves: no call for them; and one call for every two levels.
    if (!more) return 1;
    if constexpr (InlineNext)
        return 1 + walkInline<1 - Parity, Normals>(w, next, depth + 1, data0, data1, visit);
    else
        return 1 + walk<1 - Parity, Normals>(w, next, depth + 1, data0, data1, visit);
}

template <int Parity, bool Normals, typename Visit>
long walk(const Walk& w, const DamNode* node, S32 depth, const U8* data0, const U8* data1, Visit& visit) {
    return walkChild<Parity, 0, Normals, true>(w, node, depth, data0, visit) +
           walkChild<Parity, 1, Normals, true>(w, node, depth, data1, visit);
}

template <int Parity, bool Normals, typename Visit>
__attribute__((always_inline)) inline long walkInline(const Walk& w, const DamNode* node, S32 depth,
                                                      const U8* data0, const U8* data1, Visit& visit) {
    return walkChild<Parity, 0, Normals, false>(w, node, depth, data0, visit) +
           walkChild<Parity, 1, Normals, false>(w, node, depth, data1, visit);
}

}  // namespace terrain_walk

// TERRAIN_lWalkTree with the visitor known at compile time (no call through a std::function).
template <typename Visit>
long TERRAIN_lWalkTreeWith(DamTile* tile, int treeIndex, Visit&& visit) {
    DamTree* tree = tile->tree[treeIndex];
    const U8* data;
    const U8* end;
    if (tree->blockCount <= 0 || tree->firstBlock >= tile->blockCount ||
        !terrain_walk::recordAt(tile, tree->firstBlock, 0, &data, &end))
        return 0;
    tree->depth = 1;
    DamNode_InitBlockNode(&tree->nodes[1], nullptr, 0, data, end);
    visit(tree->nodes[1]);
    const terrain_walk::Walk w = terrain_walk::begin(tile, tree);
    const DamNode& root = tree->nodes[1];
    return 1 + (tile->hasNormals
                    ? terrain_walk::walk<1, true>(w, &root, 1, root.child0Data, root.child1Data, visit)
                    : terrain_walk::walk<1, false>(w, &root, 1, root.child0Data, root.child1Data, visit));
}

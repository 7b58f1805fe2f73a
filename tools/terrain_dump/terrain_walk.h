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

inline bool hasChildren(const DamNode& n) {
    return n.child0Data || n.child1Data || n.child0Block >= 0 || n.child1Block >= 0;
}

template <int Parity, typename Visit>
long walk(DamTile* tile, DamTree* tree, S32 depth, Visit& visit);

// Child C of the node at depth, whose level has parity Parity (a node's level is its depth): which
// of the parent's vertices the child takes is then known here.
template <int Parity, int C, typename Visit>
__attribute__((always_inline)) inline long walkChild(DamTile* tile, DamTree* tree, S32 depth, Visit& visit) {
    const DamNode* node = &tree->nodes[depth];
    const U8* data = C ? node->child1Data : node->child0Data;
    const U8* end = node->dataEnd;
    if (!data) {
        const S16 block = C ? node->child1Block : node->child0Block;
        const S32 offset = C ? node->child1Offset : node->child0Offset;
        if (block < 0 || !recordAt(tile, block, offset, &data, &end)) return 0;
    }
    if (depth + 1 >= DAM_NODE_SLOTS) return 0;
    DamNode* next = &tree->nodes[depth + 1];
    tree->depth = depth + 1;
    if (end - data < dam_records::kLongestRecord) {
        DamNode_InitBlockNode(next, (DamNode*)node, C, data, end);
    } else {
        constexpr int first = (Parity == 0) == (C == 0);
        dam_records::takeVerticesAt(next, node, 2 - 2 * first, first);
        dam_records::readRecord(next, node, data, end);
    }
    visit(*next);
    // Half the records are leaves: no call for them.
    return 1 + (hasChildren(*next) ? walk<1 - Parity>(tile, tree, depth + 1, visit) : 0);
}

template <int Parity, typename Visit>
long walk(DamTile* tile, DamTree* tree, S32 depth, Visit& visit) {
    return walkChild<Parity, 0>(tile, tree, depth, visit) + walkChild<Parity, 1>(tile, tree, depth, visit);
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
    return 1 + terrain_walk::walk<1>(tile, tree, 1, visit);
}

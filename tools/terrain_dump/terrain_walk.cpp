#include "terrain_walk.h"

#include "terrain/dam_records.h"

namespace {

// The record at offset of a block, loading the block; false when it is not there.
bool recordAt(DamTile* tile, S32 block, S32 offset, const U8** data, const U8** end) {
    DamTile_LoadBlock(tile, block);
    DamBlockRecord* r = DamTile_LoadedRecord(tile, block);
    if (!r || offset < 0 || offset >= r->length) return false;
    *data = r->data + offset;
    *end = r->data + r->length;
    return true;
}

bool hasChildren(const DamNode& n) {
    return n.child0Data || n.child1Data || n.child0Block >= 0 || n.child1Block >= 0;
}

long walk(DamTile* tile, DamTree* tree, S32 depth, const std::function<void(const DamNode&)>& visit) {
    long n = 0;
    const DamNode* node = &tree->nodes[depth];
    for (int c = 0; c < 2; c++) {
        const U8* data = c ? node->child1Data : node->child0Data;
        const U8* end = node->dataEnd;
        if (!data) {
            const S16 block = c ? node->child1Block : node->child0Block;
            const S32 offset = c ? node->child1Offset : node->child0Offset;
            if (block < 0 || !recordAt(tile, block, offset, &data, &end)) continue;
        }
        if (depth + 1 >= DAM_NODE_SLOTS) continue;
        DamNode* next = &tree->nodes[depth + 1];
        tree->depth = depth + 1;
        DamNode_InitChildNode(next, node, c, data, end);
        visit(*next);
        // Half the records are leaves: no call for them.
        n += 1 + (hasChildren(*next) ? walk(tile, tree, depth + 1, visit) : 0);
    }
    return n;
}

}  // namespace

long TERRAIN_lWalkTree(DamTile* tile, int treeIndex, const std::function<void(const DamNode&)>& visit) {
    DamTree* tree = tile->tree[treeIndex];
    const U8* data;
    const U8* end;
    if (tree->blockCount <= 0 || tree->firstBlock >= tile->blockCount ||
        !recordAt(tile, tree->firstBlock, 0, &data, &end))
        return 0;
    tree->depth = 1;
    DamNode_InitBlockNode(&tree->nodes[1], nullptr, 0, data, end);
    visit(tree->nodes[1]);
    return 1 + walk(tile, tree, 1, visit);
}

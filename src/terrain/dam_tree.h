#pragma once
// The two right-triangle trees of a tile and the node records they are read from. A walk keeps one
// node slot per depth; records are read straight out of the tile's cached blocks.

#include "runtime/types.h"

struct DamTile;
struct DamTree;

struct DamGridPoint {
    S32 x, y;
};

struct DamNode {
    DamNode* parent;
    DamTree* tree;
    S32 spacing;
    S32 zMid;
    S32 error;
    DamGridPoint p0, p1, p2;  // apex, hypotenuse ends (grid units)
    S32 z0, z1, z2;
    S32 wMid, w0, w1, w2;
    U16 normal0, normal1, normal2;
    U16 normalMid;
    S32 midX, midY;
    S32 radius;
    U8 flags;
    const U8* child0Data;  // none: no record here
    const U8* child1Data;
    const U8* dataEnd;  // end of the loaded bytes of the block this record lies in
    U16 level;
    S16 child0Block, child1Block;
    S32 child0Offset, child1Offset;
};

constexpr int DAM_NODE_SLOTS = 25;
constexpr int DAM_MAX_STAGES = 16;

struct DamTree {
    DamTile* tile;
    U16 levelCount;
    U16 rootNormals[3];
    void* data;
    S32 dataOwned;
    S32 dataSize;
    void* stageData[DAM_MAX_STAGES];
    S32 stageDataSize[DAM_MAX_STAGES];
    S32 blockCount;
    S32 firstBlock;
    DamNode nodes[DAM_NODE_SLOTS];
    S32 depth;
    U8 treeIndex;
};

// Record flag bits.
enum : U8 {
    DAM_REC_LAYOUT = 0x0f,
    DAM_REC_DELTA8 = 0x10,
    DAM_REC_ERROR8 = 0x20,
    DAM_REC_INHERIT = 0x40,
    DAM_REC_COARSE = 0x80,
};

void DamNode_DamNode(DamNode* node);
// Sets node up as child childNumber of parent (none: the root, whose vertices the tile loader set)
// and parses its record, which must lie in [record, end). A record cut short by end, a child that
// would lie past it, a link to a block the tile does not have, and a child deeper than the tree's
// level count are all absent.
void DamNode_InitBlockNode(DamNode* node, DamNode* parent, S32 childNumber, const U8* record, const U8* end);
S32 DamNode_RefineNode(DamNode* node);

void DamTree_DamTree(DamTree* tree, DamTile* tile, U8 treeIndex);
void DamTree_InitDamTree(DamTree* tree);
S32 DamTree_ReserveTreeData(DamTree* tree, S32 size, S32 exact);
S32 DamTree_ReserveStageData(DamTree* tree, S32 stage, S32 size);
void DamTree_ReleaseStage(DamTree* tree, S32 stage);
void DamTree_ReleaseDamTree(DamTree* tree);
void DamTree_Destructor(DamTree* tree);

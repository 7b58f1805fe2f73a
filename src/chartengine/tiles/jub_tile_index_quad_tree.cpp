/*
 * Supplies the nodes of the index tree by reading the block at a file offset and decoding it anew
 * on each call.
 */
#include "chartengine/tiles/jub_tile_index_quad_tree.h"

#include "chartengine/files/jub_exception.h"

namespace JubLib {

JubQuadTreeNodePtr JubTileIndexQuadTree::readNode(Int64 offset, const JubTileId& tileId, float distanceSqr) {
    const JubBlockPtr block = m_jubFileSource->GetBlock(offset, JubBlockId_ANY);
    if (!block) throw JubException("Error reading block");
    return JubQuadTreeNodePtr(new JubTileIndexNode(block, tileId, distanceSqr));
}

}  // namespace JubLib

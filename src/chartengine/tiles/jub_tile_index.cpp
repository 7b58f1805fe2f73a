/*
 * Decodes an index block into child offsets and a table of tile pointers by layer, then answers
 * lookups from these alone. A child offset of 0 or less means no child, so a node with one to
 * three children is neither a leaf nor complete.
 */
#include "chartengine/tiles/jub_tile_index.h"

#include "chartengine/files/jub_exception.h"

namespace JubLib {

// Offsets and pointers are read from one advancing buffer position, so the offsets must come
// first. A later pointer for the same layer replaces the earlier one.
void JubTileIndex::init(JubBlockPtr block) {
    if (!block) return;
    const JubQBufferPtr buffer = block->Buffer();
    if (block->blockId() == JubBlockId_TileIndex) {
        // A payload shorter than the four offsets fills what it has; the rest stay 0.
        buffer->read(reinterpret_cast<char*>(children), sizeof children);
    }
    while (!buffer->atEnd()) add(TilePointerStruct(buffer));
}

bool JubTileIndex::IsLeaf() const {
    for (Int64 child : children)
        if (child > 0) return false;
    return true;
}

bool JubTileIndex::HasAllChildren() const {
    for (Int64 child : children)
        if (child <= 0) return false;
    return true;
}

Int64 JubTileIndex::GetOffset(Int32 layer) const {
    const auto found = tiles.find(layer);
    if (found == tiles.end()) throw JubException("Layer does not exist!");
    return found->second.Offset;
}

TilePointerStruct JubTileIndex::TilePointer(Int32 layer) const {
    const auto found = tiles.find(layer);
    if (found != tiles.end()) return found->second;
    TilePointerStruct zero;
    zero.LayerId = layer;
    return zero;
}

}  // namespace JubLib

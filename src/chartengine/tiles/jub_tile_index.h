#pragma once
// A decoded tile-index block (4): the file offsets of its four child blocks, then 16-byte tile
// pointers (layer id, flags, the tile's block offset) to the end of the payload.

#include <map>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_tile_structs.h"
#include "chartengine/tiles/jub_quad_tree.h"

namespace JubLib {

class JubTileIndex {
public:
    JubTileIndex() = default;
    // Throws "Error decoding tile pointer" for a pointer cut short by the payload's end.
    explicit JubTileIndex(JubBlockPtr block) { init(block); }

    Int64 TopLeft() const { return children[0]; }
    Int64 TopRight() const { return children[1]; }
    Int64 BottomLeft() const { return children[2]; }
    Int64 BottomRight() const { return children[3]; }
    Int64 Child(Quadrant q) const { return children[q & 3]; }
    bool IsLeaf() const;
    bool HasSomeChildren() const { return !IsLeaf(); }
    bool HasAllChildren() const;
    bool ContainsLayer(Int32 layer) const { return tiles.count(layer) != 0; }
    // Throws JubException "Layer does not exist!" for a layer without pointer.
    Int64 GetOffset(Int32 layer) const;
    // A copy of the layer's pointer; a zero pointer for the layer when there is none (the index
    // does not change).
    TilePointerStruct TilePointer(Int32 layer) const;

    Int64 children[4] = {0, 0, 0, 0};
    std::map<int, TilePointerStruct> tiles;

protected:
    // Child offsets only from a tile-index block; any other block is all tile pointers.
    void init(JubBlockPtr block);
    void add(const TilePointerStruct& pointer) { tiles[pointer.LayerId] = pointer; }
};

class JubTileIndexNode : public JubTileIndex, public JubQuadTreeNodeInterface {
public:
    JubTileIndexNode(JubBlockPtr block, const JubTileId& tileId, float distanceSqr)
        : JubTileIndex(block), m_tileId(new JubTileId(tileId)), m_distanceSqr(distanceSqr) {}

    bool hasChild(Quadrant q) override { return Child(q) > 0; }
    bool isLeaf() override { return IsLeaf(); }
    Int64 getChildOffset(Quadrant q) override { return Child(q); }
    bool containsLayer(Int32 layer) override { return ContainsLayer(layer); }
    JubTileId getTileId() override { return *m_tileId; }
    TileIdPtr getTileIdPtr() override { return m_tileId; }
    Int64 getLayerOffset(Int32 layer) override { return GetOffset(layer); }
    JubTilePtr getTile() override { return m_tile; }
    void setTile(JubTilePtr tile) override { m_tile = tile; }
    float getDistanceSqr() override { return m_distanceSqr; }

private:
    TileIdPtr m_tileId;
    JubTilePtr m_tile;
    float m_distanceSqr;
};

}  // namespace JubLib

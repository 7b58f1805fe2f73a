#pragma once
// The tile index of a chart without a quad-tree block: a tree of tile-index blocks, each node one
// block read through the chart's block source (which locks itself), child and tile offsets file
// offsets. Nothing is cached.

#include "chartengine/files/jub_file_source.h"
#include "chartengine/tiles/jub_tile_index.h"

namespace JubLib {

class JubTileIndexFrameTile : public JubQuadTreeFrameTile {
public:
    JubTileIndexFrameTile(JubQuadTreeNodePtr node, const JubCommonAncestorPtr& ancestor,
                          JubTileId frameTileId, float distanceSqr, JubFileWeakPtr file, bool loadTile,
                          int layer)
        : JubQuadTreeFrameTile(file, node, ancestor, frameTileId, distanceSqr, loadTile, layer) {}

    // Always false, whatever the source node.
    bool isLeaf() override { return false; }
    // The frame tile id alone.
    QString ToString() override { return m_frameTileIdPtr->ToString(); }
};

class JubTileIndexQuadTree : public JubIndexTreeBase {
public:
    // rootOffset: the first tile-index block of the chart's tile chain (above 0).
    JubTileIndexQuadTree(JubFileSourcePtr source, Int64 rootOffset, JubFileWeakPtr file)
        : JubIndexTreeBase(file, true), m_jubFileSource(source), m_rootOffset(rootOffset) {}

    void setRootOffset(Int64 rootOffset) { m_rootOffset = rootOffset; }

protected:
    // Reads the block at offset whatever its id; throws the source's errors, and "Error reading
    // block" when there is no block there.
    JubQuadTreeNodePtr readNode(Int64 offset, const JubTileId& tileId, float distanceSqr) override;
    Int64 rootOffset() const override { return m_rootOffset; }
    JubFrameTilePtr makeFrameTile(const JubQuadTreeNodePtr& node, const JubCommonAncestorPtr& ancestor,
                                  const JubTileId& frameTileId, float distanceSqr, bool loadTile,
                                  int layer) override {
        return JubFrameTilePtr(
            new JubTileIndexFrameTile(node, ancestor, frameTileId, distanceSqr, m_file, loadTile, layer));
    }

private:
    JubFileSourcePtr m_jubFileSource;
    Int64 m_rootOffset;
};

}  // namespace JubLib

#pragma once
// A tile-index block of a chart with the tile it indexes and its squared distance from a view.

#include "chartengine/files/jub_file_source.h"
#include "chartengine/tiles/jub_tile_index.h"

namespace JubLib {

class JubFileSourceFile::TileIdIndex : public JubTileIndex {
public:
    TileIdIndex(JubBlockPtr block, JubTileId tileId, double distanceSqr)
        : JubTileIndex(block), m_tileId(tileId), m_distanceSqr(distanceSqr) {}
    JubTileId GetTileId() const { return m_tileId; }
    double distanceSqr() const { return m_distanceSqr; }

private:
    JubTileId m_tileId;
    double m_distanceSqr;
};

}  // namespace JubLib

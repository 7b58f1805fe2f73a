#pragma once
// Stand-in until the chart file object is built: the key of a layer's frame tiles and the weak
// reference through which tiles name their chart file.

#include <QtCore/QSharedPointer>
#include <QtCore/QWeakPointer>

#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class JubFile;
typedef QWeakPointer<JubFile> JubFileWeakPtr;

// A frame tile id within one layer: ordered by tile id (wrapped column), then by layer.
class JubLayerTileId {
public:
    JubLayerTileId() : m_layer(0) {}
    JubLayerTileId(TileIdPtr tileId, int layer) : m_tileId(tileId), m_layer(layer) {}
    TileIdPtr tileId() const { return m_tileId; }
    int layer() const { return m_layer; }

    // A key without an id sorts first.
    bool operator<(const JubLayerTileId& other) const {
        if (m_tileId.isNull() || other.m_tileId.isNull()) {
            if (m_tileId.isNull() != other.m_tileId.isNull()) return m_tileId.isNull();
        } else {
            if (*m_tileId < *other.m_tileId) return true;
            if (*other.m_tileId < *m_tileId) return false;
        }
        return m_layer < other.m_layer;
    }

    TileIdPtr m_tileId;
    int m_layer;
};

}  // namespace JubLib

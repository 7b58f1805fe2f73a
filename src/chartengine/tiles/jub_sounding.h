#pragma once
// A spot sounding of a vector tile: its place in the tile and its depth, read from its stored
// record in the tile's vertex encoding. Its digits are drawn from the sounding textures
// (jub_sounding_texture.h).

#include <QtCore/QBuffer>
#include <QtCore/QPointF>

#include "chartengine/features/jub_depth.h"
#include "chartengine/files/jub_tile_structs.h"
#include "chartengine/files/jub_types.h"

namespace JubLib {

class JubSounding {
public:
    JubSounding() = default;
    JubSounding(QPointF position, JubDepth depth) : m_position(position), m_depth(depth) {}
    // Reads one record at the buffer's position; throws JubException "Error reading Sounding"
    // for a missing or closed buffer, the record's text for a short one, and
    // JubNotImplementedException "Unsupported vertex encoding" for an encoding without soundings.
    JubSounding(const JubQBufferPtr& buffer, const VectorTileHeaderStruct& tileHeader, qreal tileVertexRange);

    bool Read(const JubQBufferPtr& buffer, const VectorTileHeaderStruct& tileHeader, qreal tileVertexRange);
    // The stored record's size under a vertex encoding; 0 for encodings without soundings.
    static Int64 RecordSize(byte vertexEncoding);

    QPointF position() const { return m_position; }
    JubDepth depth() const { return m_depth; }

private:
    QPointF m_position;
    JubDepth m_depth;
};

}  // namespace JubLib

/*
 * Reads one sounding, a position and a depth, from a vertex tile's buffer. The tile header's
 * vertex encoding selects the record type and the factor that brings stored coordinates to the
 * range 0 to 1, which readRecord then stretches to the tile's vertex range. RecordSize gives the
 * size for the same encodings, so its cases and those of Read must change together.
 */
#include "chartengine/tiles/jub_sounding.h"

namespace JubLib {

namespace {

// Positions are absolute under every encoding; X × scale × range in single precision.
template <typename Record>
void readRecord(const JubQBufferPtr& buffer, double scale, qreal range, QPointF& position, JubDepth& depth) {
    const Record r(buffer);
    // With 8-bit coordinates and a range of 4096, a stored 51 becomes 51 / 255 * 4096, about
    // 819.2. A float holds 24 significant bits, so neighbouring large 32-bit coordinates can fall
    // on the same position.
    position = QPointF((float)r.Vertex.X * (float)scale * (float)range,
                       (float)r.Vertex.Y * (float)scale * (float)range);
    depth = JubDepth((int)r.Depth.Value);
}

}  // namespace

JubSounding::JubSounding(const JubQBufferPtr& buffer, const VectorTileHeaderStruct& tileHeader,
                         qreal tileVertexRange) {
    // Reached for a null or closed buffer; an unknown encoding leaves Read with its own exception
    // instead.
    if (!Read(buffer, tileHeader, tileVertexRange)) throw JubException("Error reading Sounding");
}

Int64 JubSounding::RecordSize(byte vertexEncoding) {
    switch (vertexEncoding) {
        case JubVertexEncoding_U8:
        case JubVertexEncoding_Delta8:
            return sizeof(Sounding8);
        case JubVertexEncoding_U16:
        case JubVertexEncoding_Delta16:
            return sizeof(Sounding16);
        case JubVertexEncoding_U32:
        case JubVertexEncoding_Delta32:
            return sizeof(Sounding32);
        default:
            // An unknown encoding gives 0 here where Read throws, so test the result before
            // dividing by it.
            return 0;
    }
}

bool JubSounding::Read(const JubQBufferPtr& buffer, const VectorTileHeaderStruct& tileHeader,
                       qreal tileVertexRange) {
    if (!buffer || !buffer->isOpen()) return false;
    switch (tileHeader.m_vertexEncoding) {
        case JubVertexEncoding_U8:
        // Delta encodings share the plain record of their width, and nothing is added up from one
        // sounding to the next.
        case JubVertexEncoding_Delta8:
            readRecord<Sounding8>(buffer, 1.0 / 255, tileVertexRange, m_position, m_depth);
            return true;
        case JubVertexEncoding_U16:
        case JubVertexEncoding_Delta16:
            readRecord<Sounding16>(buffer, 1.0 / 65535, tileVertexRange, m_position, m_depth);
            return true;
        case JubVertexEncoding_U32:
        case JubVertexEncoding_Delta32:
            readRecord<Sounding32>(buffer, 1.0 / 4294967295.0, tileVertexRange, m_position, m_depth);
            return true;
        default:
            throw JubNotImplementedException("Unsupported vertex encoding");
    }
}

}  // namespace JubLib

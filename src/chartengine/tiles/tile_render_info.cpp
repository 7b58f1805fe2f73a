/*
 * Puts the tile info into words, either as a returned string or as a debug line, with a separate
 * wording when there is no frame tile.
 */
#include "chartengine/tiles/tile_render_info.h"

#include <QtCore/QDebug>

namespace JubLib {

QString TileRenderInfo::ToString() const {
    if (!m_frameTile) return QString("No Frame Tile. Layer: %1 | Offset: %2").arg(m_layer).arg(m_blockOffset);
    // The first call fills %1 and %2 together; each later call fills the lowest number left, so
    // layer must come before offset.
    return QString("Frame Tile source id: %1 | Frame tile id: %2 | Layer: %3 | Offset: %4 |")
        .arg(m_frameTile->getSourceTileIdPtr()->ToString(), m_frameTile->getFrameTileIdPtr()->ToString())
        .arg(m_layer)
        .arg(m_blockOffset);
}

void TileRenderInfo::DebugDisplay() const {
    // Must come first, since the line below dereferences the frame tile.
    if (!m_frameTile) {
        qDebug() << "No Frame Tile. layer: " << m_layer << " offset: " << m_blockOffset;
        return;
    }
    qDebug() << "Frame Tile source id: " << m_frameTile->getSourceTileIdPtr()->ToString() << "Frame tile id"
             << m_frameTile->getFrameTileIdPtr()->ToString() << "layer: " << m_layer
             << " offset: " << m_blockOffset;
}

}  // namespace JubLib

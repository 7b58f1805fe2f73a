#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

JubTilePtr JubVectorTile::Create(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file,
                                 bool isLeaf, unsigned int) {
    QSharedPointer<JubVectorTile> tile(new JubVectorTile);
    tile->m_tileId = tileId;
    tile->m_layer = layer;
    tile->m_block = block;
    tile->m_file = file;
    tile->m_isLeaf = isLeaf;
    return tile;
}

}  // namespace JubLib

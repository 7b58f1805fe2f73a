/*
 * Chooses the tile class from the block's id and leaves decoding to that class's own Create. A
 * null block is refused first, because isRaster answers false for it and it would otherwise go to
 * the vector reader.
 */
#include "chartengine/tiles/jub_tile_factory.h"

#include "chartengine/files/jub_exception.h"
#include "chartengine/tiles/jub_raster_tile.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

JubTilePtr JubTileFactory::Create(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr jubFile,
                                  JubRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf,
                                  JubTileOptions loadOptions) {
    if (!block) throw JubException("Block is missing");
    if (isRaster(block))
        return JubRasterTile::Create(tileId, layer, block, jubFile, renderAssets, loadTimeNSec, isLeaf);
    return JubVectorTile::Create(tileId, layer, block, jubFile, renderAssets, loadTimeNSec, isLeaf,
                                 loadOptions);
}

}  // namespace JubLib

#pragma once
// Turns a tile block read from a chart file into a loaded tile: raster blocks (bit 0x100 of the
// id) become raster tiles, every other block goes to the vector tile reader, whose own checks
// decide.

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_file_structs.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_tile_id.h"
#include "chartengine/tiles/jub_tile_interface.h"

namespace JubLib {

class JubTileFactory {
public:
    // Decoding exceptions pass. The load options reach vector tiles only.
    static JubTilePtr Create(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr jubFile,
                             JubRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf,
                             JubTileOptions loadOptions);
    static bool isRaster(const JubBlockPtr& block) { return block && isRaster(block->blockId()); }
    static bool isRaster(JubBlockId id) { return (unsigned)id & 0x100u; }
};

}  // namespace JubLib

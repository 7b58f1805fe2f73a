// The sample charts of tile indexes and raster tiles:
//   chart_gen tiles DIR   quadtree.jub and tileindex.jub: the same tree of six tile blocks in a
//                         quad-tree block and in tile-index blocks (layers missing below nodes,
//                         gaps, a repeated key, a raw offset); basemap.jub: the quad tree as the
//                         internal base map; raster.jub: PNG and JPEG raster tiles made by
//                         ImageMagick
//   chart_gen image DIR   also writes the two index charts and the raster chart as images

#include "chart_gen_tiles.h"

#include "fixtures/chart_tile_samples.h"

using namespace tessix_test;

int chartGenTiles(const std::string& what, const std::string& dir, const ChartGenWrite& chart,
                  const ChartGenWrite& image) {
    if (what == "tiles")
        return chart(sampleTileTree(TileIndexKind::QuadTree), dir + "/quadtree.jub") &&
                       chart(sampleTileTree(TileIndexKind::TileIndex), dir + "/tileindex.jub") &&
                       chart(sampleTileTree(TileIndexKind::QuadTree, 0), dir + "/basemap.jub") &&
                       chart(sampleRasterTiles(), dir + "/raster.jub")
                   ? 0
                   : 1;
    if (what == "image")
        return image(sampleTileTree(TileIndexKind::QuadTree), dir + "/quadtree.img") &&
                       image(sampleTileTree(TileIndexKind::TileIndex), dir + "/tileindex.img") &&
                       image(sampleRasterTiles(32), dir + "/raster.img")
                   ? 0
                   : 1;
    return -1;
}

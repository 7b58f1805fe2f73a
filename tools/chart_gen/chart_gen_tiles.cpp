// The sample charts of tile indexes, raster tiles and vector tile blocks:
//   chart_gen tiles DIR   quadtree.jub and tileindex.jub: the same tree of six tile blocks in a
//                         quad-tree block and in tile-index blocks (layers missing below nodes,
//                         gaps, a repeated key, a raw offset); basemap.jub: the quad tree as the
//                         internal base map; raster.jub: PNG and JPEG raster tiles made by
//                         ImageMagick; vectortiles.jub: vector tiles of every vertex encoding
//                         over nine features, one of them also as an ENC tile; depths.jub: a
//                         colour table and a root tile of depth areas, land and depth contours
//   chart_gen image DIR   also writes the two index charts and the raster chart as images
//   chart_gen seeds DIR   the seeds of chart_quadtree, chart_tileindex, chart_raster and
//                         chart_vector_tile: the sample blocks and charts with the trailing or
//                         leading bytes each target reads as its query

#include "chart_gen_tiles.h"

#include <stdio.h>

#include <filesystem>
#include <vector>

#include "fixtures/chart_records.h"
#include "fixtures/chart_tile_samples.h"

using namespace tessix_test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool writeSeed(const std::string& path, const Bytes& data) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    return fclose(f) == 0 && ok;
}

// A quad-tree node as stored: four child offsets, the key count and the keys, little-endian.
Bytes node(std::initializer_list<uint32_t> children, uint64_t key) {
    Bytes out;
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    for (uint32_t c : children) put(c, 4);
    put(1, 4);
    put(key, 8);
    return out;
}

// Rectangles (left, top, right, bottom in tile units) of ENC features 1 to 3 of the vector tile
// target (a depth area 0 m deep, land, a depth area of unknown depth), U16 vertices.
Bytes depthEdgeTile() {
    VectorTile t;
    Bytes vertices;
    int vertex = 0;
    const struct {
        int feature;
        double l, t, r, b;
    } areas[] = {
        {1, 16, 16, 128, 240}, {2, 128, 16, 240, 120}, {3, 128, 120, 240, 240}, {1, 16, 240, 240, 250}};
    auto unit = [](double v) { return (uint16_t)(v / 256.0 * 65535.0 + 0.5); };
    for (const auto& a : areas) {
        const double xs[5] = {a.l, a.r, a.r, a.l, a.l}, ys[5] = {a.t, a.t, a.b, a.b, a.t};
        for (int k = 0; k < 5; k++) {
            for (uint16_t v : {unit(xs[k]), unit(ys[k])}) {
                vertices.push_back((uint8_t)v);
                vertices.push_back((uint8_t)(v >> 8));
            }
        }
        t.chains.push_back(chainPointer(5, vertex));
        vertex += 5;
        t.rings.push_back(ringRecord(1, (int32_t)t.chains.size() - 1));
        t.objects.push_back(vectorObject(a.feature, (int32_t)t.rings.size() - 1, 1, 0, 3));
    }
    t.vertices = vertices;
    return vectorTilePayload(t);
}

bool writeTileSeeds(const std::string& dir) {
    for (const char* target : {"chart_quadtree", "chart_tileindex", "chart_raster", "chart_vector_tile"}) {
        std::error_code ec;
        std::filesystem::create_directories(dir + "/" + target, ec);
        if (ec) return false;
    }
    // Layer, level and a view-sized area around the middle of the world.
    const Bytes level3 = {0, 3, 0x80, 0x40, 0x80, 0x40, 1, 1}, layer1 = {1, 2, 0x80, 0x40, 0x80, 0x40, 1, 1};
    bool ok = true;
    for (const auto kind : {TileIndexKind::QuadTree, TileIndexKind::TileIndex}) {
        const std::string name = kind == TileIndexKind::QuadTree ? "quadtree" : "tileindex";
        const Bytes image = sampleTileTree(kind).image();
        ok = ok && writeSeed(dir + "/chart_tileindex/" + name + "_0", join(image, level3)) &&
             writeSeed(dir + "/chart_tileindex/" + name + "_1", join(image, layer1));
    }
    ChartWriter tree = sampleTileTree(TileIndexKind::QuadTree);
    for (int i = 0; i < tree.blockCount(); i++) {
        if (tree.block(i).id != 6) continue;
        const Bytes& payload = tree.block(i).data;
        ok = ok &&
             writeSeed(dir + "/chart_quadtree/sample_l3", join(payload, join(level3, {0, 2, 3, 0x0c}))) &&
             writeSeed(dir + "/chart_quadtree/sample_l33",
                       join(payload, {0, 0x21, 0x10, 0x50, 0x80, 0x40, 3, 3, 5, 0, 7, 0xa0}));
    }
    // A child of the root whose children are all itself, queried at level 35.
    ok = ok &&
         writeSeed(dir + "/chart_quadtree/loop", join(join(node({28, 0, 0, 0}, 7), node({28, 28, 28, 28}, 9)),
                                                      {0, 0x23, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0xf0}));
    // Block kind and flags, sub-tile depth and target, then the picture; the cut ones end
    // half way.
    const Bytes png = rasterPicture(32, "png"), jpg = rasterPicture(32, "jpg");
    ok = ok && !png.empty() && !jpg.empty() &&
         writeSeed(dir + "/chart_raster/png", join({0, 3, 1, 2}, png)) &&
         writeSeed(dir + "/chart_raster/jpg", join({1, 3, 1, 2}, jpg)) &&
         writeSeed(dir + "/chart_raster/png_cut",
                   join({2, 0, 0, 0}, Bytes(png.begin(), png.begin() + png.size() / 2))) &&
         writeSeed(dir + "/chart_raster/jpg_cut",
                   join({3, 0, 0, 0}, Bytes(jpg.begin(), jpg.begin() + jpg.size() / 2)));
    // Vector tiles behind their control byte: plain; ENC and opaque; and loaded for a view that
    // shows spot soundings, with render items and filtered objects.
    for (const auto& [name, payload] : sampleVectorTilePayloads())
        for (const auto& [suffix, control] :
             {std::pair<const char*, uint8_t>{"", 0}, {"_enc", 3}, {"_view", 0xDC}})
            ok = ok && writeSeed(dir + "/chart_vector_tile/" + name + suffix, join({control}, payload));
    // An ENC tile of the target's depth and land areas side by side: edges the safety contour may
    // run along, whole and in part.
    ok = ok && writeSeed(dir + "/chart_vector_tile/depth_edges", join({0xC1}, depthEdgeTile())) &&
         writeSeed(dir + "/chart_vector_tile/depth_edges_shallow", join({0xC1}, join(depthEdgeTile(), {0})));
    return ok;
}

}  // namespace

int chartGenTiles(const std::string& what, const std::string& dir, const ChartGenWrite& chart,
                  const ChartGenWrite& image) {
    if (what == "tiles")
        return chart(sampleTileTree(TileIndexKind::QuadTree), dir + "/quadtree.jub") &&
                       chart(sampleTileTree(TileIndexKind::TileIndex), dir + "/tileindex.jub") &&
                       chart(sampleTileTree(TileIndexKind::QuadTree, 0), dir + "/basemap.jub") &&
                       chart(sampleRasterTiles(), dir + "/raster.jub") &&
                       chart(sampleVectorTileChart(), dir + "/vectortiles.jub") &&
                       chart(sampleDepthChart(), dir + "/depths.jub")
                   ? 0
                   : 1;
    if (what == "image")
        return image(sampleTileTree(TileIndexKind::QuadTree), dir + "/quadtree.img") &&
                       image(sampleTileTree(TileIndexKind::TileIndex), dir + "/tileindex.img") &&
                       image(sampleRasterTiles(32), dir + "/raster.img")
                   ? 0
                   : 1;
    if (what == "seeds") return writeTileSeeds(dir) ? 0 : 1;
    return -1;
}

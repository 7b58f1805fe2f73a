// The quad-tree tile index and raster tiles:
// - FrameTiles: GetFrameTiles of an 800 × 480 view at level 14 on a quad tree of about 200,000
//   nodes read through the chart's file (us_per_call), warm and cold (the chart's pages dropped
//   from the page cache and the CPU caches flushed before each call), against pread of the headers
//   of the same nodes (vs_pread: their time over ours).
// - RasterPreRender: a raster tile made from a 256 × 256 PNG block and decoded by PreRender,
//   against QImage::loadFromData of the same bytes (vs_load_from_data: its time over ours).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QtGui/QImage>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_raster_tile.h"
#include "chartengine/tiles/jub_view.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_tile_samples.h"
#include "frame_timing.h"

using namespace JubLib;
using tessix_bench::againstReference;

namespace {

constexpr int kLevel = 14, kX = 8800, kY = 5500, kSpan = 190;

struct Charts {
    std::string dir;
    int fd = -1;
    Int64 payload = 0;  // file position of the quad tree's payload
    size_t nodes = 0;
    JubFileSourceFilePtr treeSource, rasterSource;
    QSharedPointer<JubFile> treeFile, rasterFile;
    JubBlockPtr png;
    QByteArray pngBytes;

    Charts() {
        std::string templ = (std::filesystem::temp_directory_path() / "tileindex-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        tessix_test::ChartWriter tree = tessix_test::sampleDenseQuadTree(kLevel, kX, kY, kSpan);
        const std::string treePath = dir + "/tree.jub";
        if (!tree.write(treePath)) abort();
        fd = open(treePath.c_str(), O_RDONLY);
        fdatasync(fd);
        treeSource = JubFileSourceFile::Create(QString::fromStdString(treePath));
        treeFile = JubFile::Create(treeSource);
        JubFileHeaderStruct header;
        treeSource->GetFileHeader(&header, sizeof header);
        payload = header.TileOffset + 16;
        nodes = tree.block(1).data.size() / 28;  // one key per node

        tessix_test::ChartWriter raster = tessix_test::sampleRasterTiles(256);
        const std::string rasterPath = dir + "/raster.jub";
        if (!raster.write(rasterPath)) abort();
        rasterSource = JubFileSourceFile::Create(QString::fromStdString(rasterPath));
        rasterFile = JubFile::Create(rasterSource);
        png = rasterSource->GetBlock(raster.offsetOf(0), JubBlockId_ANY);
        pngBytes = png->data();
    }
    ~Charts() {
        close(fd);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Charts& charts() {
    static Charts* s = new Charts;
    static const bool once = (atexit([] { delete s; }), true);
    (void)once;
    return *s;
}

QSharedPointer<JubView> levelFourteenView() {
    double lat = 0, lon = 0;
    WebMercator::RootToLatLon((kX + 0.5) / (1 << kLevel), (kY + 0.5) / (1 << kLevel), lat, lon);
    QSharedPointer<JubView> view(new JubView(800, 480, 9.55, 0, JubLocation(lat, lon), 192));
    view->SetLevel(kLevel);
    return view;
}

// The payload offsets of the nodes on the paths from the root to the frame tiles' sources, read
// from the stored headers as the walk reads them.
std::vector<Int64> nodesRead(const std::vector<JubFrameTilePtr>& tiles) {
    Charts& c = charts();
    std::set<Int64> offsets;
    for (const JubFrameTilePtr& t : tiles) {
        const JubTileId source = t->getSourceTileId();
        Int64 at = 0;
        offsets.insert(at);
        for (int l = 0; l < source.GetLevel(); ++l) {
            const int s = source.GetLevel() - l - 1;
            const int q = 2 * ((source.GetY() >> s) & 1) + ((source.GetX(true) >> s) & 1);
            Int32 children[4];
            if (pread(c.fd, children, sizeof children, c.payload + at) != sizeof children) abort();
            at = children[q];
            offsets.insert(at);
        }
    }
    return std::vector<Int64>(offsets.begin(), offsets.end());
}

void BM_FrameTiles(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Charts& c = charts();
    const QSharedPointer<JubView> view = levelFourteenView();
    const JubQuadTreePtr tree = c.treeFile->GetQuadTree();
    size_t found = tree->GetFrameTiles(view, 0).size();
    const std::vector<Int64> offsets = nodesRead(tree->GetFrameTiles(view, 0));
    std::vector<U8> junk(cold ? tessix_bench::kFlushBytes : 0, 1);
    const double seconds = againstReference(
        state, "vs_pread",
        [&](int) {
            if (!cold) return;
            posix_fadvise(c.fd, 0, 0, POSIX_FADV_DONTNEED);
            tessix_bench::flushCaches(junk);
        },
        [&](int) {
            const auto tiles = tree->GetFrameTiles(view, 0);
            found = tiles.size();
            benchmark::DoNotOptimize(tiles.data());
        },
        [&](int) {
            char header[20];
            for (Int64 at : offsets)
                benchmark::DoNotOptimize(pread(c.fd, header, sizeof header, c.payload + at));
        });
    state.counters["us_per_call"] = seconds * 1e6 / state.iterations();
    state.counters["frame_tiles"] = found;
    state.counters["nodes_read"] = offsets.size();
    state.counters["tree_nodes"] = c.nodes;
}
BENCHMARK(BM_FrameTiles)->Arg(0)->Arg(1)->ArgName("cold")->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RasterPreRender(benchmark::State& state) {
    Charts& c = charts();
    if (c.pngBytes.isEmpty()) {
        state.SkipWithError("ImageMagick missing: no picture");
        return;
    }
    const double seconds = againstReference(
        state, "vs_load_from_data", [](int) {},
        [&](int) {
            const JubTilePtr tile = JubRasterTile::Create(
                JubTileId::Root(), 0, c.png, c.rasterFile.toWeakRef(), JubRenderAssetsPtr(), 0, true);
            tile->PreRender(JubTileId::Root(), 1);
            benchmark::DoNotOptimize(tile.data());
        },
        [&](int) {
            QImage image;
            image.loadFromData(c.pngBytes);
            benchmark::DoNotOptimize(image.constBits());
        });
    state.counters["us_per_tile"] = seconds * 1e6 / state.iterations();
}
BENCHMARK(BM_RasterPreRender)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

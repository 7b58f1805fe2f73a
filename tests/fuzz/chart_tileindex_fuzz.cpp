// A chart's tile index found on its tile chain (a quad-tree block, else a tree of tile-index
// blocks) and queried: the input is the chart's logical address space, its last 8 bytes choose
// the layer, the level and a view-sized area.

#include <stdint.h>
#include <string.h>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "fixtures/tile_filter.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {
std::vector<std::string> s_files;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 80) return 0;
    uint8_t p[8];
    memcpy(p, data + size - 8, 8);
    const std::string chart = chart_fuzz::folder() + "/tiles.jub";
    std::vector<uint8_t> image(data, data + size);
    if (!chart_fuzz::writeChartImage(image, chart, s_files)) return 0;
    JubFileSourceFilePtr source;
    try {
        source = JubFileSourceFile::Create(QString::fromStdString(chart));
    } catch (const JubException&) {
        return 0;
    }
    const int layer = p[0] & 3;
    const int level = p[1] % 36;
    const JubTileFilterPtr filter = tessix_test::viewSizedArea(p + 2, level);
    try {
        const QSharedPointer<JubFile> file = JubFile::Create(source);
        const JubQuadTreePtr tree = file->GetQuadTree();
        if (!tree) return 0;
        for (const auto& t : file->GetFrameTiles(filter, layer)) {
            t->getOffset();
            t->isLeaf();
        }
        JubTileId root = JubTileId::Root();
        tree->GetNodes(filter, layer, root);
        JubTileId t(p[2] | (p[3] & 3) << 8, p[4] | (p[5] & 3) << 8, 10);
        tree->getNode(t);
        tree->getNode(t, layer);
        tree->getNodesToLeaf(JubTilePointF{(p[2] | p[3] << 8) / 65535.0, (p[4] | p[5] << 8) / 65535.0},
                             layer);
    } catch (const JubException&) {
    }
    return 0;
}

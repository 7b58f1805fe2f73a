#pragma once
// What the tile tests share: an area filter in root coordinates, a chart written to a temporary
// folder and opened, and a vector tile of numbered objects.

#include <tuple>
#include <vector>

#include "chart_test_util.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_records.h"
#include "fixtures/chart_tiles.h"
#include "fixtures/tile_filter.h"

namespace chart_test {

using tessix_test::AreaFilter;

inline JubLib::JubTileFilterPtr area(double left, double top, double right, double bottom, int level,
                                     QPointF centre = QPointF(0.5, 0.5)) {
    return JubLib::JubTileFilterPtr(new AreaFilter(left, top, right, bottom, level, centre));
}
inline JubLib::JubTileFilterPtr world(int level) {
    return area(0, 0, 1, 1, level);
}

// A chart written and opened; the file stays open while the object lives.
struct OpenChart {
    tessix_test::TempDir dir;
    JubLib::JubFileSourceFilePtr source;
    QSharedPointer<JubLib::JubFile> file;

    // A chart without a text dictionary gets one: a chart file object needs it.
    void open(tessix_test::ChartWriter& w, const std::string& name = "c.jub") {
        if (!w.hasChain(tessix_test::ChainField::Dictionary)) tessix_test::addChartDictionary(w);
        ASSERT_TRUE(w.write(dir.file(name)));
        source = JubLib::JubFileSourceFile::Create(qpath(dir.file(name)));
        file = JubLib::JubFile::Create(source);
    }
    JubLib::JubQuadTreePtr tree() { return file->GetQuadTree(); }
};

// A vector tile (3, 5, 4) of the open chart with one object per entry {feature, geometry type,
// render hints}: object i names the vertex (i, i) (U8) and the chain and ring i over it, so that
// a copy or a geometry tells which object it is.
inline QSharedPointer<JubLib::JubVectorTile> indexedTile(
    const OpenChart& chart, const std::vector<std::tuple<int, uint8_t, uint8_t>>& objects,
    JubLib::JubRenderAssetsPtr assets = {}) {
    tessix_test::VectorTile t;
    t.vertexEncoding = JubLib::JubVertexEncoding_U8;
    for (size_t i = 0; i < objects.size(); i++) {
        const auto [featureId, type, hints] = objects[i];
        t.vertices.push_back((uint8_t)i);
        t.vertices.push_back((uint8_t)i);
        t.chains.push_back(tessix_test::chainPointer(1, (int32_t)i));
        t.rings.push_back(tessix_test::ringRecord(1, (int32_t)i));
        t.objects.push_back(tessix_test::vectorObject(featureId, (int32_t)i, 1, hints, type));
    }
    const std::vector<uint8_t> payload = tessix_test::vectorTilePayload(t);
    const JubLib::JubBlockPtr block(
        new JubLib::JubBlock(qbytes(payload), JubLib::JubBlockId_VectorTile, JubLib::JubBlockFlags_None, 0));
    return JubLib::JubVectorTile::Create(JubLib::JubTileId(3, 5, 4), 0, block, chart.file.toWeakRef(), assets,
                                         0, true, JubLib::JubTileOptions_None);
}

}  // namespace chart_test

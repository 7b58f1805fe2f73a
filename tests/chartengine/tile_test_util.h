#pragma once
// What the tile index and raster tile tests share: an area filter in root coordinates and a chart
// written to a temporary folder and opened.

#include "chart_test_util.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "fixtures/chart_layers.h"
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

}  // namespace chart_test

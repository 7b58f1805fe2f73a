#pragma once
// What the contour tests share: a chart set of one generated contour chart with render assets
// whose view shows contours, and conversions between tile units and positions.

#include <cmath>

#include "chart_test_util.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_contours.h"
#include "fixtures/test_paths.h"
#include "render_test_util.h"

namespace chart_test {

struct ContourSet {
    tessix_test::TempDir dir;
    JubLib::JubFileWithBackgroundPtr set = JubLib::JubFileWithBackground::Create();
    JubLib::JubFilePtr file;
    JubLib::JubRenderAssetsPtr assets;
    QSharedPointer<JubLib::JubViewOptions> view{new JubLib::JubViewOptions()};

    explicit ContourSet(const tessix_test::ContourChartSpec& spec) {
        guiApp();
        EXPECT_TRUE(tessix_test::contourChart(spec).write(dir.file("contours.jub")));
        file = JubLib::JubFile::Create(JubLib::JubFileSourceFile::Create(qpath(dir.file("contours.jub"))));
        set->AddFile(file);
        QImage dpi(1, 1, QImage::Format_RGB32);
        assets.reset(new JubLib::JubRenderAssets(file->GetPresentation(), set->settings(), dpi));
        assets->SetViewOptions(view);
    }
    QSharedPointer<JubLib::JubContext> context(int level) const {
        return QSharedPointer<JubLib::JubContext>(
            new JubLib::JubContext(file->GetPresentation(), view, set->settings(), level));
    }
    // The vector tile of a spec tile, read from its own payload.
    QSharedPointer<JubLib::JubVectorTile> tile(const tessix_test::ContourTile& t) const {
        const std::vector<uint8_t> payload = tessix_test::contourTilePayload(t);
        const JubLib::JubBlockPtr block(new JubLib::JubBlock(
            qbytes(payload), t.enc ? JubLib::JubBlockId_EncTile : JubLib::JubBlockId_VectorTile,
            JubLib::JubBlockFlags_None, 0));
        return JubLib::JubVectorTile::Create(JubLib::JubTileId(t.x, t.y, t.level), 0, block, file.toWeakRef(),
                                             assets, 0, true, JubLib::JubTileOptions_None);
    }
};

// Root coordinates of a point in tile units, in double.
inline QPointF rootOfLocal(int x, int y, int level, double px, double py) {
    const double n = std::ldexp(1.0, level);
    return QPointF((x + px / 256.0) / n, (y + py / 256.0) / n);
}
inline JubLib::JubLocation locationOfRoot(QPointF root) {
    double lat = 0, lon = 0;
    JubLib::WebMercator::RootToLatLon(root.x(), root.y(), lat, lon);
    return JubLib::JubLocation(lat, lon);
}
inline JubLib::JubLocation locationOfLocal(int x, int y, int level, double px, double py) {
    return locationOfRoot(rootOfLocal(x, y, level, px, py));
}
// Mercator metres of a tile point as the engine computes it (single-precision root).
inline JubLib::JubMMPointF mmOfLocal(int x, int y, int level, double px, double py) {
    const float n = (float)(1u << level);
    const float rx = ((float)x + (float)px * 0.00390625f) / n, ry = ((float)y + (float)py * 0.00390625f) / n;
    JubLib::JubMMPointF p;
    JubLib::WebMercator::RootToMM(rx, ry, p.x, p.y);
    return p;
}

}  // namespace chart_test

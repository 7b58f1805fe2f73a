// Render items and drawing of a vector tile of 2,000 objects (1,000 lines of one 10-vertex chain
// over about 20 units, labelled with their depth; 1,000 points of 10 vertices whose features name
// point definitions -1 to 5: icons, an SVG symbol, an unlabelled text, none), warm and with the
// caches flushed:
// - VectorTileRenderItems: createRenderItems(true) under default view options (ms_per_tile, target
//   1 ms), against copying the objects and appending as many empty items (vs_plain: its time over
//   ours).
// - VectorTileRender: Render of the tile into a 256 x 256 RGB16 image, its lines drawn as polylines
//   through the geometry hook (ms_per_tile, target 8 ms), against QPainter filling the image and
//   drawing the same polylines directly (vs_qpainter).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <filesystem>
#include <vector>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_records.h"
#include "frame_timing.h"

using namespace JubLib;
using tessix_bench::againstReference;

namespace {

constexpr int kObjects = 2000, kVertices = 20000;

std::vector<uint8_t> itemTile() {
    tessix_test::VectorTile t;
    t.vertexEncoding = JubVertexEncoding_U16;
    tessix_test::Bytes v;
    // Lines wind over about 20 units from their start, as contours do; points lie anywhere.
    const auto unit = [](double u) { return (uint16_t)(u * 65535 / 256); };
    for (int i = 0; i < kVertices / 2; i++) {
        const int line = i / 10, k = i % 10;
        v.u16(unit((line * 37) % 230 + 8 + 2 * k)).u16(unit((line * 91) % 230 + 8 + 3 * (k % 2)));
    }
    for (int i = kVertices / 2; i < kVertices; i++) v.u16((uint16_t)(i * 7919)).u16((uint16_t)(i * 104729));
    t.vertices = v.data();
    for (int i = 0; i < kObjects / 2; i++) {
        t.chains.push_back(tessix_test::chainPointer(10, i * 10));
        t.objects.push_back(tessix_test::vectorObject(i, i, 1, 0, JubGeometryType_Line));
    }
    for (int i = kObjects / 2; i < kObjects; i++)
        t.objects.push_back(tessix_test::vectorObject(i, i * 10, 10, 0, JubGeometryType_Point));
    return tessix_test::vectorTilePayload(t);
}

struct Chart {
    std::string dir;
    JubFilePtr file;
    JubRenderAssetsPtr assets{new JubRenderAssets};
    QSharedPointer<JubVectorTile> tile;

    Chart() {
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "tessix_bench";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        std::string templ = (std::filesystem::temp_directory_path() / "vitems-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        // Points take the linked icon, lines the labelled line definition.
        tessix_test::ChartWriter w = tessix_test::sampleManyFeatures(kObjects, 1, 0);
        w.setChain(tessix_test::ChainField::Presentation, w.chain(tessix_test::itemPresentationBlocks()));
        if (!w.write(dir + "/items.jub")) abort();
        file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(dir + "/items.jub")));
        assets->m_viewOptions.reset(new JubViewOptions);
        assets->m_settings = file->GetFileSource()->GetJubSettings();
        assets->m_presentation = file->GetPresentation();
        const std::vector<uint8_t> payload = itemTile();
        const JubBlockPtr block(
            new JubBlock(QByteArray(reinterpret_cast<const char*>(payload.data()), (qsizetype)payload.size()),
                         JubBlockId_VectorTile, JubBlockFlags_None, 0));
        tile = JubVectorTile::Create(JubTileId(1, 1, 2), 0, block, file.toWeakRef(), assets, 0, true,
                                     JubTileOptions_RenderItems);
    }
    ~Chart() {
        tile.reset();
        file.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Chart& chart() {
    static Chart* c = new Chart;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

struct Cold {
    std::vector<U8> junk;
    explicit Cold(bool cold) : junk(cold ? tessix_bench::kFlushBytes : 0, 1) {}
    void operator()(int) {
        if (!junk.empty()) tessix_bench::flushCaches(junk);
    }
};

void BM_VectorTileRenderItems(benchmark::State& state) {
    Chart& c = chart();
    Cold cold(state.range(0) != 0);
    c.tile->createRenderItems(true);
    int icons = 0, labels = 0;
    for (const JubRenderItem& item : *c.tile->GetRenderItems()) (item.m_hasIcon ? icons : labels)++;
    std::vector<JubVectorObject> copy;
    QList<JubRenderItem> plain;
    const double seconds = againstReference(
        state, "vs_plain", cold, [&](int) { c.tile->createRenderItems(true); },
        [&](int) {
            copy = c.tile->objects();
            plain.clear();
            plain.reserve(kObjects);
            for (int i = 0; i < kObjects; i++) plain.append(JubRenderItem());
            benchmark::DoNotOptimize(plain.data());
        });
    state.counters["ms_per_tile"] = seconds * 1e3 / (double)state.iterations();
    state.counters["icon_items"] = icons;
    state.counters["line_items"] = labels;
}
BENCHMARK(BM_VectorTileRenderItems)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_VectorTileRender(benchmark::State& state) {
    Chart& c = chart();
    Cold cold(state.range(0) != 0);
    QImage image(256, 256, QImage::Format_RGB16);
    const QPen pen(Qt::black, 0);
    std::vector<QPolygonF> lines;
    for (const JubVectorObject& o : c.tile->objects())
        if (const auto* line = dynamic_cast<const JubLineGeometry*>(o.geometry()))
            for (const JubChain& chain : line->chains()) lines.push_back(QPolygonF(chain.m_points));
    // The geometries draw their chains in tile units, as the lines will.
    JubSetGeometryRenderHook([&](const JubGeometryInterface& g, QPainter& painter, double, int) {
        if (const auto* line = dynamic_cast<const JubLineGeometry*>(&g)) {
            painter.save();
            painter.setPen(pen);
            painter.scale(1.0 / 256, 1.0 / 256);
            for (const JubChain& chain : line->chains())
                painter.drawPolyline(chain.m_points.data(), chain.m_points.size());
            painter.restore();
        }
        return true;
    });
    const double seconds = againstReference(
        state, "vs_qpainter", cold,
        [&](int) {
            QPainter painter(&image);
            painter.scale(256, 256);
            c.tile->Render(painter, 1.0 / 256, JubTileId(1, 1, 2), false, true, true, QTransform());
        },
        [&](int) {
            QPainter painter(&image);
            painter.fillRect(QRectF(0, 0, 256, 256), Qt::yellow);
            painter.setPen(pen);
            for (const QPolygonF& l : lines) painter.drawPolyline(l);
        });
    JubSetGeometryRenderHook(nullptr);
    state.counters["ms_per_tile"] = seconds * 1e3 / (double)state.iterations();
    state.counters["lines"] = (double)lines.size();
}
BENCHMARK(BM_VectorTileRender)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

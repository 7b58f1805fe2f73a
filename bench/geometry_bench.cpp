// Geometries drawn in both passes into a 256 x 256 tile against QPainter drawing the same paths
// directly, and segment intersections against a plain sum over the same coordinates.
#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>
#include <random>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_feature_definition.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_line.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "fixtures/chart_features.h"
#include "frame_timing.h"

using namespace JubLib;

namespace {

// Makes a feature by the route of chart data: a definition record is written to bytes, wrapped in
// a block and parsed from the block's buffer. Scene passes 0 for the single entry in its pen and
// brush tables, and -1 as the area of the line feature.
JubFeaturePtr featureOf(int32_t line, int32_t area) {
    tessix_test::DefinitionRecord d;
    d.line = line;
    d.area = area;
    tessix_test::Bytes b;
    b.raw(tessix_test::definitionRecord(d));
    // This QByteArray constructor copies the bytes, so the block doesn't depend on the local b.
    const JubBlockPtr block(
        new JubBlock(QByteArray(reinterpret_cast<const char*>(b.data().data()), (int)b.size()),
                     JubBlockId_FeatureDefinitions, JubBlockFlags_None, 0));
    return JubFeature::Create(JubFeatureDefinitionPtr(new JubFeatureDefinition(block->Buffer(), {})),
                              QByteArray(), {}, {});
}

// 10,000 vertices of lines (200 of 50) and 10,000 of areas (100 rings of 100), with a casing and a
// foreground pen and an area brush.
struct Scene {
    JubRenderAssetsPtr assets{new JubRenderAssets};
    JubFeaturePtr line = featureOf(0, -1), area = featureOf(0, 0);
    std::vector<JubGeometryPtr> lines, areas;
    // The plain Qt shapes hold the same points in the same order as the geometries above; a change
    // to one side must be made to the other, or the ratio compares different drawings.
    std::vector<QPolygonF> linePaths;
    std::vector<QPainterPath> areaPaths;
    std::vector<QPolygonF> areaOutlines;
    // The background pen is 3 wide and the foreground pen 1, so about one pixel of casing stays
    // visible on each side of a line.
    QPen foreground{QColor(20, 40, 60), 1.0}, background{QColor(200, 200, 200), 3.0};
    QBrush brush{QColor(120, 180, 220)};

    Scene() {
        assets->m_presentation.reset(new JubPresentation({}));
        assets->m_viewOptions.reset(new JubViewOptions);
        assets->m_foregroundPens.resize(1);
        assets->m_backgroundPens.resize(1);
        // The key 1.0 is the same number that the benchmark passes to Render as its second
        // argument; change them together.
        assets->m_foregroundPens[0][1.0] = QPenPtr(new QPen(foreground));
        assets->m_backgroundPens[0][1.0] = QPenPtr(new QPen(background));
        assets->m_brushes = {QBrushPtr(new QBrush(brush))};
        // The fixed seed gives the same shapes on each run of the same build, so timings can be
        // compared between runs.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> at(0, 256), step(-6, 6), radius(5, 30);
        for (int i = 0; i < 200; i++) {
            QVector<QPointF> points;
            QPointF p(at(random), at(random));
            // A random walk: each vertex lies up to 6 units per axis from the one before, and may
            // leave the tile. The start itself isn't stored: from (100, 100) a step of (3, -2)
            // makes (103, 98) the first vertex.
            for (int k = 0; k < 50; k++) points.append(p += QPointF(step(random), step(random)));
            lines.push_back(JubGeometryPtr(new JubLineGeometry(JubGeometryType_Line, {JubChain(0, points)})));
            linePaths.push_back(QPolygonF(points));
        }
        for (int i = 0; i < 100; i++) {
            QVector<QPointF> points;
            const QPointF centre(at(random), at(random));
            // The angle only grows, in 99 equal steps around the centre, so the ring doesn't cross
            // itself however much the radius jumps between 5 and 30.
            for (int k = 0; k < 99; k++) {
                const double angle = 2 * M_PI * k / 99, r = radius(random);
                points.append(centre + QPointF(r * std::cos(angle), r * std::sin(angle)));
            }
            // Repeating the first point closes the ring and makes it 100 vertices. Without it
            // drawPolyline would leave a gap between the last vertex and the first.
            points.append(points.first());
            areas.push_back(
                JubGeometryPtr(new JubAreaGeometry(JubGeometryType_Area, {JubRing{JubChain(0, points)}})));
            QPainterPath path;
            path.addPolygon(QPolygonF(points));
            areaPaths.push_back(path);
            areaOutlines.push_back(QPolygonF(points));
        }
    }
};

void BM_GeometryDrawing(benchmark::State& state) {
    // Built on the first call, outside the timed sections, and reused by later calls.
    static Scene scene;
    QImage image(256, 256, QImage::Format_RGB16);
    // The image is cleared, untimed, before each side draws, so both start from white. The counter
    // is QPainter's time over ours: 0.5 means that our drawing takes twice as long.
    tessix_bench::againstReference(
        state, "vs_qpainter", [&](int) { image.fill(Qt::white); },
        [&](int) {
            // Each side creates and ends its own painter inside its timed section, so that cost
            // counts equally for both.
            QPainter painter(&image);
            // The pass is the outer loop: all shapes finish pass 0 before any starts pass 1. The
            // reference keeps a matching order, with fills and wide strokes before the narrow
            // ones, so that no casing covers a foreground line.
            for (int pass = 0; pass < 2; pass++) {
                for (const JubGeometryPtr& g : scene.areas)
                    g->Render(painter, 1.0, scene.assets, scene.area, {}, {}, pass);
                for (const JubGeometryPtr& g : scene.lines)
                    g->Render(painter, 1.0, scene.assets, scene.line, {}, {}, pass);
            }
        },
        [&](int) {
            QPainter painter(&image);
            // Without this, drawPath would also stroke each outline with the painter's default
            // pen.
            painter.setPen(Qt::NoPen);
            painter.setBrush(scene.brush);
            for (const QPainterPath& p : scene.areaPaths) painter.drawPath(p);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(scene.background);
            for (const QPolygonF& p : scene.areaOutlines) painter.drawPolyline(p);
            for (const QPolygonF& l : scene.linePaths) painter.drawPolyline(l);
            painter.setPen(scene.foreground);
            for (const QPolygonF& p : scene.areaOutlines) painter.drawPolyline(p);
            for (const QPolygonF& l : scene.linePaths) painter.drawPolyline(l);
        });
}
BENCHMARK(BM_GeometryDrawing)->UseManualTime()->Unit(benchmark::kMillisecond);

// Intersects 4096 fixed pairs of random segments per iteration, then times a cheap loop over the
// same pairs as the reference. Only the first loop is reported as the iteration time.
void BM_LineIntersect(benchmark::State& state) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> at(-100, 100);
    std::vector<JubLine> a, b;
    for (int i = 0; i < 4096; i++) {
        a.emplace_back(at(random), at(random), at(random), at(random));
        b.emplace_back(at(random), at(random), at(random), at(random));
    }
    const size_t n = a.size();
    double ours = 0, plain = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        int bounded = 0;
        double sumX = 0;
        for (size_t i = 0; i < n; i++) {
            JubVertex p;
            // The point is read only for this result; other results add nothing to the count or
            // the sum.
            if (a[i].intersect(b[i], p) == BoundedIntersection) {
                bounded++;
                sumX += p.x();
            }
        }
        // Both results are handed to the library so that the compiler can't drop the loop as
        // unused work.
        benchmark::DoNotOptimize(bounded);
        benchmark::DoNotOptimize(sumX);
        const auto t1 = std::chrono::steady_clock::now();
        // The same segments read and summed: what touching them costs at least.
        double sum = 0;
        // This is the cross product of the two directions: (2, 0) and (0, 3) give 2 * 3 - 0 * 0 =
        // 6.
        for (size_t i = 0; i < n; i++) sum += a[i].DeltaX() * b[i].DeltaY() - a[i].DeltaY() * b[i].DeltaX();
        benchmark::DoNotOptimize(sum);
        const auto t2 = std::chrono::steady_clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        ours += each;
        plain += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
        count += (int64_t)n;
    }
    // Millions of pairs per second: 4096 pairs in 40.96 microseconds give 100. The check avoids
    // dividing by zero when no time was measured.
    state.counters["M_per_s"] = ours > 0 ? (double)count / ours / 1e6 : 0;
    state.counters["vs_plain"] = ours > 0 ? plain / ours : 0;
}
BENCHMARK(BM_LineIntersect)->UseManualTime();

}  // namespace

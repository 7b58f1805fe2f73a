// View options and symbol rendering as each frame uses them. getBrush over 20 bands (10 highlight,
// 10 depth-area) for 1,024 depth areas, against a plain loop over the same band bounds (vs_loop);
// the three change tests of two equal options (every field compared), against a plain loop over
// as many integers (vs_loop); a 25 x 25 chart symbol rendered at 1.35 by RenderSvg, against
// QSvgRenderer loading and rendering the same document into an image of the same size
// (vs_qsvg, the share of our time that Qt's own path takes).

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <vector>

#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_svg_renderer.h"
#include "fixtures/chart_presentation_samples.h"
#include "frame_timing.h"

using namespace JubLib;

namespace {

constexpr int kAreas = 1024;

struct Area {
    JubDepth shallow, deep;
};

void BM_GetBrush(benchmark::State& state) {
    JubViewOptions o;
    o.enableDepthHighlights();
    o.enableDepthShading();
    std::vector<std::pair<int, int>> bands;
    for (int i = 0; i < 10; i++) {
        o.addDepthHighlightMeters(100 + i * 10, 105 + i * 10, QColor(i * 20, 0, 0));
        o.addDepthAreaMeters(i * 10, (i + 1) * 10, QColor(0, i * 20, 0));
        bands.push_back({(100 + i * 10) * 10000, (105 + i * 10) * 10000});
    }
    for (int i = 0; i < 10; i++) bands.push_back({i * 100000, (i + 1) * 100000});
    std::vector<Area> areas;
    for (int i = 0; i < kAreas; i++)
        areas.push_back({JubDepth((i * 7919) % 2000000), JubDepth((i * 7919) % 2000000 + 50000)});
    const QBrushPtr none;
    double seconds = tessix_bench::againstReference(
        state, "vs_loop", [](int) {},
        [&](int) {
            for (const Area& a : areas) benchmark::DoNotOptimize(o.getBrush(a.shallow, a.deep, false).data());
        },
        [&](int) {
            for (const Area& a : areas) {
                const std::pair<int, int>* hit = nullptr;
                for (const auto& b : bands) {
                    if (b.first <= a.shallow.ToInt() && a.shallow.ToInt() < b.second) {
                        hit = &b;
                        break;
                    }
                }
                benchmark::DoNotOptimize(hit);
            }
        });
    state.counters["ns_per_call"] = seconds * 1e9 / ((double)state.iterations() * kAreas);
}
BENCHMARK(BM_GetBrush)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ChangeTests(benchmark::State& state) {
    JubViewOptions a;
    a.addDepthAreaMeters(0, 10, QColor(Qt::blue));
    a.addDepthHighlightMeters(2, 4, QColor(Qt::red));
    a.addHazardType(JubFeatureTypes_DepthSounding);
    const JubViewOptions b(a);
    std::vector<int> x(40, 7), y(40, 7);
    constexpr int kCalls = 256;
    double seconds = tessix_bench::againstReference(
        state, "vs_loop", [](int) {},
        [&](int) {
            for (int i = 0; i < kCalls; i++) {
                benchmark::DoNotOptimize(a.NeedsChartReload(b));
                benchmark::DoNotOptimize(a.NeedsRenderItemsUpdate(b));
            }
        },
        [&](int) {
            for (int i = 0; i < kCalls; i++) {
                bool differ = false;
                for (size_t k = 0; k < x.size(); k++) {
                    differ |= x[k] != y[k];
                    benchmark::DoNotOptimize(differ);
                }
            }
        });
    state.counters["ns_per_pair"] = seconds * 1e9 / ((double)state.iterations() * kCalls);
}
BENCHMARK(BM_ChangeTests)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SymbolAt135(benchmark::State& state) {
    const QByteArray svg = QByteArray::fromStdString(tessix_test::sampleSymbolSvgs()[0]);
    const bool trimmed = state.range(0);
    tessix_bench::againstReference(
        state, "vs_qsvg", [](int) {},
        [&](int) {
            benchmark::DoNotOptimize(
                JubSvgRenderer::RenderSvg(svg, 1.35f, trimmed, false, QRectF(0, 0, 1, 1), QRectF()));
        },
        [&](int) {
            QSvgRenderer renderer(svg);
            QImage image(33, 33, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            benchmark::DoNotOptimize(image.bits());
        });
}
BENCHMARK(BM_SymbolAt135)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Whole frames of a detailed chart (three layers; every frame tile draws 1,002 objects and 201
// named points, an icon and a label each), 800 x 480 in RGB16, through the frame's render loop
// with a tile callback that draws each tile image into the frame as the chart task does, then the
// labels:
// - FrameRender/cold: a new frame, so every tile is loaded, decoded and drawn (ms_per_frame,
//   target 100 ms);
// - FrameRender/pan_40px: the view moved by 40 pixels, tile images served from the caches (target
//   16 ms);
// both against QImage::fill of the frame (vs_fill: its time over ours) and a memcpy of the frame's
// pixels (vs_memcpy);
// - FrameLabels: the label pass alone over the drawn tiles, against the fill (vs_fill); items: the
//   tiles' render items, texts: those of them carrying a name.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/tiles/web_mercator.h"
#include "detail_chart.h"
#include "fixtures/chart_frames.h"

using namespace JubLib;

namespace {

constexpr int kWidth = 800, kHeight = 480, kLevel = 5;
constexpr double kPanPixels = 40;

struct Chart {
    std::string dir;
    JubFileWithBackgroundPtr set = JubFileWithBackground::Create();

    Chart() {
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "tessix_bench";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        dir = bench_chart::writeDetailChart("frame-bench", kLevel);
        set->AddFile(JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(dir + "/detail.jub"))));
    }
    ~Chart() {
        set.reset();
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

JubViewPtr view(double dxPixels) {
    const double ec = WebMercator::ec, mpp = ec / (256.0 * (1 << kLevel));
    JubMMPointF centre;
    centre.x = 0.1 * ec + dxPixels * mpp, centre.y = 0.2 * ec;
    return JubViewPtr(new JubView(kWidth, kHeight, mpp, 0.3, centre, 192));
}

class Callback : public JubTileCallbackInterface {
public:
    Callback(JubFrame& frame, QPainter& painter, JubView& view, JubViewOptionsPtr options)
        : m_frame(frame), m_painter(painter), m_view(view), m_options(options) {}
    bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr info) override {
        m_frame.DrawTile(m_painter, m_view, m_options, tileId, info, 0, 3);
        return true;
    }

private:
    JubFrame& m_frame;
    QPainter& m_painter;
    JubView& m_view;
    JubViewOptionsPtr m_options;
};

class Progress : public JubRenderProgressCallbackInterface {
public:
    void RenderProgressCallback() override {}
};

// One render of the frame as the chart task drives it; the number of tiles.
int renderFrame(JubFrame& frame, const JubFileWithBackgroundPtr& set, const JubViewPtr& v,
                const JubQImagePtr& image, const JubViewOptionsPtr& options) {
    frame.SetFile(set);
    frame.SetView(v);
    frame.SetImage(image);
    QPainter painter(image.data());
    // The view is turned: tiles go north up onto a canvas turned onto the frame once.
    JubTileCanvas canvas(painter, *v, frame.backgroundValue(QImage::Format_RGB16));
    const QSharedPointer<Progress> progress(new Progress);
    frame.SetView(canvas.Covering(v));
    frame.RenderTiles(options,
                      QSharedPointer<Callback>(new Callback(frame, canvas.painter(), canvas.view(), options)),
                      progress, 256, 0, -1);
    canvas.Finish();
    frame.SetView(v);
    frame.RenderRenderItems(painter, options, frame.GetRenderedTiles(), QUuid());
    return progress->m_tileCount;
}

void BM_FrameRender(benchmark::State& state, bool cold) {
    Chart& c = chart();
    const JubQImagePtr image(new QImage(kWidth, kHeight, QImage::Format_RGB16));
    const JubViewOptionsPtr options(new JubViewOptions);
    std::vector<uint16_t> src(kWidth * kHeight, 3), dst(kWidth * kHeight, 4);
    QSharedPointer<JubFrame> frame(new JubFrame);
    renderFrame(*frame, c.set, view(0), image, options);
    double ours = 0, fill = 0, copy = 0;
    int tiles = 0, i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) frame.reset(new JubFrame);
        const JubViewPtr v = view(cold ? 0 : (i++ % 2 ? 0 : kPanPixels));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        tiles = renderFrame(*frame, c.set, v, image, options);
        const auto t1 = std::chrono::steady_clock::now();
        image->fill(0x1234);
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        memcpy(dst.data(), src.data(), dst.size() * sizeof dst[0]);
        benchmark::ClobberMemory();
        const auto t3 = std::chrono::steady_clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        ours += each;
        fill += std::chrono::duration<double>(t2 - t1).count();
        copy += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["ms_per_frame"] = ours * 1e3 / (double)state.iterations();
    state.counters["vs_fill"] = ours > 0 ? fill / ours : 0;
    state.counters["vs_memcpy"] = ours > 0 ? copy / ours : 0;
    state.counters["tiles"] = tiles;
}
BENCHMARK_CAPTURE(BM_FrameRender, cold, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameRender, pan_40px, false)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameLabels(benchmark::State& state) {
    Chart& c = chart();
    const JubQImagePtr image(new QImage(kWidth, kHeight, QImage::Format_RGB16));
    const JubViewOptionsPtr options(new JubViewOptions);
    JubFrame frame;
    renderFrame(frame, c.set, view(0), image, options);
    const QVector<JubTilePtr> tiles = frame.GetRenderedTiles();
    int items = 0, texts = 0;
    for (const JubTilePtr& t : tiles)
        if (const JubRenderItemVectorPtr list = t->GetRenderItems()) {
            items += (int)list->size();
            for (const JubRenderItem& item : *list) texts += item.m_hasText ? 1 : 0;
        }
    double ours = 0, fill = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            QPainter painter(image.data());
            frame.RenderRenderItems(painter, options, tiles, QUuid());
        }
        const auto t1 = std::chrono::steady_clock::now();
        image->fill(0x1234);
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        ours += each;
        fill += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
    }
    state.counters["ms_per_pass"] = ours * 1e3 / (double)state.iterations();
    state.counters["vs_fill"] = ours > 0 ? fill / ours : 0;
    state.counters["items"] = items;
    state.counters["texts"] = texts;
}
BENCHMARK(BM_FrameLabels)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

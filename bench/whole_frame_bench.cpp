// The whole-frame renderer and the render item filter on the detailed chart (three layers; every
// frame tile draws 1,002 objects and 201 labelled points):
// - WholeFrame: RenderWholeFrame of an 800 x 480 view, chart opened, drawn and encoded each time
//   (ms_per_frame, target 150 ms), against QImage::fill of the frame (vs_fill: its time over
//   ours); its PNG encoding (png_ms) against QImage::save of the same image (png_vs_save: save's
//   time over ours);
// - FilterRenderItems: 2,000 render items of the drawn tiles decluttered over a fresh frame
//   (ms_per_pass, target 2 ms), half of them labelled, against a plain pass copying them
//   (vs_plain: its time over ours); cold (0: every label laid out again) and warm (1: the labels'
//   boxes kept from the pass before, as when the same tiles are filtered frame after frame).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QtCore/QBuffer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_text_box_cache.h"
#include "chartengine/render/jub_whole_frame_renderer.h"
#include "chartengine/tiles/web_mercator.h"
#include "detail_chart.h"
#include "fixtures/chart_frames.h"

using namespace JubLib;

namespace {

constexpr int kWidth = 800, kHeight = 480, kLevel = 5, kItems = 2000;
constexpr double kLat = 50.0, kLon = -30.0, kRotationDegrees = 17.2;

struct DetailChart {
    std::string dir;
    std::string path;

    DetailChart() {
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "tessix_bench";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        dir = bench_chart::writeDetailChart("whole-frame-bench", kLevel);
        path = dir + "/detail.jub";
    }
    ~DetailChart() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

DetailChart& detailChart() {
    static DetailChart* c = new DetailChart;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_WholeFrame(benchmark::State& state) {
    DetailChart& c = detailChart();
    std::vector<unsigned char> buffer((size_t)kWidth * kHeight * 4 + (1 << 20));
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    double ours = 0, fill = 0, png = 0, save = 0;
    int bytes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bytes = JubFrameRenderer::RenderWholeFrame(buffer.data(), buffer.size(), c.path.c_str(), kLat, kLon,
                                                   kLevel, kWidth, kHeight, kRotationDegrees);
        const auto t1 = std::chrono::steady_clock::now();
        if (bytes <= 0) {
            state.SkipWithError("no picture");
            break;
        }
        frame.fill(0x123456);
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        fill += seconds(t1, t2);
        ours += seconds(t0, t1);
        state.SetIterationTime(seconds(t0, t1));
    }
    // The encoding alone, on the picture just made.
    QImage picture;
    if (bytes > 0 && picture.loadFromData(buffer.data(), bytes, "PNG")) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        const int rounds = 5;
        for (int i = 0; i < rounds; i++) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(JubFrameRenderer::EncodePng(picture));
            const auto t1 = std::chrono::steady_clock::now();
            QByteArray plain;
            QBuffer device(&plain);
            device.open(QIODevice::WriteOnly);
            picture.save(&device, "PNG");
            benchmark::DoNotOptimize(plain);
            const auto t2 = std::chrono::steady_clock::now();
            png += seconds(t0, t1) / rounds;
            save += seconds(t1, t2) / rounds;
        }
    }
    state.counters["ms_per_frame"] = ours * 1e3 / (double)state.iterations();
    state.counters["vs_fill"] = ours > 0 ? fill / ours : 0;
    state.counters["png_ms"] = png * 1e3;
    state.counters["png_vs_save"] = png > 0 ? save / png : 0;
    state.counters["png_bytes"] = bytes;
}
BENCHMARK(BM_WholeFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FilterRenderItems(benchmark::State& state) {
    DetailChart& c = detailChart();
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->AddFile(JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(c.path))));
    set->SelectTheme(QString());
    const JubViewPtr view = JubFrameRenderer::MakeView(kLat, kLon, kLevel, kWidth, kHeight, kRotationDegrees);
    JubFrame frame(set, view);
    frame.SetImage(JubQImagePtr(new QImage(kWidth, kHeight, QImage::Format_RGB32)));
    frame.RenderChartToFrame(JubViewOptionsPtr(), JubRenderProgressCallbackPtr(), true);
    // The drawn tiles' items, up to 2,000, with the tile each came from.
    std::vector<std::pair<JubTilePtr, JubRenderItemVectorPtr>> work;
    int items = 0;
    for (const JubTilePtr& tile : frame.GetRenderedTiles()) {
        const JubRenderItemVectorPtr all = tile->GetRenderItems();
        if (!all || items >= kItems) continue;
        const int n = std::min<int>(kItems - items, (int)all->size());
        const JubRenderItemVectorPtr list(new QList<JubRenderItem>(all->mid(0, n)));
        // The chart's points carry icons only; half get a label of the chart's first text style.
        for (int i = 0; i < n; i += 2) {
            (*list)[i].SetText(QString("Mark %1").arg(items + i));
            (*list)[i].m_textStyleIndex = 0;
        }
        work.push_back({tile, list});
        items += n;
    }
    const JubFilePtr file = set->file(0);
    const bool warm = state.range(0) != 0;
    double ours = 0, plain = 0;
    int kept = 0;
    // A fresh frame's declutter: nothing plotted yet.
    const auto pass = [&] {
        int n = 0;
        for (const auto& [tile, list] : work)
            n += (int)frame.FilterRenderItems(tile->TileId(), file, JubViewOptionsPtr(), list)->size();
        return n;
    };
    if (warm) pass();
    for (auto _ : state) {
        frame.m_plottedItems.clear();
        frame.m_framePlottedStrings.clear();
        if (!warm) JubTextBoxCache::Clear();
        const auto t0 = std::chrono::steady_clock::now();
        kept = pass();
        const auto t1 = std::chrono::steady_clock::now();
        int copied = 0;
        for (const auto& entry : work) {
            QList<JubRenderItem> copy;
            copy.reserve(entry.second->size());
            for (const JubRenderItem& item : *entry.second)
                if (item.NeedsRendering()) copy.append(item);
            copied += (int)copy.size();
        }
        benchmark::DoNotOptimize(copied);
        const auto t2 = std::chrono::steady_clock::now();
        ours += seconds(t0, t1);
        plain += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["ms_per_pass"] = ours * 1e3 / (double)state.iterations();
    state.counters["vs_plain"] = ours > 0 ? plain / ours : 0;
    state.counters["items"] = items;
    state.counters["kept"] = kept;
}
BENCHMARK(BM_FilterRenderItems)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

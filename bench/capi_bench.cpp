// The chart task's renders through the engine's C interface, 800 x 480 RGB565, on the detailed
// chart (three layers; every frame tile draws 1,002 objects and 201 labelled points):
// - CapiReuse: an unmoved view whose image is handed back, against a memcpy of the frame
//   (x_memcpy: our time over the copy's, target 1.1), warm and with the caches flushed;
// - CapiPan: the view moved by 40 pixels per call, 250 ms of the chart task's cadence apart,
//   so the fast render predicts and draws from the frame's caches (ms_per_frame, target 16 ms);
// - CapiComplete: from dropped render states (a new frame) the calls the chart task makes until
//   the percentage first reads 100, all tiles and the labels (ms_per_frame, target 100 ms;
//   renders: calls made).
// The pan and complete runs give vs_memcpy, the frame copy's time over theirs.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/tiles/web_mercator.h"
#include "detail_chart.h"
#include "fixtures/chart_frames.h"
#include "frame_timing.h"
#include "runtime/h_tick.h"

using namespace JubLib;

namespace {

constexpr int kWidth = 800, kHeight = 480, kLevel = 5;
constexpr size_t kPixels = (size_t)kWidth * kHeight;

// The runtime's tick plus the time the chart task would wait between renders.
U32 s_cadence = 0;
U32 tick() {
    return H_TICK_u32ReadFreeRunningTimerInMilliSeconds() + s_cadence;
}

struct Engine {
    std::string dir;
    double lat, lon, mpp;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(kPixels * 2);

    Engine() {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        dir = bench_chart::writeDetailChart("capi-bench", kLevel);
        JubCapiSetTickSource(tick);
        vInitQt();
        vInitJubChart();
        vAddMapFilePath(dir.data());
        vUpdateJubChartSource();
        SetViewSize(kWidth, kHeight);
        const double ec = WebMercator::ec;
        lat = WebMercator::YToLat(0.2 * ec);
        lon = WebMercator::XToLon(0.1 * ec);
        mpp = ec / (256.0 * (1 << kLevel)) * WebMercator::MetersPerMercatorMeter(lat);
        SetViewRotation(360 - 0.3 / WebMercator::degreesToRadians);
        SetViewScale(mpp);
        at(0);
    }
    ~Engine() {
        vCloseJubChart();
        JubCapiSetTickSource(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The view dx pixels east of the start, for the next render.
    void at(double dxPixels) {
        const double mmpp = WebMercator::ec / (256.0 * (1 << kLevel));
        SetViewPosition(lat, WebMercator::XToLon(0.1 * WebMercator::ec + dxPixels * mmpp));
    }
    // One call as the chart task makes it; the percentage after it.
    int render() {
        SetFastRendering(GetRenderingPercentage(0) == 0);
        vSetJubViews();
        if (vRenderJubChart(kWidth, kHeight, buffer.data(), 0) != 0) abort();
        return GetRenderingPercentage(0);
    }
    // Calls until the view's image is complete and stored for reuse: a detailed render after a
    // complete one. The calls made.
    int complete() {
        int calls = 0;
        for (int last = 0, now = 0; !(last == 100 && now == 100) && calls < 20; calls++) {
            last = GetRenderingPercentage(0);
            now = render();
        }
        return calls;
    }
};

Engine& engine() {
    static Engine* e = new Engine;
    static const bool once = (atexit([] { delete e; }), true);
    (void)once;
    return *e;
}

void BM_CapiReuse(benchmark::State& state) {
    Engine& e = engine();
    e.at(0);
    e.complete();
    state.counters["x_memcpy"] = tessix_bench::frameVsMemcpy(state, state.range(0) != 0, kPixels, [&] {
        if (vRenderJubChart(kWidth, kHeight, e.buffer.data(), 0) != 0) abort();
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_CapiReuse)->ArgNames({"cold"})->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Times each call, a memcpy of the frame after it; the counters of both.
template <typename Prepare, typename Call>
void timed(benchmark::State& state, Prepare&& prepare, Call&& call) {
    std::vector<U16> src(kPixels, 3), dst(kPixels, 4);
    double ours = 0, copy = 0;
    long calls = 0;
    for (auto _ : state) {
        prepare();
        const auto t0 = std::chrono::steady_clock::now();
        calls += call();
        const auto t1 = std::chrono::steady_clock::now();
        memcpy(dst.data(), src.data(), kPixels * 2);
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        ours += each;
        copy += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
    }
    const double n = (double)state.iterations();
    state.counters["ms_per_frame"] = n > 0 ? ours * 1e3 / n : 0;
    state.counters["vs_memcpy"] = ours > 0 ? copy / ours : 0;
    state.counters["renders"] = n > 0 ? (double)calls / n : 0;
}

void BM_CapiPan(benchmark::State& state) {
    Engine& e = engine();
    e.at(0);
    e.complete();
    int step = 0;
    timed(
        state,
        [&] {
            s_cadence += 250;
            e.at(40.0 * (++step % 2));
        },
        [&] {
            SetFastRendering(1);
            vSetJubViews();
            if (vRenderJubChart(kWidth, kHeight, e.buffer.data(), 0) != 0) abort();
            return 1;
        });
    e.at(0);
}
BENCHMARK(BM_CapiPan)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CapiComplete(benchmark::State& state) {
    Engine& e = engine();
    e.at(0);
    timed(
        state,
        [&] {
            // A change of the symbol set drops every view's render state; twice keeps the theme.
            vSetInternational(1);
            vSetInternational(0);
            s_cadence += 250;
        },
        [&] {
            int calls = 1;
            while (e.render() != 100 && calls < 20) calls++;
            return calls;
        });
}
BENCHMARK(BM_CapiComplete)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The chart task's renders through the engine's C interface on the detailed chart (three layers;
// every frame tile draws 1,002 objects and 201 labelled points), the view 1024 x 768 as the chart
// task sets it, into frames of 1024 x 768 or of the unit's 800 x 480 (size 0 or 1):
// - CapiReuse (800 x 480): an unmoved view whose image is handed back, against a memcpy of the
//   frame (x_memcpy: our time over the copy's, target 1.1), warm and with the caches flushed;
// - CapiFrame: from dropped render states (a new frame: every tile loaded, decoded and drawn) the
//   calls the chart task makes until the picture is complete with its labels (ms_per_frame;
//   renders: calls made), at ocean (level 2), native (5, the chart's deepest), detail (6) and
//   over-zoomed (9) scales, north up and turned by 33 degrees, warm and with the CPU caches
//   flushed before each frame (cold);
// - CapiPan: the view moved by 40 pixels, 250 ms of the chart task's cadence after the last
//   render, and every call until the picture is complete again (the whole pan, ms_per_pan), at the
//   same scales, turns and cache states;
// both beside plain QPainter drawing the same objects into the same frame in the same run: the
// squares of every layer of every chart tile under the view's tiles, filled as polygons, and each
// point's icon and label (x_qpainter: our time over the reference's; targets 2 for a frame, 0.5 for
// a pan);
// - CapiPanMemory: the process's peak resident memory over 500 pans at native scale, turned, into
//   800 x 480 (peak_MB, target below 160).

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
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

constexpr int kChartLevel = 5, kPoints = 67, kSquares = 334, kLayers = 3;
constexpr int kWidths[] = {1024, 800}, kHeights[] = {768, 480};
constexpr int kLevels[] = {2, 5, 6, 9};
constexpr double kTurn = 33;

// The runtime's tick plus the time the chart task would wait between renders.
U32 s_cadence = 0;
U32 tick() {
    return H_TICK_u32ReadFreeRunningTimerInMilliSeconds() + s_cadence;
}

struct Engine {
    std::string dir;
    double lat, lon;
    int level = kChartLevel;
    int width = 800, height = 480;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(1024 * 768 * 2);

    Engine() {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        dir = bench_chart::writeDetailChart("capi-bench", kChartLevel);
        JubCapiSetTickSource(tick);
        vInitQt();
        vInitJubChart();
        vAddMapFilePath(dir.data());
        vUpdateJubChartSource();
        SetViewSize(1024, 768);
        const double ec = WebMercator::ec;
        lat = WebMercator::YToLat(0.2 * ec);
        lon = WebMercator::XToLon(0.1 * ec);
        view(kChartLevel, 0.3 / WebMercator::degreesToRadians);
        at(0);
    }
    ~Engine() {
        vCloseJubChart();
        JubCapiSetTickSource(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Tiles of the level 256 pixels across, turned by degrees.
    void view(int tileLevel, double degrees) {
        level = tileLevel;
        SetViewScale(WebMercator::ec / (256.0 * std::ldexp(1.0, level)) *
                     WebMercator::MetersPerMercatorMeter(lat));
        SetViewRotation(degrees);
    }
    void frame(int size) {
        width = kWidths[size];
        height = kHeights[size];
    }
    // The view dx pixels east of the start, for the next render.
    void at(double dxPixels) {
        const double mmpp = WebMercator::ec / (256.0 * std::ldexp(1.0, level));
        SetViewPosition(lat, WebMercator::XToLon(0.1 * WebMercator::ec + dxPixels * mmpp));
    }
    int render() {
        SetFastRendering(GetRenderingPercentage(0) == 0);
        vSetJubViews();
        if (vRenderJubChart(width, height, buffer.data(), 0) != 0) abort();
        return GetRenderingPercentage(0);
    }
    // Calls until the picture is complete with its labels; the calls made.
    int untilComplete() {
        int calls = 1;
        while (render() != 100 && calls < 20) calls++;
        return calls;
    }
    // Calls until the view's image is complete and stored for reuse: a detailed render after a
    // complete one.
    int complete() {
        int calls = 0;
        for (int last = 0, now = 0; !(last == 100 && now == 100) && calls < 20; calls++) {
            last = GetRenderingPercentage(0);
            now = render();
        }
        return calls;
    }
    // A change of the symbol set drops every view's render state; twice keeps the theme.
    void dropRenderStates() {
        vSetInternational(1);
        vSetInternational(0);
    }
};

Engine& engine() {
    static Engine* e = new Engine;
    static const bool once = (atexit([] { delete e; }), true);
    (void)once;
    return *e;
}

// Plain QPainter drawing the chart's objects that the engine's view shows: per chart tile and
// layer the squares, filled, then each point's icon and label, all in the frame's pixels.
class Reference {
public:
    Reference() : m_icon(16, 16, QImage::Format_ARGB32_Premultiplied), m_font("DejaVu Sans", 9) {
        m_icon.fill(Qt::transparent);
        QPainter p(&m_icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 20, 20), 2.5));
        p.setBrush(QColor(40, 160, 40));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        const int side = (int)std::ceil(std::sqrt((double)kSquares));
        for (int i = 0; i < kSquares; i++)
            m_squares.push_back(
                {QPolygonF(QRectF((i % side + 0.1) / side, (i / side + 0.1) / side, 0.8 / side, 0.8 / side)),
                 i % 3});
        for (int i = 0; i < kPoints; i++)
            m_points.push_back(QPointF((uint16_t)(i * 7919) / 65535.0, (uint16_t)(i * 104729) / 65535.0));
        const uint32_t* c = tessix_test::kFrameChartColours.data();
        m_brushes = {QBrush(QColor::fromRgb(c[2])), QBrush(QColor::fromRgb(c[3])),
                     QBrush(QColor::fromRgb(c[4]))};
    }

    void draw(QImage& frame, JubView& view) {
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), QColor::fromRgb(tessix_test::kFrameChartColours[1]));
        painter.setPen(Qt::NoPen);
        painter.setFont(m_font);
        const QRectF shown(-20, -20, frame.width() + 40, frame.height() + 40);
        for (const JubTileId& tile : chartTiles(view)) {
            const QTransform toFrame = view.QPainterTileToFrame(tile);
            painter.setTransform(toFrame);
            for (int layer = 0; layer < kLayers; layer++)
                for (const Square& sq : m_squares) {
                    painter.setBrush(m_brushes[sq.feature]);
                    painter.drawPolygon(sq.outline);
                }
            painter.resetTransform();
            painter.setPen(Qt::black);
            for (int layer = 0; layer < kLayers; layer++)
                for (int i = 0; i < kPoints; i++) {
                    const QPointF p = toFrame.map(m_points[i]);
                    if (!shown.contains(p)) continue;
                    painter.drawImage(p - QPointF(8, 8), m_icon);
                    painter.drawText(p + QPointF(10, 4), m_labels[i]);
                }
            painter.setPen(Qt::NoPen);
        }
    }

private:
    struct Square {
        QPolygonF outline;
        int feature;
    };

    // The chart's tiles under the view's tiles, as the engine draws them.
    static std::vector<JubTileId> chartTiles(JubView& view) {
        std::set<JubTileId> tiles;
        const int level = view.MaxLevel(), up = std::max(0, level - kChartLevel);
        const JubTileIdVectorPtr native = view.GetNativeTiles(JubTileId::Root(), level);
        for (const JubTileId& t : *native)
            tiles.insert(JubTileId(t.GetX() >> up, t.GetY() >> up, level - up));
        return std::vector<JubTileId>(tiles.begin(), tiles.end());
    }

    QImage m_icon;
    QFont m_font;
    std::vector<Square> m_squares;
    std::vector<QPointF> m_points;
    std::vector<QBrush> m_brushes;
    QStringList m_labels = [] {
        QStringList l;
        for (int i = 0; i < kPoints; i++) l << QString("Mark %1").arg(i);
        return l;
    }();
};

Reference& reference() {
    static Reference r;
    return r;
}

void BM_CapiReuse(benchmark::State& state) {
    Engine& e = engine();
    e.frame(1);
    e.view(kChartLevel, 0.3 / WebMercator::degreesToRadians);
    e.at(0);
    e.complete();
    const size_t pixels = (size_t)e.width * e.height;
    state.counters["x_memcpy"] = tessix_bench::frameVsMemcpy(state, state.range(0) != 0, pixels, [&] {
        if (vRenderJubChart(e.width, e.height, e.buffer.data(), 0) != 0) abort();
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_CapiReuse)->ArgNames({"cold"})->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Times ours and the reference alternately, each after prepare (untimed) and, when cold, with the
// CPU caches flushed; our time is the iteration's.
template <typename Prepare, typename Ours>
void againstQPainter(benchmark::State& state, bool cold, Prepare&& prepare, Ours&& ours,
                     const char* perName) {
    Engine& e = engine();
    std::vector<U8> junk(cold ? tessix_bench::kFlushBytes : 0, 1);
    QImage frame(e.width, e.height, QImage::Format_RGB16);
    double oursSeconds = 0, refSeconds = 0;
    long calls = 0;
    for (auto _ : state) {
        prepare();
        if (cold) tessix_bench::flushCaches(junk);
        const auto t0 = std::chrono::steady_clock::now();
        calls += ours();
        const auto t1 = std::chrono::steady_clock::now();
        // The view the engine drew, for the reference to draw.
        JubView view(*JubCapi().m_pJubView);
        if (cold) tessix_bench::flushCaches(junk);
        const auto t2 = std::chrono::steady_clock::now();
        reference().draw(frame, view);
        benchmark::ClobberMemory();
        const auto t3 = std::chrono::steady_clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += each;
        refSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    const double n = (double)state.iterations();
    state.counters[perName] = n > 0 ? oursSeconds * 1e3 / n : 0;
    state.counters["qpainter_ms"] = n > 0 ? refSeconds * 1e3 / n : 0;
    state.counters["x_qpainter"] = refSeconds > 0 ? oursSeconds / refSeconds : 0;
    state.counters["renders"] = n > 0 ? (double)calls / n : 0;
}

void BM_CapiFrame(benchmark::State& state) {
    Engine& e = engine();
    e.frame((int)state.range(0));
    e.view(kLevels[state.range(1)], state.range(2) ? kTurn : 0);
    e.at(0);
    againstQPainter(
        state, state.range(3) != 0,
        [&] {
            e.dropRenderStates();
            s_cadence += 250;
        },
        [&] { return e.untilComplete(); }, "ms_per_frame");
}
BENCHMARK(BM_CapiFrame)
    ->ArgNames({"size", "scale", "turned", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CapiPan(benchmark::State& state) {
    Engine& e = engine();
    e.frame((int)state.range(0));
    e.view(kLevels[state.range(1)], state.range(2) ? kTurn : 0);
    e.at(0);
    e.dropRenderStates();
    e.complete();
    int step = 0;
    againstQPainter(
        state, state.range(3) != 0,
        [&] {
            s_cadence += 250;
            e.at(40.0 * (++step % 2));
        },
        [&] { return e.untilComplete(); }, "ms_per_pan");
    e.at(0);
}
BENCHMARK(BM_CapiPan)
    ->ArgNames({"size", "scale", "turned", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Resident memory at its peak since the last reset, in MB; the reset is Linux's clear_refs.
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return atof(line.c_str() + 6) / 1024;
    return 0;
}

void BM_CapiPanMemory(benchmark::State& state) {
    Engine& e = engine();
    e.frame(1);
    e.view(kChartLevel, kTurn);
    e.at(0);
    e.dropRenderStates();
    e.complete();
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    double peak = 0;
    for (auto _ : state) {
        // 40 pixels a call, 5,000 east and back again.
        for (int i = 0; i < 500; i++) {
            s_cadence += 250;
            e.at(40.0 * (i % 250 < 125 ? i % 125 : 125 - i % 125));
            e.untilComplete();
        }
        peak = std::max(peak, peakMegabytes());
    }
    state.counters["peak_MB"] = peak;
    e.at(0);
}
BENCHMARK(BM_CapiPanMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

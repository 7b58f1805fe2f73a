// The chart task's renders through the engine's C interface on detailed charts (three layers;
// every tile and layer its own squares and labelled points, each object its own feature, as no two
// tiles of a real chart draw the same objects), the view 1024 x 768 as the chart task sets it, into
// frames of 1024 x 768 or of the unit's 800 x 480 (size 0 or 1):
// - CapiReuse (800 x 480): an unmoved view whose image is handed back, against a memcpy of the
//   frame (x_memcpy: our time over the copy's, target 1.1), warm and with the caches flushed;
// - CapiFrame: from dropped render states (a new frame: every tile loaded, decoded and drawn) the
//   calls the chart task makes until the picture is complete with its labels (ms_per_frame;
//   renders: calls made), at ocean (level 2), native (5, the chart's deepest), detail (6) and
//   over-zoomed (9) scales, north up and turned by 33 degrees, on the chart's 334 squares and 67
//   points a tile and layer; warm (the chart open and drawn before, the CPU caches warm) and cold
//   (the chart just opened: nothing of it read, decoded or measured yet, and the CPU caches
//   flushed);
// - CapiObjects: the same frame at native scale, 1024 x 768, north up, on charts of 30 to 10,000
//   squares a tile and layer (67 points) and of 10 to 600 points (334 squares), warm and cold;
// - CapiPan: the view moved by 40 pixels, 250 ms of the chart task's cadence after the last
//   render, and every call until the picture is complete again (the whole pan, ms_per_pan), pan
//   after pan east across 5,000 pixels (a quarter of the world at ocean scale) and back, at the
//   same scales and turns, warm and with the CPU caches flushed;
// all beside plain QPainter drawing the same objects into the same frame in the same run: the
// squares of every layer of every chart tile under the view's tiles, filled as polygons, then each
// point's icon and its label where the label's box, grown by the icon's 8 pixels, meets no label
// drawn before, as the engine's declutter places them (x_qpainter: our time over the reference's;
// targets 2 for a frame, 1.5 for the object series, 0.5 for a pan);
// - CapiPanMemory: the process's peak resident memory over 500 pans at native scale, turned, into
//   800 x 480 (peak_MB, target below 160; start_MB: resident before the pans).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/render/jub_text_box_cache.h"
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
// The view's centre in world fractions (x east, y south from the north-west corner).
constexpr double kCentreX = 0.6, kCentreY = 0.3;

// The runtime's tick plus the time the chart task would wait between renders.
U32 s_cadence = 0;
U32 tick() {
    return H_TICK_u32ReadFreeRunningTimerInMilliSeconds() + s_cadence;
}

// Runs f with the process's standard output sent nowhere: opening a chart prints its name.
template <typename F>
void quietly(F&& f) {
    fflush(stdout);
    const int saved = dup(1);
    FILE* null = fopen("/dev/null", "w");
    if (null) dup2(fileno(null), 1);
    f();
    fflush(stdout);
    if (saved >= 0) dup2(saved, 1), close(saved);
    if (null) fclose(null);
}

// The charts drawn, each written once into a temporary folder by its squares and points.
struct Charts {
    struct Written {
        tessix_test::FrameChartSpec spec;
        std::string dir;
    };
    std::map<std::pair<int, int>, Written> written;

    ~Charts() {
        std::error_code ec;
        for (const auto& entry : written) std::filesystem::remove_all(entry.second.dir, ec);
    }
    // The chart of the scale and turn benchmarks: tiles of their own at every level down to 3,
    // and at levels 4 and 5 around every view and pan of them.
    const Written& scales() { return get(kSquares, kPoints, true); }
    // A chart of the object series: tiles of their own where the native view, north up, looks.
    const Written& series(int squares, int points) { return get(squares, points, false); }

private:
    const Written& get(int squares, int points, bool everywhere) {
        const auto key = std::make_pair(everywhere ? -squares : squares, points);
        const auto found = written.find(key);
        if (found != written.end()) return found->second;
        Written w;
        w.spec = bench_chart::detailSpec(kChartLevel, squares, points);
        const double tile = std::ldexp(1.0, -kChartLevel);
        if (everywhere) {
            w.spec.ownBlocksUpTo = 3;
            // 500 pans of up to 5,000 pixels east of the start.
            w.spec.ownBlocksIn = {
                {kCentreX - 4 * tile, kCentreY - 4 * tile, kCentreX + 24 * tile, kCentreY + 4 * tile}};
        } else {
            w.spec.ownBlocksIn = {
                {kCentreX - 2 * tile, kCentreY - 1.5 * tile, kCentreX + 2 * tile, kCentreY + 1.5 * tile}};
        }
        w.dir = bench_chart::writeDetailChart("capi-bench", w.spec);
        return written.emplace(key, w).first->second;
    }
};

Charts& charts() {
    static Charts* c = new Charts;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

struct Engine {
    std::string dir;  // of the chart open
    double lat, lon;
    int level = kChartLevel;
    int width = 800, height = 480;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(1024 * 768 * 2);

    Engine() {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        JubCapiSetTickSource(tick);
        vInitQt();
        SetViewSize(1024, 768);
        lat = WebMercator::YToLat((0.5 - kCentreY) * WebMercator::ec);
        lon = WebMercator::XToLon((kCentreX - 0.5) * WebMercator::ec);
        open(charts().scales().dir);
        view(kChartLevel, 0.3 / WebMercator::degreesToRadians);
        at(0);
    }
    ~Engine() {
        vCloseJubChart();
        JubCapiSetTickSource(nullptr);
    }
    // The chart in folder as the chart task opens one: nothing of it read before, no label
    // measured; the view stays as it was set.
    void open(const std::string& folder) {
        dir = folder;
        quietly([&] {
            vCloseJubChart();
            vInitJubChart();
            vAddMapFilePath(dir.data());
            vUpdateJubChartSource();
        });
        JubTextBoxCache::Clear();
        SetViewSize(1024, 768);
    }
    // The chart in folder, opened only when another is open.
    void use(const std::string& folder) {
        if (folder != dir) open(folder);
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
        SetViewPosition(lat, WebMercator::XToLon((kCentreX - 0.5) * WebMercator::ec + dxPixels * mmpp));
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
// layer the squares, filled feature by feature as the engine's z-order draws them, then each
// point's icon and, decluttered, its label, all in the frame's pixels.
class Reference {
public:
    explicit Reference(const tessix_test::FrameChartSpec& spec)
        : m_spec(spec), m_icon(16, 16, QImage::Format_ARGB32_Premultiplied), m_font("DejaVu Sans", 9) {
        m_icon.fill(Qt::transparent);
        QPainter p(&m_icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 20, 20), 2.5));
        p.setBrush(QColor(40, 160, 40));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        const uint32_t* c = tessix_test::kFrameChartColours.data();
        m_brushes = {QBrush(QColor::fromRgb(c[2])), QBrush(QColor::fromRgb(c[3])),
                     QBrush(QColor::fromRgb(c[4]))};
        // Each label's box about its text's origin, measured once as a plain program would.
        const QFontMetricsF metrics(m_font);
        for (int i = 0; i < spec.pointsPerTile; i++) {
            m_labels << QString("Mark %1").arg(i);
            m_boxes.push_back(metrics.boundingRect(m_labels.back()).adjusted(-8, -8, 8, 8));
        }
    }

    void draw(QImage& frame, JubView& view) {
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), QColor::fromRgb(tessix_test::kFrameChartColours[1]));
        painter.setPen(Qt::NoPen);
        painter.setFont(m_font);
        const QRectF shown(-20, -20, frame.width() + 40, frame.height() + 40);
        const std::vector<JubTileId> tiles = chartTiles(view);
        for (const JubTileId& tile : tiles) {
            painter.setTransform(view.QPainterTileToFrame(tile));
            for (int layer = 0; layer < kLayers; layer++) {
                const Objects& objects = of(tile, layer);
                for (int feature = 0; feature < 3; feature++) {
                    painter.setBrush(m_brushes[feature]);
                    for (const QPolygonF& square : objects.squares[feature]) painter.drawPolygon(square);
                }
            }
        }
        painter.resetTransform();
        painter.setPen(Qt::black);
        m_placed.clear();
        for (const JubTileId& tile : tiles) {
            const QTransform toFrame = view.QPainterTileToFrame(tile);
            for (int layer = 0; layer < kLayers; layer++) {
                const Objects& objects = of(tile, layer);
                for (size_t i = 0; i < objects.points.size(); i++) {
                    const QPointF p = toFrame.map(objects.points[i]);
                    if (!shown.contains(p)) continue;
                    painter.drawImage(p - QPointF(8, 8), m_icon);
                    const QPointF origin = p + QPointF(10, 4);
                    const QRectF box = m_boxes[i].translated(origin);
                    if (std::any_of(m_placed.begin(), m_placed.end(),
                                    [&](const QRectF& placed) { return placed.intersects(box); }))
                        continue;
                    m_placed.push_back(box);
                    painter.drawText(origin, m_labels[(int)i]);
                }
            }
        }
    }

private:
    struct Objects {
        std::array<std::vector<QPolygonF>, 3> squares;
        std::vector<QPointF> points;
    };

    // A tile's objects, made on first use (the benchmarks draw the reference once untimed first).
    const Objects& of(const JubTileId& tile, int layer) {
        const auto key = std::make_tuple(tile.GetLevel(), tile.GetX(true), tile.GetY(), layer);
        const auto found = m_objects.find(key);
        if (found != m_objects.end()) return found->second;
        const tessix_test::DetailTile d =
            tessix_test::frameChartDetail(m_spec, tile.GetX(true), tile.GetY(), tile.GetLevel(), layer);
        Objects o;
        for (const tessix_test::FrameArea& a : d.squares)
            o.squares[a.feature].push_back(
                QPolygonF(QRectF(QPointF(a.left, a.top), QPointF(a.right, a.bottom))));
        for (const auto& p : d.points) o.points.push_back(QPointF(p[0], p[1]));
        return m_objects.emplace(key, std::move(o)).first->second;
    }

    // The chart's tiles under the view's tiles, as the engine draws them.
    static std::vector<JubTileId> chartTiles(JubView& view) {
        std::set<JubTileId> tiles;
        const int level = view.MaxLevel(), up = std::max(0, level - kChartLevel);
        const JubTileIdVectorPtr native = view.GetNativeTiles(JubTileId::Root(), level);
        for (const JubTileId& t : *native)
            tiles.insert(JubTileId(t.GetX() >> up, t.GetY() >> up, level - up));
        return std::vector<JubTileId>(tiles.begin(), tiles.end());
    }

    tessix_test::FrameChartSpec m_spec;
    QImage m_icon;
    QFont m_font;
    std::vector<QBrush> m_brushes;
    QStringList m_labels;
    std::vector<QRectF> m_boxes;
    std::vector<QRectF> m_placed;
    std::map<std::tuple<int, int, int, int>, Objects> m_objects;
};

void BM_CapiReuse(benchmark::State& state) {
    Engine& e = engine();
    e.use(charts().scales().dir);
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
// CPU caches flushed; our time is the iteration's. The reference draws once untimed first, to make
// its objects.
template <typename Prepare, typename Ours>
void againstQPainter(benchmark::State& state, Reference& reference, bool cold, Prepare&& prepare, Ours&& ours,
                     const char* perName) {
    Engine& e = engine();
    std::vector<U8> junk(cold ? tessix_bench::kFlushBytes : 0, 1);
    QImage frame(e.width, e.height, QImage::Format_RGB16);
    double oursSeconds = 0, refSeconds = 0;
    long calls = 0;
    bool first = true;
    for (auto _ : state) {
        prepare();
        if (cold) tessix_bench::flushCaches(junk);
        const auto t0 = std::chrono::steady_clock::now();
        calls += ours();
        const auto t1 = std::chrono::steady_clock::now();
        // The view the engine drew, for the reference to draw.
        JubView view(*JubCapi().m_pJubView);
        if (first) reference.draw(frame, view);
        first = false;
        if (cold) tessix_bench::flushCaches(junk);
        const auto t2 = std::chrono::steady_clock::now();
        reference.draw(frame, view);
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

// Kept from benchmark to benchmark, as it takes long to make; dropped before memory is measured.
std::unique_ptr<Reference> s_scalesReference;
Reference& scalesReference() {
    if (!s_scalesReference) s_scalesReference.reset(new Reference(charts().scales().spec));
    return *s_scalesReference;
}

// A new frame of the open chart; cold, the chart is opened again first.
void newFrames(benchmark::State& state, Reference& reference, bool cold) {
    Engine& e = engine();
    // Opened and drawn once, so that warm frames find what a drawn chart keeps.
    e.dropRenderStates();
    e.untilComplete();
    againstQPainter(
        state, reference, cold,
        [&] {
            if (cold)
                e.open(e.dir);
            else
                e.dropRenderStates();
            s_cadence += 250;
        },
        [&] { return e.untilComplete(); }, "ms_per_frame");
}

void BM_CapiFrame(benchmark::State& state) {
    Engine& e = engine();
    e.use(charts().scales().dir);
    e.frame((int)state.range(0));
    e.view(kLevels[state.range(1)], state.range(2) ? kTurn : 0);
    e.at(0);
    newFrames(state, scalesReference(), state.range(3) != 0);
}
BENCHMARK(BM_CapiFrame)
    ->ArgNames({"size", "scale", "turned", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CapiObjects(benchmark::State& state) {
    Engine& e = engine();
    const int squares = (int)state.range(0), points = (int)state.range(1);
    const Charts::Written& chart = charts().series(squares, points);
    // Made again each time, so that the memory benchmark finds none of it.
    Reference reference(chart.spec);
    e.use(chart.dir);
    e.frame(0);
    e.view(kChartLevel, 0);
    e.at(0);
    newFrames(state, reference, state.range(2) != 0);
}
BENCHMARK(BM_CapiObjects)
    ->ArgNames({"squares", "points", "cold"})
    ->ArgsProduct({{30, 334, 1000, 3000, 10000}, {kPoints}, {0, 1}})
    ->ArgsProduct({{kSquares}, {10, 200, 600}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CapiPan(benchmark::State& state) {
    Engine& e = engine();
    e.use(charts().scales().dir);
    e.frame((int)state.range(0));
    e.view(kLevels[state.range(1)], state.range(2) ? kTurn : 0);
    e.at(0);
    e.dropRenderStates();
    e.complete();
    // 40 pixels a call, east and back again as a user's pan goes, not between two places that a
    // render state kept for each would answer: across 5,000 pixels, or a quarter of the world where
    // that is narrower, so that tile edges are crossed and tiles come in as they do on the unit.
    const int steps = std::min(125, (256 << kLevels[state.range(1)]) / 4 / 40);
    int step = 0;
    againstQPainter(
        state, scalesReference(), state.range(3) != 0,
        [&] {
            s_cadence += 250;
            const int i = ++step % (2 * steps);
            e.at(40.0 * (i < steps ? i : 2 * steps - i));
        },
        [&] { return e.untilComplete(); }, "ms_per_pan");
    e.at(0);
}
BENCHMARK(BM_CapiPan)
    ->ArgNames({"size", "scale", "turned", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Resident memory now (VmRSS) or at its peak since the last reset (VmHWM), in MB; the reset is
// Linux's clear_refs.
double residentMegabytes(const char* field = "VmHWM:") {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return atof(line.c_str() + strlen(field)) / 1024;
    return 0;
}

void BM_CapiPanMemory(benchmark::State& state) {
    Engine& e = engine();
    e.use(charts().scales().dir);
    e.frame(1);
    e.view(kChartLevel, kTurn);
    e.at(0);
    e.dropRenderStates();
    e.complete();
    // What the chart writer and the references held goes back first: the peak is the engine's.
    s_scalesReference.reset();
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    state.counters["start_MB"] = residentMegabytes("VmRSS:");
    double peak = 0;
    for (auto _ : state) {
        // 40 pixels a call, 5,000 east and back again.
        for (int i = 0; i < 500; i++) {
            s_cadence += 250;
            e.at(40.0 * (i % 250 < 125 ? i % 125 : 125 - i % 125));
            e.untilComplete();
        }
        peak = std::max(peak, residentMegabytes());
    }
    state.counters["peak_MB"] = peak;
    e.at(0);
}
BENCHMARK(BM_CapiPanMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// Follow-the-contour: selecting a contour that runs over four tiles through the C interface
// (start search, both walks of up to 800 m, highlight contours), and one follow path (450 m walk,
// offset, knots, 8 m resampling), each against a plain loop over the segment lengths of the same
// walked polyline.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QtGui/QGuiApplication>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "chartengine/capi/jub_quillet_ftc.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/query/jub_chart_ftc.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_contours.h"

using namespace JubLib;

namespace {

// Level 16 near the equator: a tile is about 611 m; a wavy 10 m contour crosses four tiles, and
// the selection, made near the middle one's edge, walks into all four.
constexpr int kLevel = 16, kX = 91, kY = 32767;

JubLocation locationOf(int tile, double px, double py) {
    double lat, lon;
    const double n = std::ldexp(1.0, kLevel);
    WebMercator::RootToLatLon((kX + tile + px / 256) / n, (kY + py / 256) / n, lat, lon);
    return JubLocation(lat, lon);
}

double wave(double x) {
    return 128 + 10 * std::sin(x / 17.0);
}

struct Chart {
    std::string dir;
    JubLocation start = locationOf(1, 240, wave(256 + 240));
    Chart() {
        std::string templ = (std::filesystem::temp_directory_path() / "ftc-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        tessix_test::ContourChartSpec spec;
        spec.features = {{5, 10, tessix_test::ContourDepth::Chart}};
        for (int t = 0; t < 4; t++) {
            tessix_test::ContourChain chain;
            for (int x = 0; x <= 256; x += 4) chain.points.push_back({(double)x, wave(256.0 * t + x)});
            spec.tiles.push_back({kX + t, kY, kLevel, {{0, {chain}}}, false});
        }
        if (!tessix_test::contourChart(spec).write(dir + "/contours.jub")) abort();
        if (!QGuiApplication::instance()) vInitQt();
        vInitJubChart();
        vAddMapFilePath(const_cast<char*>(dir.c_str()));
        vUpdateJubChartSource();
        SetViewSize(480, 320);
        SetViewPosition(start.lat, start.lon);
        SetViewScale(1);
        vSetJubViews();
        Vossart::JubChartFtc::vSetTrace(false);
    }
    ~Chart() { std::filesystem::remove_all(dir); }
};

Chart& chart() {
    static Chart c;
    return c;
}

// Tile column of a longitude at the chart's level.
int tileOf(double lon) {
    return (int)std::floor((lon + 180.0) / 360.0 * std::ldexp(1.0, kLevel));
}

double plainLengths(const Vossart::JubChartContour& path) {
    double sum = 0;
    for (size_t i = 1; i < path.size(); i++)
        sum +=
            Vossart::JubChartFtc::dGetDistanceBetweenPoints(path[i - 1].originalPoint, path[i].originalPoint);
    return sum;
}

// Warm: the chart set's blocks are read already. Cold: the chart set is built anew (untimed)
// before each selection, as after the chart task changed the chart folders.
void ftcInit(benchmark::State& state, bool cold) {
    Chart& c = chart();
    double ours = 0, plain = 0;
    int tiles = 0;
    for (auto _ : state) {
        if (cold) {
            vUpdateJubChartSource();
            vSetJubViews();
        }
        const auto t0 = std::chrono::steady_clock::now();
        const BOOLEAN found = bInitFtc(c.start.lat, c.start.lon, 10);
        const auto t1 = std::chrono::steady_clock::now();
        if (!found) {
            state.SkipWithError("no contour");
            break;
        }
        // The same walked points measured by a plain loop.
        Vossart::JubChartContour walked;
        for (unsigned i = 0; i < s32GetRightContourPointCount(); i++) {
            const VOSSARTLATLONG p = vGetRightContourPoint(i);
            walked.push_back({{WebMercator::LonToX(p.lon, true), WebMercator::LatToY(p.lat)}, {}, {}});
        }
        const VOSSARTLATLONG west = vGetLeftContourPoint(s32GetLeftContourPointCount() - 1);
        const VOSSARTLATLONG east = vGetRightContourPoint(s32GetRightContourPointCount() - 1);
        tiles = tileOf(east.lon) - tileOf(west.lon) + 1;
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainLengths(walked));
        const auto t3 = std::chrono::steady_clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        ours += each;
        plain += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["ms"] = state.iterations() ? ours * 1e3 / (double)state.iterations() : 0;
    state.counters["vs_plain"] = ours > 0 ? plain / ours : 0;
    state.counters["tiles"] = tiles;
    vClearFtc();
}

void BM_FtcInit(benchmark::State& state) {
    ftcInit(state, false);
}
BENCHMARK(BM_FtcInit)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_FtcInitCold(benchmark::State& state) {
    ftcInit(state, true);
}
BENCHMARK(BM_FtcInitCold)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FtcFollowPath(benchmark::State& state) {
    Chart& c = chart();
    // The unit follows a contour it has selected: the selection gives the render assets their
    // view options, and this benchmark must run without the selection's.
    if (!bInitFtc(c.start.lat, c.start.lon, 10)) {
        state.SkipWithError("no contour");
        return;
    }
    vClearFtc();
    JubCapiState& s = JubCapi();
    const double radius = 10 / (std::cos(c.start.lat * WebMercator::degreesToRadians) * WebMercator::ec);
    const JubContourFollowerPtr follower = JubContourFollower::Create(
        s.m_pJubFileWithBackground, s.m_pRenderAssets, kLevel, c.start, 0, radius, {});
    if (!follower->Found()) {
        state.SkipWithError("no contour");
        return;
    }
    Vossart::JubChartFtc ftc(follower);
    double ours = 0, plain = 0;
    size_t points = 0;
    for (auto _ : state) {
        follower->ResetToStart();
        const auto t0 = std::chrono::steady_clock::now();
        points = ftc.rGetFTCContour(1, 0, 0, 10).size();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainLengths(ftc.rGetPickedFTCContour()));
        const auto t2 = std::chrono::steady_clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        ours += each;
        plain += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
    }
    state.counters["ms"] = state.iterations() ? ours * 1e3 / (double)state.iterations() : 0;
    state.counters["vs_plain"] = ours > 0 ? plain / ours : 0;
    state.counters["points"] = (double)points;
}
BENCHMARK(BM_FtcFollowPath)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The point query behind the proximity search among 100,000 point objects of one chart (0.5 degree
// square, every level down to 12): a search of 200 m around a point, ten nearest, at the view's
// level 14, cold (the chart just opened) and warm. The reference, timed in the same run, is a
// plain scan of the same points' squared distances keeping the ten nearest: vs_plain_scan is the
// scan's time over ours (the target is 20 ms a search).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/query/jub_query.h"
#include "chartengine/query/jub_view_options.h"
#include "fixtures/chart_points.h"

using namespace JubLib;

namespace {

constexpr int kPoints = 100000;

struct Points {
    std::string dir, path;
    std::vector<std::pair<double, double>> roots;
    Points() {
        std::string templ = (std::filesystem::temp_directory_path() / "query-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        tessix_test::PointChartSpec spec;
        spec.level = 12;
        tessix_test::DefinitionRecord d;
        d.point = 3;
        d.queryFlags = 1;
        spec.definitions = {d};
        std::mt19937 random(11);
        std::uniform_real_distribution<double> lat(49.75, 50.25), lon(-1.25, -0.75);
        for (int i = 0; i < kPoints; i++) {
            spec.features.push_back({0, {}});
            spec.points.push_back({lat(random), lon(random), i});
            double rx, ry;
            tessix_test::storedRoot(spec.points.back().lat, spec.points.back().lon, 12, rx, ry);
            roots.push_back({rx, ry});
        }
        path = dir + "/points.jub";
        if (!tessix_test::pointChart(spec).write(path)) abort();
    }
    ~Points() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    JubFileWithBackgroundPtr open() const {
        const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
        set->SetBasemap(QString::fromStdString(path));
        return set;
    }
};

const Points& points() {
    static const Points p;
    return p;
}

JubLocation at(int i) {
    return JubLocation(49.9 + (i % 17) * 0.01, -1.1 + (i % 13) * 0.015);
}

// 200 m of ground at 50 degrees in root units.
const double kRadius = 200.0 / (std::cos(50.0 * M_PI / 180) * 40075016.68557849);

double plainScan(JubLocation l) {
    const QPointF c = l.ToRoot();
    std::vector<double> best;
    for (const auto& p : points().roots) {
        const float dx = (float)c.x() - (float)p.first, dy = (float)c.y() - (float)p.second;
        const double d = (double)dx * dx + (double)dy * dy;
        if (d < kRadius * kRadius) best.push_back(d);
    }
    const size_t n = std::min<size_t>(10, best.size());
    std::partial_sort(best.begin(), best.begin() + n, best.end());
    return n ? best[0] : 0;
}

double scanSeconds() {
    const auto start = std::chrono::steady_clock::now();
    double sink = 0;
    for (int i = 0; i < 20; i++) sink += plainScan(at(i));
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 20;
}

void search(benchmark::State& state, bool cold) {
    points();
    JubFileWithBackgroundPtr set = points().open();
    JubRenderAssetsPtr assets(new JubRenderAssets(set->file(0)->GetPresentation(), set->settings()));
    assets->SetViewOptions(JubViewOptionsPtr(new JubViewOptions));
    int i = 0;
    size_t found = 0;
    double ours = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            set = points().open();
            assets.reset(new JubRenderAssets(set->file(0)->GetPresentation(), set->settings()));
            assets->SetViewOptions(JubViewOptionsPtr(new JubViewOptions));
            state.ResumeTiming();
        }
        JubLocation l = at(i++);
        const auto t0 = std::chrono::steady_clock::now();
        found += set->Query(kRadius, 14, l, 0, 10, JubQueryFlags_ChartInfo, 0, {}, assets)->size();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["found_per_search"] =
        benchmark::Counter((double)found / std::max<int64_t>(1, state.iterations()));
    // The scan's seconds per search over ours.
    state.counters["vs_plain_scan"] = ours > 0 ? scanSeconds() * (double)state.iterations() / ours : 0;
}

void BM_ProximitySearchWarm(benchmark::State& state) {
    search(state, false);
}
void BM_ProximitySearchCold(benchmark::State& state) {
    search(state, true);
}
BENCHMARK(BM_ProximitySearchWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProximitySearchCold)->Unit(benchmark::kMillisecond);

}  // namespace

// The view's tile test and tile enumeration and the Web Mercator conversions, warm and with the
// caches flushed before each pass:
// - TileIncludes: Includes of every tile around an 800 × 480 frame rotated 30° (ns_per_tile),
//   against a plain separating-axis test of the same tile squares and frame rectangle
//   (vs_plain_sat: its time over ours).
// - NativeTiles: GetNativeTiles of that frame (us_per_call), against the plain test of every tile
//   of the frame's bounding box at the level (vs_plain_sat).
// - MercatorForward / MercatorInverse: degrees to root coordinates and Mercator metres to degrees
//   over a million points (points_per_s), against a plain log(tan()) or atan(exp()) loop
//   (vs_log_tan, vs_atan_exp).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "chartengine/tiles/jub_view.h"
#include "chartengine/tiles/web_mercator.h"
#include "frame_timing.h"

using namespace JubLib;
using tessix_bench::againstReference;

namespace {

JubView rotatedFrame() {
    JubMMPointF centre;
    centre.x = 1.3e6;
    centre.y = 6.1e6;
    // A scale half-way into its level, as the chart task sets it.
    JubView view(800, 480, 1, M_PI / 6, centre, 192);
    view.SetLevel(12);
    return view;
}

// The plain reference: a rotated rectangle against an axis-aligned square by separating axes.
struct PlainFrame {
    double cx, cy, ux, uy, vx, vy, hw, hh;
    explicit PlainFrame(const JubView& view) {
        const JubPolygon& p = view.RootCoverage();
        cx = (p[0].x() + p[2].x()) / 2;
        cy = (p[0].y() + p[2].y()) / 2;
        const double wx = p[1].x() - p[0].x(), wy = p[1].y() - p[0].y();
        const double gx = p[3].x() - p[0].x(), gy = p[3].y() - p[0].y();
        hw = std::hypot(wx, wy) / 2;
        hh = std::hypot(gx, gy) / 2;
        ux = wx / (2 * hw);
        uy = wy / (2 * hw);
        vx = gx / (2 * hh);
        vy = gy / (2 * hh);
    }
    bool meets(double left, double top, double right, double bottom) const {
        const double bx = (left + right) / 2, by = (top + bottom) / 2, e = (right - left) / 2;
        const double dx = bx - cx, dy = by - cy;
        const double ex = hw * std::fabs(ux) + hh * std::fabs(vx),
                     ey = hw * std::fabs(uy) + hh * std::fabs(vy);
        if (std::fabs(dx) > e + ex || std::fabs(dy) > e + ey) return false;
        if (std::fabs(dx * ux + dy * uy) > hw + e * (std::fabs(ux) + std::fabs(uy))) return false;
        return std::fabs(dx * vx + dy * vy) <= hh + e * (std::fabs(vx) + std::fabs(vy));
    }
};

// The tiles of the level in the frame's bounding box, with a margin of two tiles, and their parents.
std::vector<JubTileId> tilesAround(JubView& view) {
    const JubPolygon& p = view.RootCoverage();
    double x0 = p[0].x(), x1 = x0, y0 = p[0].y(), y1 = y0;
    for (int i = 1; i < 4; i++) {
        x0 = std::min(x0, p[i].x());
        x1 = std::max(x1, p[i].x());
        y0 = std::min(y0, p[i].y());
        y1 = std::max(y1, p[i].y());
    }
    std::vector<JubTileId> tiles;
    for (int level : {view.MaxLevel() - 1, view.MaxLevel()}) {
        const int n = 1 << level;
        for (int y = (int)(y0 * n) - 2; y <= (int)(y1 * n) + 2; y++) {
            for (int x = (int)(x0 * n) - 2; x <= (int)(x1 * n) + 2; x++) tiles.emplace_back(x, y, level);
        }
    }
    return tiles;
}

// Each cold pass flushes 32 MiB before ours and before the reference: the cold runs take a fixed
// number of passes to stay short.
struct Cold {
    std::vector<U8> junk;
    explicit Cold(bool cold) : junk(cold ? tessix_bench::kFlushBytes : 0, 1) {}
    void operator()(int) {
        if (!junk.empty()) tessix_bench::flushCaches(junk);
    }
};

void BM_TileIncludes(benchmark::State& state) {
    JubView view = rotatedFrame();
    const PlainFrame plain(view);
    const std::vector<JubTileId> tiles = tilesAround(view);
    Cold cold(state.range(0) != 0);
    const double seconds = againstReference(
        state, "vs_plain_sat", cold,
        [&](int) {
            int n = 0;
            for (const JubTileId& t : tiles) n += view.Includes(t);
            benchmark::DoNotOptimize(n);
        },
        [&](int) {
            int n = 0;
            for (const JubTileId& t : tiles) n += plain.meets(t.Left(), t.Top(), t.Right(), t.Bottom());
            benchmark::DoNotOptimize(n);
        });
    state.counters["ns_per_tile"] = seconds * 1e9 / ((double)state.iterations() * tiles.size());
    state.counters["tiles"] = (double)tiles.size();
}
BENCHMARK(BM_TileIncludes)->ArgName("cold")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileIncludes)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_NativeTiles(benchmark::State& state) {
    JubView view = rotatedFrame();
    const PlainFrame plain(view);
    const int level = view.MaxLevel(), n = 1 << level;
    std::vector<JubTileId> box;
    for (const JubTileId& t : tilesAround(view)) {
        if (t.GetLevel() == level) box.push_back(t);
    }
    Cold cold(state.range(0) != 0);
    size_t found = 0;
    const double seconds = againstReference(
        state, "vs_plain_sat", cold,
        [&](int) {
            JubTileIdVectorPtr tiles = view.GetNativeTiles(JubTileId::Root(), level);
            found = tiles->size();
            benchmark::DoNotOptimize(tiles);
        },
        [&](int) {
            std::vector<JubTileId> tiles;
            for (const JubTileId& t : box) {
                const double s = 1.0 / n;
                if (plain.meets(t.GetX() * s, t.GetY() * s, (t.GetX() + 1) * s, (t.GetY() + 1) * s))
                    tiles.push_back(t);
            }
            benchmark::DoNotOptimize(tiles);
        });
    state.counters["us_per_call"] = seconds * 1e6 / (double)state.iterations();
    state.counters["tiles"] = (double)found;
}
BENCHMARK(BM_NativeTiles)->ArgName("cold")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NativeTiles)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

const size_t kPoints = 1 << 20;

std::vector<double> randomValues(double lo, double hi, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<double> v(kPoints);
    for (double& x : v) x = d(rng);
    return v;
}

void BM_MercatorForward(benchmark::State& state) {
    const std::vector<double> lat = randomValues(-85, 85, 1), lon = randomValues(-180, 180, 2);
    std::vector<double> x(kPoints), y(kPoints);
    Cold cold(state.range(0) != 0);
    const double seconds = againstReference(
        state, "vs_log_tan", cold,
        [&](int) {
            for (size_t i = 0; i < kPoints; i++) {
                x[i] = WebMercator::EastToRootTile(WebMercator::LonToX(lon[i], true));
                y[i] = WebMercator::NorthToRootTile(WebMercator::LatToY(lat[i]));
            }
            benchmark::ClobberMemory();
        },
        [&](int) {
            for (size_t i = 0; i < kPoints; i++)
                y[i] = std::log(std::tan(0.7853981633974483 + lat[i] * 0.0087266));
            benchmark::ClobberMemory();
        });
    state.counters["points_per_s"] = (double)state.iterations() * kPoints / seconds;
}
BENCHMARK(BM_MercatorForward)->ArgName("cold")->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MercatorForward)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_MercatorInverse(benchmark::State& state) {
    const std::vector<double> mx = randomValues(-3e7, 3e7, 3), my = randomValues(-2e7, 2e7, 4);
    std::vector<double> lat(kPoints), lon(kPoints);
    Cold cold(state.range(0) != 0);
    const double seconds = againstReference(
        state, "vs_atan_exp", cold,
        [&](int) {
            for (size_t i = 0; i < kPoints; i++) {
                lat[i] = WebMercator::YToLat(my[i]);
                lon[i] = WebMercator::XToLon(mx[i]);
            }
            benchmark::ClobberMemory();
        },
        [&](int) {
            for (size_t i = 0; i < kPoints; i++) lat[i] = std::atan(std::exp(my[i] * 1.5678e-07));
            benchmark::ClobberMemory();
        });
    state.counters["points_per_s"] = (double)state.iterations() * kPoints / seconds;
}
BENCHMARK(BM_MercatorInverse)->ArgName("cold")->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MercatorInverse)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

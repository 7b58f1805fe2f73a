// Lake chart library hot paths. A 256 x 256 tile stretched into 512 x 512 pixels of the work
// bitmap, and the 932 x 932 work bitmap of an 800 x 480 output turned by 30 degrees into it, each
// against memcpy of the bytes it writes (vs_memcpy: memcpy's time over ours), warm and with the CPU
// caches flushed (cold). The UTM conversions the render makes per frame and per position, forward
// and the refined inverse, against GeographicLib's transverse Mercator (vs_geographiclib: its time
// over ours) on the same 1,024 positions of a zone.

#include <benchmark/benchmark.h>
#include <string.h>

#include <GeographicLib/TransverseMercator.hpp>
#include <chrono>
#include <cmath>
#include <vector>

#include "frame_timing.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_utm.h"
#include "lakechart/zvl_stretch.h"

namespace {

// The library heap of the benchmarks, set once.
void libraryHeap() {
    static std::vector<U64> heap(4u << 20);  // 32 MiB
    static const bool set = ClSetHeap(heap.data(), heap.size() * sizeof heap[0]) == 1;
    if (!set) abort();
}

// Times ours() and a memcpy of bytes alternately; cold flushes the CPU caches before each.
template <typename F>
void againstMemcpy(benchmark::State& state, bool cold, size_t bytes, F&& ours) {
    using Clock = std::chrono::steady_clock;
    std::vector<U8> junk(cold ? tessix_bench::kFlushBytes : 0, 1), src(bytes, 3), dst(bytes, 4);
    double oursSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        if (cold) tessix_bench::flushCaches(junk);
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        if (cold) tessix_bench::flushCaches(junk);
        const auto t2 = Clock::now();
        memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += each;
        copySeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["vs_memcpy"] = oursSeconds > 0 ? copySeconds / oursSeconds : 0;
}

// A tile as the render gets one: 256 colours, pixels in patches.
struct Tile {
    std::vector<U8> pixels = std::vector<U8>(256 * 256);
    CL_RGBQUAD quads[256];
    Tile() {
        for (int i = 0; i < 256; i++) quads[i] = {(U8)i, (U8)(255 - i), (U8)(i * 7), 0};
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++) pixels[(size_t)y * 256 + x] = (U8)((x / 9 + y / 7 * 5) & 255);
    }
};

// range(0): 1 cold; range(1): 1 with the work palette emptied first, so that every colour is new.
void BM_LakeStretch256To512(benchmark::State& state) {
    libraryHeap();
    static Tile tile;
    static ClChartInstance instance{};
    if (!instance.bmChart.pixels && !BmCreate(&instance.bmChart, 512, 512, nullptr)) abort();
    const bool newColours = state.range(1) != 0;
    againstMemcpy(state, state.range(0) != 0, 512 * 512, [&] {
        if (newColours) PaletteClear(&instance.bmChart.palette);
        StretchZvlBits(&instance, 0, 0, 512, 512, 0, 0, 256, 256, tile.pixels.data(), 256, 256, 256,
                       tile.quads);
    });
    benchmark::DoNotOptimize(instance.bmChart.pixels[1000]);
}
BENCHMARK(BM_LakeStretch256To512)
    ->ArgNames({"cold", "new_colours"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_LakeRotateCopy932To800x480(benchmark::State& state) {
    libraryHeap();
    static ClPaletteBitmap work{};
    if (!work.pixels) {
        if (!BmCreate(&work, 932, 932, nullptr)) abort();
        for (int i = 0; i < 932 * 932; i++) work.pixels[i] = (U8)(i * 31 / 1000);
    }
    static std::vector<U8> out(800 * 480);
    againstMemcpy(state, state.range(0) != 0, out.size(),
                  [&] { BmRotateCopy(&work, 466, 466, 30, out.data(), 800, 480); });
    benchmark::DoNotOptimize(out[1000]);
}
BENCHMARK(BM_LakeRotateCopy932To800x480)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 1,024 positions of zone 15 out to 3 degrees from its central meridian, with their grid values.
struct Positions {
    static constexpr int kCount = 1024;
    std::vector<double> lat, lon, easting, northing;
    std::vector<int> hemisphere;
    Positions() {
        char text[8];
        for (int i = 0; i < kCount; i++) {
            lat.push_back(-60 + 120.0 * ((i * 37) % kCount) / kCount);
            lon.push_back(-96 + 6.0 * ((i * 101) % kCount) / kCount);
            hemisphere.push_back(lat.back() < 0 ? 0 : 1);
            double n, e;
            LLtoUTM(UTM_WGS84, lat.back(), lon.back(), &n, &e, 15, text, hemisphere.back());
            easting.push_back(e);
            northing.push_back(n);
        }
    }
};

// Each iteration converts every position with ours(i), then with ref(i): our time per position
// and the reference's time over ours.
template <typename Ours, typename Ref>
void perPosition(benchmark::State& state, Ours&& ours, Ref&& ref) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, refSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < Positions::kCount; i++) ours(i);
        const auto t1 = Clock::now();
        for (int i = 0; i < Positions::kCount; i++) ref(i);
        const auto t2 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += each;
        refSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
    }
    state.counters["ns_per_position"] =
        state.iterations() ? oursSeconds * 1e9 / ((double)state.iterations() * Positions::kCount) : 0;
    state.counters["vs_geographiclib"] = oursSeconds > 0 ? refSeconds / oursSeconds : 0;
}

void BM_LakeUtmForward(benchmark::State& state) {
    static const Positions p;
    const GeographicLib::TransverseMercator& tm = GeographicLib::TransverseMercator::UTM();
    double sink = 0;
    perPosition(
        state,
        [&](int i) {
            char text[8];
            double n, e;
            LLtoUTM(UTM_WGS84, p.lat[i], p.lon[i], &n, &e, 15, text, p.hemisphere[i]);
            sink += n + e;
        },
        [&](int i) {
            double x, y;
            tm.Forward(-93, p.lat[i], p.lon[i], x, y);
            sink += x + y;
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_LakeUtmForward)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LakeUtmInverseRefined(benchmark::State& state) {
    static const Positions p;
    const GeographicLib::TransverseMercator& tm = GeographicLib::TransverseMercator::UTM();
    double sink = 0;
    perPosition(
        state,
        [&](int i) {
            double lat, lon;
            UTMtoLL(UTM_WGS84, p.northing[i], p.easting[i], 15, p.hemisphere[i], &lat, &lon);
            sink += lat + lon;
        },
        [&](int i) {
            double lat, lon;
            tm.Reverse(-93, p.easting[i] - 500000, p.northing[i] - (p.hemisphere[i] ? 0 : 10000000), lat,
                       lon);
            sink += lat + lon;
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_LakeUtmInverseRefined)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

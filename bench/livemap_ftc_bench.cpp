// Follow-the-contour on a full live map (1015 x 1015 cells of a cone, contours every metre): the
// query at a cursor (search, trace map, chains, orientation, previews) against a plain pass that
// computes every cell's contour band once ("vs_band_pass"), and a route build with an offset
// (smoothing, offset, loop removal and thinning of both chains, the highlight) against a plain loop
// over the chosen chain's segment lengths ("vs_segment_loop"), both measured in the same run; beside
// them the chain's smoothing, headings and offset alone against the same loop
// ("arith_vs_segment_loop"). Cold runs evict the caches before each iteration; warm runs repeat on
// the same data.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "livemap/u_livemapper_ftc.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_ftc.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLat = 57.8, kLon = 11.6;

// A cone 2 m deep at the map centre, 0.02 m deeper a metre outward: the contour 150 m out is a
// circle of about 950 cells.
struct FullMap {
    FullMap() {
        U_MAPGENERATOR_vInit();
        U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
        QZShmGrid.s32CurrentArray = 0;
        for (S32 x = 0; x < QZSHMGRID_SIZE; x++)
            for (S32 y = 0; y < QZSHMGRID_SIZE; y++)
                QZShmGrid.s16Depth0[x][y] =
                    x < 1015 && y < 1015 ? (S16)std::lround((2 + 0.02 * std::hypot(x - 507, y - 507)) * 80)
                                         : (S16)-1;
        QZShmGrid.bValid = TRUE;
        S16* r = MapGenerator.s16M2MRange;
        r[0] = 0, r[1] = 1015, r[2] = 0, r[3] = 1015;
    }
    double cursorLat() const { return kLat; }
    double cursorLon() const {
        return kLon + 150.5 / (MAPGENERATOR_METRES_PER_DEGREE * std::cos(kLat * M_PI / 180));
    }
};

// Every cell's band once, as the search and the trace compute it.
S64 bandPass() {
    S64 sum = 0;
    const double int80 = 80.0;
    for (S32 x = 1; x <= 1022; x++)
        for (S32 y = 1; y <= 1022; y++) {
            const S16 v = QZShmGrid.s16Depth0[x][y];
            if (v != -1 && v > 0) sum += (S64)trunc(v / int80);
        }
    return sum;
}

void evict() {
    static std::vector<U8> junk(64 << 20);
    for (size_t i = 0; i < junk.size(); i += 64) junk[i]++;
    benchmark::DoNotOptimize(junk.data());
}

void BM_LiveMapFtcQuery(benchmark::State& state) {
    static FullMap map;
    const bool cold = state.range(0);
    double query = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) evict();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const S32 mode = U_LIVEMAPPER_s32GetFTCContour(map.cursorLat(), map.cursorLon(), 1.0, 1, 0);
        const auto t1 = Clock::now();
        state.PauseTiming();
        if (mode != 1) {
            state.SkipWithError("no contour");
            return;
        }
        if (cold) evict();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(bandPass());
        const auto t3 = Clock::now();
        state.ResumeTiming();
        query += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["vs_band_pass"] = plain > 0 ? query / plain : 0;
    state.counters["cells"] = MapGenerator_FTCData.s32Ind_A_Index;
}
BENCHMARK(BM_LiveMapFtcQuery)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(10);

// The chosen chain's segment lengths, plainly.
double segmentLoop() {
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    double sum = 0;
    for (S32 k = 1; k < f.s32Ind_A_Index; k++)
        sum += std::hypot((double)(f.s32IndX_A[k] - f.s32IndX_A[k - 1]),
                          (double)(f.s32IndY_A[k] - f.s32IndY_A[k - 1]));
    return sum;
}

// The arithmetic every route build of the chain has to do: the chain as doubles, both smoothing
// filters with an atan heading per point, and the offset with a sine and cosine per point.
double routeArithmetic() {
    static double x[FTC_MAX_CELLS], y[FTC_MAX_CELLS], heading[FTC_MAX_CELLS];
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    const S32 n = f.s32Ind_A_Index;
    for (S32 k = 0; k < n; k++) x[k] = f.s32IndX_A[k], y[k] = f.s32IndY_A[k];
    U_MAPGENERATOR_vSmoothAndGetHeading(x, y, heading, n);
    U_MAPGENERATOR_vOffsetRoute(x, y, heading, n, 3.0);
    return x[n / 2] + y[n / 2];
}

void BM_LiveMapFtcRoute(benchmark::State& state) {
    static FullMap map;
    if (U_LIVEMAPPER_s32GetFTCContour(map.cursorLat(), map.cursorLon(), 1.0, 1, 0) != 1) {
        state.SkipWithError("no contour");
        return;
    }
    const bool cold = state.range(0);
    double route = 0, plain = 0, arithmetic = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) evict();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        U_LIVEMAPPER_bUpdateFTCContour(1, 3.0, FALSE);
        const auto t1 = Clock::now();
        state.PauseTiming();
        if (cold) evict();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(segmentLoop());
        const auto t3 = Clock::now();
        if (cold) evict();
        const auto t4 = Clock::now();
        benchmark::DoNotOptimize(routeArithmetic());
        const auto t5 = Clock::now();
        state.ResumeTiming();
        route += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t3 - t2).count();
        arithmetic += std::chrono::duration<double>(t5 - t4).count();
    }
    state.counters["vs_segment_loop"] = plain > 0 ? route / plain : 0;
    // The required arithmetic alone against the same loop: the floor of any route build.
    state.counters["arith_vs_segment_loop"] = plain > 0 ? arithmetic / plain : 0;
    state.counters["route_points"] = MapGenerator_FTCData.s32Ind_D_Index;
}
// A warm build takes some 50 us against a loop of a few: many of them, so that a busy machine's
// interruptions average out; cold ones are fewer, each eviction sweeping 64 MB.
BENCHMARK(BM_LiveMapFtcRoute)->Arg(0)->ArgName("cold")->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_LiveMapFtcRoute)->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

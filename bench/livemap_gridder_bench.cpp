// The map gridder's sub-tile: 7,562 soundings spread over a full-map sub-tile's selection box,
// collected, swept (one call, no time slice), filled, smoothed and written to the shared grid,
// against the plain way of weighting every sounding into every computed cell (every second column
// and row of the same box, squared distances, the same weight table), both measured in this run.
// The counter "ratio" is the gridder's time over the plain weighting's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "livemap/u_mapgenerator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLat = 57.8, kLon = 11.6, kMetresPerDegree = 111177.4733520388;

struct SubTile {
    std::vector<double> lat, lon;
    std::vector<float> dpt, bt;
    SubTile() {
        U_MAPGENERATOR_vInit();
        U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
        const double cosLat = std::cos(kLat * M_PI / 180.0);
        U32 r = 12345;
        auto next = [&r] { return (r = r * 1103515245u + 12345u) >> 8; };
        for (S32 i = 0; i < 7562; i++) {
            const double e = (next() % 27400) * 0.01 - 137, s = (next() % 27400) * 0.01 - 137;
            lat.push_back(kLat - s / kMetresPerDegree);
            lon.push_back(kLon + e / (kMetresPerDegree * cosLat));
            dpt.push_back((float)(4.0 + e / 50.0 + s / 70.0));
            bt.push_back(0);
        }
    }
    bool collect() {
        MapGenerator.s16TileProcessing = 0;
        MapGenerator.bLocalUpdate = FALSE;
        return U_MAPGENERATOR_bAddMapData(nullptr, nullptr, nullptr, nullptr, 0, lat.data(), lon.data(), dpt.data(),
                                          bt.data(), (S32)lat.size(), FALSE, 0);
    }
};

// Every sounding into every computed cell of the collected sub-tile's box.
S64 plainWeighting() {
    const MapGenerator_Struct& g = MapGenerator;
    const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    S64 cells = 0;
    for (S32 x = t.s16xmin; x < t.s16xmax; x += 2)
        for (S32 y = t.s16ymin; y < t.s16ymax; y += 2) {
            S64 w = 0;
            float v = 0;
            for (S32 j = 0; j < g.s32MapperDataIndex; j++) {
                const S32 dx = g.s32MapDataX[j] - (x - 104) * 10, dy = g.s32MapDataY[j] - (y - 104) * 10;
                const S64 d2 = (S64)dx * dx + (S64)dy * dy;
                if (d2 >= 90000) continue;
                const S32 wi = g.s32IDWeights[d2 / 8];
                w += wi;
                v += (float)wi * g.fMapDataDpt[j];
            }
            if (w) cells += (S64)(v / (float)w);
        }
    return cells;
}

void BM_LiveMapSubTile(benchmark::State& state) {
    SubTile tile;
    double gridder = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!tile.collect()) {
            state.SkipWithError("nothing collected");
            return;
        }
        U_MAPGENERATOR_vTileMapper_V2_Setup();
        while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(1 << 30)) {
        }
        U_MAPGENERATOR_vTileMapper_V2_Finalize();
        const auto t1 = Clock::now();
        state.PauseTiming();
        tile.collect();
        U_MAPGENERATOR_vTileMapper_V2_Setup();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(plainWeighting());
        const auto t3 = Clock::now();
        state.ResumeTiming();
        gridder += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["ratio"] = plain > 0 ? gridder / plain : 0;
    state.counters["soundings"] = 7562;
}
BENCHMARK(BM_LiveMapSubTile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

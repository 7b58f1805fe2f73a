// The live-map manager's steps while a new map is made from 36,000 soundings of the active log (a
// full log spread over the whole map): the load, then the 25 sub-tiles gridded step by step, each
// step handed its 80 ms. The counter "tick_share" is the longest step over the 100 ms update tick it
// must fit in (thread CPU time); "steps" is how many ticks the map took. The first iteration is cold
// (the gridder's tables and the grid's pages fresh), the others warm.

#include <benchmark/benchmark.h>

#include <cmath>

#include "livemap/u_datafilemng.h"
#include "livemap/u_livemapper.h"
#include "livemap/u_mapgenerator.h"
#include "livemap_folder.h"
#include "thread_clock.h"

namespace {

constexpr double kLat = 57.8, kLon = 11.6, kMetresPerDegree = 111177.4733520388;
constexpr S32 kSoundings = 36000;

// The active log full of soundings over the map, a sloping bottom.
void fillActiveLog() {
    DataFileMng_Struct& d = DataFileMng;
    const double cosLat = std::cos(kLat * M_PI / 180.0);
    U32 r = 4711;
    auto next = [&r] { return (r = r * 1103515245u + 12345u) >> 8; };
    for (S32 i = 0; i < kSoundings; i++) {
        const double e = (double)(next() % 100000) * 0.01 - 500, s = (double)(next() % 100000) * 0.01 - 500;
        d.dActiveLogLat[i] = kLat - s / kMetresPerDegree;
        d.dActiveLogLong[i] = kLon + e / (kMetresPerDegree * cosLat);
        d.fActiveLogDpt[i] = (float)(8.0 + e / 80.0 + s / 120.0);
        d.fActiveLogHardness[i] = d.fActiveLogWeed[i] = -1.0f;
    }
    d.s32ActiveLogIndex = kSoundings;
}

void BM_LiveMapManagerStep(benchmark::State& state) {
    tessix_bench::LiveMapFolder folder;
    double longest = 0, steps = 0, cold = -1;
    for (auto _ : state) {
        U_LIVEMAPPER_vInit();
        fillActiveLog();
        U_LIVEMAPPER_vUpdateCenterPosition(kLat, kLon);
        double worst = 0;
        int n = 0;
        do {
            const double t0 = tessix_bench::threadSeconds();
            U_LIVEMAPPER_bUpdateManager();
            const double t = tessix_bench::threadSeconds() - t0;
            worst = t > worst ? t : worst;
            n++;
        } while ((LiveMapper.bIsMapping || LiveMapper.s16MapperCurrentAction) && n < 100000);
        if (!MapGenerator.bMapAvailable) {
            state.SkipWithError("no map");
            return;
        }
        if (cold < 0) cold = worst;
        longest = worst > longest ? worst : longest;
        steps = n;
    }
    state.counters["tick_share"] = longest / 0.1;
    state.counters["tick_share_cold"] = cold / 0.1;
    state.counters["steps"] = steps;
    state.counters["soundings"] = kSoundings;
}
BENCHMARK(BM_LiveMapManagerStep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The map gridder's sub-tile: 7,562 soundings spread over a full-map sub-tile's selection box,
// collected, swept (one call, no time slice), filled, smoothed and written to the shared grid,
// against the plain way of weighting every sounding into every computed cell (every second column
// and row of the same box, squared distances, the same weight table), both measured in this run.
// The counter "ratio" is the gridder's time over the plain weighting's. The same sub-tile is also
// gridded while the depth map is drawn, and the unit's way, on the live-mapping task's ticks, with
// its core shared by busy threads.

#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "livemap/u_datafilemng.h"
#include "livemap/u_livemapper.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_overlay.h"
#include "livemap_folder.h"
#include "runtime/u_convert.h"
#include "thread_clock.h"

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
        return U_MAPGENERATOR_bAddMapData(nullptr, nullptr, nullptr, nullptr, 0, lat.data(), lon.data(),
                                          dpt.data(), bt.data(), (S32)lat.size(), FALSE, 0);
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

// One sub-tile collected, swept, finished and written to the shared grid; its wall seconds.
double subTile(SubTile& tile, double* cpu = nullptr) {
    const auto t0 = Clock::now();
    const double c0 = tessix_bench::threadSeconds();
    tile.collect();
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(1 << 30)) {
    }
    U_MAPGENERATOR_vTileMapper_V2_Finalize();
    if (cpu) *cpu += tessix_bench::threadSeconds() - c0;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The same sub-tile gridded while another thread draws the depth map of a whole grid, full
// renderings one after the other as a chart pane over the growing map does, against the sub-tile
// alone in this run: wall milliseconds (wall_ms, alone_ms, wall_vs_alone), the gridding thread's
// CPU milliseconds (cpu_ms) and the renderings meanwhile. The sub-tile's wait for the grid's lock
// shows as wall time beyond its CPU time.
void BM_LiveMapSubTileWhileDrawn(benchmark::State& state) {
    SubTile tile;
    U_CONVERT_vInitialiseConversionUtility();
    U_MAPGENERATOR_vInitQuarvisRendering();
    subTile(tile);  // the grid made valid
    // The rest of the map gridded before: a rolling bottom over the whole grid.
    for (S32 x = 0; x < QZSHMGRID_SIZE; x++)
        for (S32 y = 0; y < QZSHMGRID_SIZE; y++)
            QZShmGrid.s16Depth0[x][y] = QZShmGrid.s16Depth1[x][y] =
                (S16)(80 * (6 + 4 * std::sin(x / 60.0) + 3 * std::cos(y / 45.0) + x / 200.0));
    for (S16* r : {QZShmGrid.s16UpdateRangeTotalInTile, MapGenerator.s16M2MRange})
        r[0] = r[2] = 0, r[1] = r[3] = QZSHMGRID_SIZE;
    std::vector<U8> image((size_t)ZQL_OVERLAY_SIZE * ZQL_OVERLAY_SIZE);
    auto z = std::make_unique<ZQL_OVERLAY>();
    U_MAPGENERATOR_bInitZqlOverlay(z.get(), reinterpret_cast<char*>(image.data()));
    z->dScale = z->dScale2 = 0.64;
    z->dChartCenterLat = kLat;
    z->dChartCenterLong = kLon;
    z->s32ScreenW = z->s32ScreenH = ZQL_OVERLAY_SIZE;
    z->m_dRangeMax = 15;
    z->m_bContours = 1;
    z->m_dContourSpacing = 0.5;
    z->u32CurrentDepthUnit = U_METRES;
    double alone = 1e300;
    for (int i = 0; i < 5; i++) alone = std::min(alone, subTile(tile));
    std::atomic<bool> stop{false};
    std::atomic<int> renders{0};
    std::thread view([&] {
        while (!stop) {
            z->u32SequencyNoLast = 0;  // a full rendering each time
            U_MAPGENERATOR_bUpdateZQLBufferResample_V2(z.get(), FALSE);
            renders++;
        }
    });
    double wall = 0, cpu = 0;
    for (auto _ : state) wall += subTile(tile, &cpu);
    stop = true;
    view.join();
    const double n = (double)state.iterations();
    state.counters["alone_ms"] = alone * 1e3;
    state.counters["wall_ms"] = wall * 1e3 / n;
    state.counters["cpu_ms"] = cpu * 1e3 / n;
    state.counters["wall_vs_alone"] = wall / n / alone;
    state.counters["renders"] = renders.load();
}
BENCHMARK(BM_LiveMapSubTileWhileDrawn)->Unit(benchmark::kMillisecond)->Iterations(10);

// Busy threads of this process sharing the calling thread's core while they live: the load of a
// unit whose other tasks keep that core busy. The calling thread is pinned to the core meanwhile.
class CoreLoad {
public:
    explicit CoreLoad(int n) {
        pthread_getaffinity_np(pthread_self(), sizeof m_before, &m_before);
        CPU_ZERO(&m_core);
        CPU_SET(sched_getcpu(), &m_core);
        pthread_setaffinity_np(pthread_self(), sizeof m_core, &m_core);
        for (int i = 0; i < n; i++)
            m_threads.emplace_back([this] {
                pthread_setaffinity_np(pthread_self(), sizeof m_core, &m_core);
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CoreLoad() {
        m_stop = true;
        for (std::thread& t : m_threads) t.join();
        pthread_setaffinity_np(pthread_self(), sizeof m_before, &m_before);
    }

private:
    cpu_set_t m_before, m_core;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The sub-tile as the live-mapping task makes it: the manager's steps on the task's 100 ms tick
// (the first collects and starts the sweep, each grids for its 80 ms and the sub-tile is written in
// the step that ends the sweep), from the request of a new map until the map is there. The other
// 24 sub-tiles hold no soundings.
double subTileOnTicks(const SubTile& tile, double* cpu) {
    DataFileMng_Struct& d = DataFileMng;
    U_LIVEMAPPER_vInit();
    for (size_t i = 0; i < tile.lat.size(); i++) {
        d.dAddLat[i] = tile.lat[i];
        d.dAddLong[i] = tile.lon[i];
        d.fAddDpt[i] = tile.dpt[i];
        d.fAddBT[i] = tile.bt[i];
    }
    d.s32AddIndex = (S32)tile.lat.size();
    d.s32ActiveLogIndex = 0;
    LiveMapper.dClickLat = kLat;
    LiveMapper.dClickLong = kLon;
    LiveMapper.bLocalUpdate = FALSE;
    LiveMapper.s16MapperActionRequest.store(QUARVIS_MAPPING_ACTION_REQUEST_GEN_MAP);
    const auto t0 = Clock::now();
    const double c0 = tessix_bench::threadSeconds();
    auto tick = t0;
    for (int n = 0; n < 1000 && !MapGenerator.bMapAvailable; n++) {
        std::this_thread::sleep_until(tick);
        tick += std::chrono::milliseconds(100);
        U_LIVEMAPPER_bUpdateManager();
    }
    *cpu += tessix_bench::threadSeconds() - c0;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The unit's way through a sub-tile against the same sub-tile collected, swept in one call and
// written (subTile above), both with the live-mapping core shared by range(0) busy threads, in this
// run: wall milliseconds of each (wall_ms, one_call_ms), their ratio (ticks_vs_one_call), and the
// CPU milliseconds of both (cpu_ms, one_call_cpu_ms). CPU time as alone and wall time the share of
// the core left shows plain contention; wall time beyond that is the ticks' waiting.
void BM_LiveMapSubTileOnTicks(benchmark::State& state) {
    tessix_bench::LiveMapFolder folder;
    SubTile tile;
    double wall = 0, cpu = 0, one = 0, oneCpu = 0;
    {
        CoreLoad load((int)state.range(0));
        for (auto _ : state) {
            wall += subTileOnTicks(tile, &cpu);
            U_MAPGENERATOR_vInit();
            U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
            one += subTile(tile, &oneCpu);
        }
    }
    if (!MapGenerator.bMapAvailable) state.SkipWithError("no map");
    const double n = (double)state.iterations();
    state.counters["wall_ms"] = wall * 1e3 / n;
    state.counters["cpu_ms"] = cpu * 1e3 / n;
    state.counters["one_call_ms"] = one * 1e3 / n;
    state.counters["one_call_cpu_ms"] = oneCpu * 1e3 / n;
    state.counters["ticks_vs_one_call"] = one > 0 ? wall / one : 0;
}
BENCHMARK(BM_LiveMapSubTileOnTicks)
    ->Arg(0)
    ->Arg(3)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace

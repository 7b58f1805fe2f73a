// Lake chart library hot paths. A whole 800 x 480 render of a card (about 20 tiles of 256 x 256 on
// a card of two levels, the read cache warm) against LZO1X's decompression of the same records plus
// a memcpy of the work bitmap (vs_lzo_memcpy: their time over ours). A 256 x 256 tile stretched into 512 x 512 pixels of the work
// bitmap, and the 932 x 932 work bitmap of an 800 x 480 output turned by 30 degrees into it, each
// against memcpy of the bytes it writes (vs_memcpy: memcpy's time over ours), warm and with the CPU
// caches flushed (cold). The UTM conversions the render makes per frame and per position, forward
// and the refined inverse, against GeographicLib's transverse Mercator (vs_geographiclib: its time
// over ours) on the same 1,024 positions of a zone.

#include <benchmark/benchmark.h>
#include <string.h>

#include <GeographicLib/TransverseMercator.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <lzo/lzo1x.h>
#include <map>
#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_util.h"
#include "frame_timing.h"
#include "lake_heap.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_utm.h"
#include "lakechart/qmk_render.h"
#include "lakechart/zvl_stretch.h"

namespace {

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
    tessix_bench::lakeLibraryHeap();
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
    tessix_bench::lakeLibraryHeap();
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

// A card of two levels (40 and 10 m a tile pixel) of 256 x 256 tiles round (500000, 4990000) of
// zone 15, in depth areas of four symbols; written once into a folder of its own under /tmp.
struct RenderCard {
    static constexpr int kSide = 256;
    std::string root;
    std::map<int, std::vector<U8>> packed;  // level 1's records by cell
    RenderCard() {
        char name[] = "/tmp/lakebenchXXXXXX";
        if (!mkdtemp(name)) abort();
        root = name;
        tessix_test::LakeCard card;
        card.levels = {{1, 479520, 4969520, 520480, 5010480, 10240, 10240, 4, 4, 40.0},
                       {2, 479520, 4969520, 520480, 5010480, 2560, 2560, 16, 16, 10.0}};
        card.symbols = tessix_test::LakeSymbols::Wide;
        card.minsym = 0;
        card.maxsym = 7;
        for (int i = 0; i < 8; i++) card.symbolDepths.push_back({10 + i, i % 4 == 0 ? 0 : 15 + i});
        const std::string folder = tessix_test::writeLakeCard(root + "/Tkmark", card);
        std::vector<std::vector<U8>> colours = {{178, 165, 99}};
        for (int sym = 1; sym <= 4; sym++) colours.push_back({(U8)(sym + 32768), (U8)((sym + 32768) >> 8), 254});
        colours.resize(256, {0, 0, 0});
        for (size_t l = 0; l < card.levels.size(); l++) {
            const tessix_test::LakeLevel& lv = card.levels[l];
            std::vector<tessix_test::LakeTileRecord> records;
            for (int cell = 0; cell < lv.columns * lv.rows; cell++) {
                // Rings of depth round the card's centre.
                std::vector<U8> pixels((size_t)kSide * kSide);
                const double x0 = lv.minX + (cell % lv.columns) * lv.cellWidth - 500000.0;
                const double y0 = lv.minY + (cell / lv.columns) * lv.cellHeight - 4990000.0;
                for (int y = 0; y < kSide; y++)
                    for (int x = 0; x < kSide; x++) {
                        const double dx = x0 + (x + 0.5) * lv.cellWidth / kSide, dy = y0 + (y + 0.5) * lv.cellHeight / kSide;
                        pixels[(size_t)y * kSide + x] = (U8)std::min(4.0, std::sqrt(dx * dx + dy * dy) / 2500);
                    }
                records.push_back({cell, tessix_test::lakeTilePack(tessix_test::lakeBmp(kSide, kSide, pixels, colours, 256))});
                if (l == 1) packed[cell] = records.back().data;
            }
            const std::string n = std::to_string(lv.fileNumber);
            std::vector<U8> bounds;
            for (int v : {lv.minX, lv.minY, lv.maxX, lv.maxY})
                for (int i = 0; i < 4; i++) bounds.push_back((U8)((U32)v >> (8 * i)));
            if (!tessix_test::writeBytes(folder + "QM" + n + "A.bin", tessix_test::lakeTileFile(kSide, records, 8, 1)) ||
                !tessix_test::writeBytes(folder + "QM" + n + "X.bin", bounds))
                abort();
        }
        tessix_test::writeLakeFonts(folder, {14, 16, 18}, {{'A', 2, 3, std::vector<U8>(6, 0)}});
    }
    ~RenderCard() { std::filesystem::remove_all(root); }
};

int noteCell(ClInstanceHandle, void* cookie) {
    static_cast<std::vector<int>*>(cookie)->push_back(currentCellID);
    return 0;
}

void BM_LakeRender800x480(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    tessix_bench::lakeLibraryHeap();
    static RenderCard card;
    ClInstanceHandle instance = ClCreateInstance((card.root + "/").c_str());
    if (!instance) abort();
    double lat, lon;
    // Half a kilometre east of a cell edge: the picture meets 5 x 4 cells.
    UTMtoLL(UTM_WGS84, 4990000, 500500, 15, 1, &lat, &lon);
    std::vector<U8> out(800 * 480);
    ClBitmap bitmap = {800, 480, out.data()};
    const auto params = [&] {
        ClRenderChartParams p = {};
        p.dblLatitude = lat;
        p.dblLongitude = lon;
        p.dblScale = 10.5;
        p.bIsNorthUp = 0;
        p.iHeadingRotation = 30;
        p.iWantDepthColors = 1;
        return p;
    };
    // The first render warms the read cache and names the tiles drawn.
    std::vector<int> cells;
    ClRenderChartParams p = params();
    if (ClRenderChart(instance, &p, &bitmap, noteCell, &cells) != clError_Success) abort();
    std::vector<U8> unpacked(RenderCard::kSide * RenderCard::kSide + 2048), work(932 * 932), copy(932 * 932);
    double oursSeconds = 0, refSeconds = 0;
    for (auto _ : state) {
        p = params();
        const auto t0 = Clock::now();
        if (ClRenderChart(instance, &p, &bitmap, nullptr, nullptr) != clError_Success) abort();
        const auto t1 = Clock::now();
        for (int cell : cells) {
            const std::vector<U8>& record = card.packed.at(cell);
            lzo_uint length = unpacked.size();
            lzo1x_decompress_safe(record.data(), record.size(), unpacked.data(), &length, nullptr);
        }
        memcpy(copy.data(), work.data(), work.size());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += each;
        refSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
    }
    ClDestroyInstance(instance);
    state.counters["tiles"] = (double)cells.size();
    state.counters["ms_per_render"] = state.iterations() ? oursSeconds * 1e3 / (double)state.iterations() : 0;
    state.counters["vs_lzo_memcpy"] = oursSeconds > 0 ? refSeconds / oursSeconds : 0;
    benchmark::DoNotOptimize(out[1000]);
}
BENCHMARK(BM_LakeRender800x480)->UseManualTime()->Unit(benchmark::kMillisecond);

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

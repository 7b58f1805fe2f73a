// Trolling-motor follow-the-contour of the lake chart library. A pick on a card of 8 x 8 tiles of
// 64 x 64 pixels with a closed contour through most of them (the pipeline over the 2048-pixel
// image, the trace both ways, the depth look-ups) against decoding every tile of the card alone
// (vs_decode: the decoding's time over the pick's). A 300-point contour through offset, knot
// removal, five-point smoothing and resampling against a plain loop over its segment lengths
// (vs_segment_loop: the loop's time over ours). Each warm, and cold: the card's read cache emptied
// and the CPU caches flushed before each side.

#include <benchmark/benchmark.h>
#include <math.h>
#include <string.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_util.h"
#include "frame_timing.h"
#include "lake_heap.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_tiles.h"
#include "lakechart/qmk_torvane.h"
#include "lakechart/qmk_trackline.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = 64;
constexpr int kCells = 8;

// The card: one level of 8 x 8 cells of 128 m, 2 m a pixel; a rectangle of contour pixels (depth
// 10) round an area of 11 to 16 over most of the grid, land outside.
struct FtcCard {
    std::string dir;
    ClInstanceHandle instance = nullptr;
    FtcCard() {
        tessix_bench::lakeLibraryHeap();
        char pattern[] = "/tmp/tessix-ftc-bench-XXXXXX";
        if (!mkdtemp(pattern)) abort();
        dir = pattern;
        tessix_test::LakeCard card;
        card.depthLayers = 0;
        card.levels = {{1, 400000, 5000000, 401024, 5001024, 128, 128, kCells, kCells, 1.0}};
        card.symbols = tessix_test::LakeSymbols::Wide;
        card.minsym = 0;
        card.maxsym = 1;
        card.symbolDepths = {{10, 0}, {11, 16}};
        const std::string folder = tessix_test::writeLakeCard(dir + "/Tkmark", card);
        std::vector<std::vector<U8>> colours(256, std::vector<U8>{0, 0, 0});
        colours[0] = {178, 165, 99};
        colours[1] = {0x00, 0x80, 254};
        colours[2] = {0x01, 0x80, 254};
        std::vector<tessix_test::LakeTileRecord> records;
        const int lo = 40, hi = kCells * kSide - 40;
        for (int cell = 0; cell < kCells * kCells; cell++) {
            std::vector<U8> px((size_t)kSide * kSide, 0);
            for (int y = 0; y < kSide; y++) {
                for (int x = 0; x < kSide; x++) {
                    const int gx = (cell % kCells) * kSide + x, gy = (cell / kCells) * kSide + y;
                    if (gx >= lo && gx <= hi && gy >= lo && gy <= hi)
                        px[(size_t)y * kSide + x] = gx == lo || gx == hi || gy == lo || gy == hi ? 1 : 2;
                }
            }
            records.push_back(
                {cell, tessix_test::lakeTilePack(tessix_test::lakeBmp(kSide, kSide, px, colours, 256))});
        }
        if (!tessix_test::writeBytes(folder + "QM1A.bin", tessix_test::lakeTileFile(kSide, records))) abort();
        std::vector<U8> bounds(16);
        const int rect[4] = {400000, 5000000, 401024, 5001024};
        for (int i = 0; i < 4; i++) tessix_test::putLE32(bounds, (size_t)i * 4, (U32)rect[i]);
        if (!tessix_test::writeBytes(folder + "QM1X.bin", bounds)) abort();
        instance = ClCreateInstance((dir + "/").c_str());
        if (!instance) abort();
    }
    ~FtcCard() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_LakeFtcPick(benchmark::State& state) {
    static FtcCard card;
    tessix_bench::Cold cold(state.range(0) != 0);
    const auto flush = [&cold]() {
        if (cold.junk.empty()) return;
        ClearReadBuffer(0, -1);
        cold.flush();
    };
    double pickSeconds = 0, decodeSeconds = 0;
    for (auto _ : state) {
        flush();
        const auto t0 = Clock::now();
        char text[64];
        int depth, az[2], deeper[2], user[2];
        // On the rectangle's west side.
        TorvaneRequest* q = QMKTorvaneInit(400080, 5000500, 10, 100, 0, 10, text, &depth, az, deeper, user);
        const auto t1 = Clock::now();
        if (!q) abort();
        QMKTorvaneClear(q);
        flush();
        const auto t2 = Clock::now();
        for (int cell = 0; cell < kCells * kCells; cell++) {
            int error = 0;
            QMKImageTile* t = GetQMKImageTileFromScaleAndID(0, cell, nullptr, &error, 0);
            if (!t) abort();
            benchmark::DoNotOptimize(t->pixels[0]);
            cl_free(t);
        }
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        pickSeconds += each;
        decodeSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["vs_decode"] = pickSeconds > 0 ? decodeSeconds / pickSeconds : 0;
    state.counters["ms_per_pick"] = state.iterations() ? 1000 * pickSeconds / (double)state.iterations() : 0;
}
BENCHMARK(BM_LakeFtcPick)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LakeFtcTrackLine(benchmark::State& state) {
    tessix_bench::lakeLibraryHeap();
    // A winding contour of 300 points 10 m apart.
    std::vector<DPOINT> contour;
    double x = 0, y = 0, az = 0;
    for (int i = 0; i < 300; i++) {
        contour.push_back({x, y});
        az += 0.35 * sin(i * 0.21);
        x += 10 * cos(az);
        y += 10 * sin(az);
    }
    tessix_bench::Cold cold(state.range(0) != 0);
    double oursSeconds = 0, loopSeconds = 0;
    for (auto _ : state) {
        cold.flush();
        TorvaneRequest q{};
        q.pPoints = contour.data();
        q.nPoints = (int)contour.size();
        q.dblOffset = 12;
        q.iKnotWindow = 8;
        q.iSmoothing = 2;
        const auto t0 = Clock::now();
        OffsetTrackPoints(&q);
        const int n = ReSampleToOriginalSpacing(q.nOffsetPoints, &q.pOffsetPoints, 300);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(n);
        cl_free(q.pOffsetPoints);
        cold.flush();
        const auto t2 = Clock::now();
        double length = 0;
        for (size_t i = 0; i + 1 < contour.size(); i++)
            length += hypot(contour[i + 1].x - contour[i].x, contour[i + 1].y - contour[i].y);
        benchmark::DoNotOptimize(length);
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += each;
        loopSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["vs_segment_loop"] = oursSeconds > 0 ? loopSeconds / oursSeconds : 0;
    state.counters["ms_per_track"] = state.iterations() ? 1000 * oursSeconds / (double)state.iterations() : 0;
}
BENCHMARK(BM_LakeFtcTrackLine)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

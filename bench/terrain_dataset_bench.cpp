// 3D dataset files: opening an index of 16383 tiles in 4096 supertiles against a plain read of the
// same bytes (vs_plain_read: the read's time over ours, at least 0.5); a point search in it against
// its 1 µs budget (of_1us_budget); a zlib block brought into the block cache against open, read and
// uncompress of the same bytes (vs_reference, at least 0.77); walking every record of both trees of
// a warm 257 x 257 tile against its 2 ms budget (of_2ms_budget); the float triangle list of a
// 513 x 513 tile as the 3D view's camera sees it (160 degrees, 800 pixels, screen error 10), warm
// and with its blocks read anew, against a plain loop writing as many vertices (vs_plain_loop) and
// its 3 ms budget (of_3ms_budget); and a height query against a bilinear look-up in the plain grid
// of heights (vs_bilinear) and its 1 µs budget (of_1us_budget).

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/dam_writer.h"
#include "frame_timing.h"
#include "terrain/dam_camera.h"
#include "terrain/dam_dataset.h"
#include "terrain/dam_mesh.h"
#include "terrain/dam_query.h"
#include "terrain_dump/terrain_walk.h"
#include "thread_clock.h"

namespace {

namespace dam = tessix_test::dam;

struct DamFolder {
    std::string path;
    DamFolder() {
        char name[] = "/tmp/tessix-dam-XXXXXX";
        if (!mkdtemp(name)) abort();
        path = name;
    }
    ~DamFolder() { std::filesystem::remove_all(path); }
};

struct DamLibrary {
    std::vector<U8> memory = std::vector<U8>((size_t)4096 * 4096);
    DamLibrary() {
        if (InitBlockCache(4096, 4096, memory.data()) == 0) abort();
        DatasetMgr_DatasetMgr(&gDatasetMgr);
    }
    ~DamLibrary() {
        DatasetMgr_OpenDataset(&gDatasetMgr, "");
        ReleaseBlockCache();
    }
};

// The index alone: the searches and the open never read a tile file.
std::string damBigIndex(const DamFolder& f) {
    dam::Options o;
    o.k = 1;
    o.tilesX = 129;
    o.tilesY = 127;  // 16383 tiles
    o.superTileTiles = 4;
    dam::Dataset d = dam::build(o);
    std::string path = f.path + "/big.DDS";
    FILE* out = fopen(path.c_str(), "wb");
    if (!out || fwrite(d.index.data(), 1, d.index.size(), out) != d.index.size()) abort();
    fclose(out);
    return path;
}

void BM_DamOpenSupertiledIndex(benchmark::State& state) {
    DamFolder f;
    DamLibrary lib;
    std::string path = damBigIndex(f);
    std::vector<U8> bytes(4 << 20);
    tessix_bench::againstReference(
        state, "vs_plain_read", [](int) {},
        [&](int) {
            if (!DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str())) abort();
        },
        [&](int) {
            FILE* in = fopen(path.c_str(), "rb");
            size_t n = fread(bytes.data(), 1, bytes.size(), in);
            fclose(in);
            benchmark::DoNotOptimize(n);
        });
    state.counters["tiles"] = gDatasetMgr.tileCount;
    state.counters["supertiles"] = gDatasetMgr.superTileCount;
}
BENCHMARK(BM_DamOpenSupertiledIndex)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DamPointSearch(benchmark::State& state) {
    DamFolder f;
    DamLibrary lib;
    std::string path = damBigIndex(f);
    if (!DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str())) abort();
    const double width = 2 * 2.0;  // k 1: two cells of 2 units
    U32 seed = 1;
    long found = 0;
    for (auto _ : state) {
        seed = seed * 1664525u + 1013904223u;
        double pos[2] = {(seed >> 8) % 1290 * 0.1 * width, (seed >> 20) % 1270 * 0.1 * width};
        found += DatasetMgr_FindTileByPos(&gDatasetMgr, pos) >= 0;
    }
    if (found != (long)state.iterations()) state.SkipWithError("a point found no tile");
    state.counters["of_1us_budget"] = benchmark::Counter(
        (double)state.iterations() * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DamPointSearch);

void BM_DamZlibBlock(benchmark::State& state) {
    DamFolder f;
    DamLibrary lib;
    dam::Options o;
    o.k = 7;
    o.tilesX = o.tilesY = 1;
    o.blocks = dam::Blocks::Zlib;
    o.blockSize = 4096;
    dam::Dataset d = dam::build(o);
    std::string index = f.path + "/z.DDS";
    if (!dam::write(d, index) || !DatasetMgr_OpenDataset(&gDatasetMgr, index.c_str()) ||
        !DatasetMgr_LoadTile(&gDatasetMgr, 0))
        abort();
    DamTile* t = gDatasetMgr.loaded[0];
    const S32 block = 1;
    const U32 start = t->blockOffsets[block], length = t->blockOffsets[block + 1] - start;
    std::string tile = f.path + "/" + d.names[0];
    std::vector<U8> packed(length), out(4096);
    tessix_bench::againstReference(
        state, "vs_reference", [&](int) { DamTile_DiscardAllBlocks(t); },
        [&](int) {
            if (DamTile_LoadBlock(t, block) != 0) abort();
        },
        [&](int) {
            FILE* in = fopen(tile.c_str(), "rb");
            fseek(in, start, SEEK_SET);
            size_t n = fread(packed.data(), 1, length, in);
            fclose(in);
            uLongf produced = out.size();
            if (n != length || uncompress(out.data(), &produced, packed.data(), length) != Z_OK) abort();
        });
    state.counters["packed_bytes"] = length;
}
BENCHMARK(BM_DamZlibBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DamWalkTile257(benchmark::State& state) {
    DamFolder f;
    DamLibrary lib;
    dam::Options o;
    o.k = 8;
    o.tilesX = o.tilesY = 1;
    o.blockSize = 4096;
    o.prune = false;
    dam::Dataset d = dam::build(o);
    std::string index = f.path + "/w.DDS";
    if (!dam::write(d, index) || !DatasetMgr_OpenDataset(&gDatasetMgr, index.c_str()) ||
        !DatasetMgr_LoadTile(&gDatasetMgr, 0))
        abort();
    DamTile* t = gDatasetMgr.loaded[0];
    for (S32 b = 0; b < t->blockCount; b++)
        if (DamTile_LoadBlock(t, b) != 0) abort();
    long records = 0;
    S32 sum = 0;
    for (auto _ : state) {
        records = 0;
        for (int k = 0; k < 2; k++)
            records += TERRAIN_lWalkTreeWith(t, k, [&](const DamNode& n) { sum += n.zMid; });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["records"] = (double)records;
    state.counters["of_2ms_budget"] = benchmark::Counter(
        (double)state.iterations() * 2e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DamWalkTile257)->Unit(benchmark::kMillisecond);

// A loaded 513 x 513 tile, 1024 units a side, every block in the cache. The floor is the
// generator's with a pseudo-random roughness of up to half a unit a vertex: the generator's own
// floor is so smooth that a screen error of 10 pixels leaves a few hundred vertices.
struct Tile513 {
    DamFolder f;
    DamLibrary lib;
    dam::Dataset d;
    DamTile* t;
    Tile513() {
        dam::Options o;
        o.k = 9;
        o.tilesX = o.tilesY = 1;
        o.blockSize = 4096;
        o.height = [](double x, double y) {
            U32 h = (U32)(S32)(x * 8) * 2654435761u ^ (U32)(S32)(y * 8) * 40503u;
            h ^= h >> 15;
            h *= 2246822519u;
            h ^= h >> 13;
            return dam::defaultHeight(x, y) + (double)(h % 9) / 8 - 0.5;
        };
        d = dam::build(o);
        std::string index = f.path + "/m.DDS";
        if (!dam::write(d, index) || !DatasetMgr_OpenDataset(&gDatasetMgr, index.c_str()) ||
            !DatasetMgr_LoadTile(&gDatasetMgr, 0))
            abort();
        t = gDatasetMgr.loaded[0];
        warm();
    }
    void warm() {
        for (S32 b = 0; b < t->blockCount; b++)
            if (DamTile_LoadBlock(t, b) != 0) abort();
    }
};

// As the 3D view sets the camera: 160 x 160 degrees for 800 pixels, screen error 10, looking
// straight down, here from 20 units over a point a quarter into the tile. Warm: thread CPU time;
// cold (the tile's blocks read anew each time): the wall clock.
void BM_DamMeshTile513(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Tile513 tile;
    DamTile* t = tile.t;
    InitCosSinTables();
    DamCamera_DamCamera(&gDamCamera);
    SetScreenError(10);
    SetFieldOfViewParams(160, 160, 800);
    SetCameraPos(256, 256, 20);
    SetCameraViewDirection(0, 0, -1);
    const S32 capacity = 400000;
    std::vector<IPoint3d> vertices((size_t)capacity);
    std::vector<float> normals(3 * (size_t)capacity), depths((size_t)capacity), uv(2 * (size_t)capacity);
    std::vector<float> plain(3 * (size_t)capacity);
    S32 n = 0;
    tessix_bench::againstReference(
        state, "vs_plain_loop",
        [&](int) {
            if (cold) DamTile_DiscardAllBlocks(t);
            BeginNewRefinement();
        },
        [&](int) {
            n = DamTile_RefineTileMesh(t, vertices.data(), normals.data(), depths.data(), uv.data(),
                                       capacity);
            benchmark::ClobberMemory();
        },
        [&](int) {
            // As many vertices, with texture coordinates and normals, from a counter.
            for (S32 i = 0; i < n; i++) {
                const float x = (float)(i & 511), y = (float)(i >> 9);
                float* p = &plain[3 * (size_t)i];
                p[0] = x;
                p[1] = y;
                p[2] = x + y;
                uv[2 * (size_t)i] = x * 0.001953125f;
                uv[2 * (size_t)i + 1] = y * 0.001953125f;
                depths[(size_t)i] = y - x;
                memcpy(&normals[3 * (size_t)i], p, 12);
            }
            benchmark::ClobberMemory();
        },
        cold ? tessix_bench::steadySeconds : tessix_bench::threadSeconds);
    if (n <= 0 || n >= capacity - 3) state.SkipWithError("the mesh does not fit");
    state.counters["vertices"] = n;
    state.counters["of_3ms_budget"] = benchmark::Counter(
        (double)state.iterations() * 3e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DamMeshTile513)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Heights at random points of the warm tile against a bilinear look-up in the grid of heights, 256
// points an iteration.
void BM_DamHeightQuery(benchmark::State& state) {
    Tile513 tile;
    DamTile* t = tile.t;
    const std::vector<float>& grid = tile.d.heights[0];
    constexpr int kPoints = 256;
    S32 qx[kPoints], qy[kPoints];
    U32 seed = 7;
    for (int i = 0; i < kPoints; i++) {
        seed = seed * 1664525u + 1013904223u;
        qx[i] = (S32)((seed >> 8) % (512 * 8));
        qy[i] = (S32)((seed >> 18) % (512 * 8));
    }
    S64 sum = 0;
    float fsum = 0;
    const double seconds = tessix_bench::againstReference(
        state, "vs_bilinear", [](int) {},
        [&](int) {
            for (int i = 0; i < kPoints; i++) {
                S32 h;
                if (DamTile_GetMeshValue(t, qx[i], qy[i], 3, &h, nullptr, nullptr) != 1) abort();
                sum += h;
            }
        },
        [&](int) {
            for (int i = 0; i < kPoints; i++) {
                const int x = qx[i] >> 3, y = qy[i] >> 3;
                const float fx = (float)(qx[i] & 7) * 0.125f, fy = (float)(qy[i] & 7) * 0.125f;
                const float* row = &grid[(size_t)y * 513 + x];
                const float a = row[0] + (row[1] - row[0]) * fx, b = row[513] + (row[514] - row[513]) * fx;
                fsum += a + (b - a) * fy;
            }
            benchmark::DoNotOptimize(fsum);
        },
        tessix_bench::threadSeconds);
    benchmark::DoNotOptimize(sum);
    const double perQuery = seconds / ((double)state.iterations() * kPoints);
    state.counters["ns_per_query"] = perQuery * 1e9;
    state.counters["of_1us_budget"] = perQuery / 1e-6;
}
BENCHMARK(BM_DamHeightQuery)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

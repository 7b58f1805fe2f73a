// 3D dataset files: opening an index of 16383 tiles in 4096 supertiles against a plain read of the
// same bytes (vs_plain_read: the read's time over ours, at least 0.5); a point search in it against
// its 1 µs budget (of_1us_budget); a zlib block brought into the block cache against open, read and
// uncompress of the same bytes (vs_reference, at least 0.77); walking every record of both trees of
// a warm 257 x 257 tile against its 2 ms budget (of_2ms_budget).

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/dam_writer.h"
#include "frame_timing.h"
#include "terrain/dam_dataset.h"
#include "terrain_dump/terrain_walk.h"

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
    state.counters["of_1us_budget"] =
        benchmark::Counter((double)state.iterations() * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
        for (int k = 0; k < 2; k++) records += TERRAIN_lWalkTree(t, k, [&](const DamNode& n) { sum += n.zMid; });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["records"] = (double)records;
    state.counters["of_2ms_budget"] =
        benchmark::Counter((double)state.iterations() * 2e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DamWalkTile257)->Unit(benchmark::kMillisecond);

}  // namespace

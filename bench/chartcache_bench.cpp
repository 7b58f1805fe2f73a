// The chart file block cache as the vector chart kit reads through it: byte reads inside one
// 16 KiB block (shortcut hits) and block reads of the same bytes, against a plain loop over the same
// bytes in memory; and random 4-byte reads over a 64 MiB chart file (twice the cache), against
// pread of the same 4 bytes. Warm: the file's pages are in the page cache and the cache is filled
// by a pass before; cold: the file's pages are dropped and the slot opened afresh before every
// iteration. Counters vs_* are the reference's time over ours (1 = as fast).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "vectorkit/ch_read.h"
#include "chartsource/u_chart_cache.h"
#include "frame_timing.h"

namespace {

constexpr U32 kBlock = U_CHART_CACHE_BLOCK_SIZE;
constexpr size_t kLarge = 64u << 20;
constexpr U32 kRandomReads = 4096;

// Bytes that differ from offset to offset.
std::vector<U8> pattern(U32 seed, size_t size) {
    std::vector<U8> b(size);
    for (size_t i = 0; i < size; i++)
        b[i] = (U8)((i * 131 + (i >> 8) * 7 + (i >> 16) * 17 + seed * 29) & 0xFF);
    return b;
}

struct Files {
    std::string dir, small, large;
    Files() {
        std::string templ = (std::filesystem::temp_directory_path() / "chartcache-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        small = dir + "/SMALL.ZV1";
        large = dir + "/LARGE.ZV1";
        write(small, pattern(1, 4 * kBlock));
        write(large, pattern(2, kLarge));
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void write(const std::string& path, const std::vector<U8>& bytes) {
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size()) abort();
        fdatasync(fd);  // clean pages can be dropped for the cold runs
        close(fd);
    }
};

Files& files() {
    static Files* s = new Files;
    static const bool once = (atexit([] { delete s; }), true);
    (void)once;
    return *s;
}

void dropPages(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

S32 openFresh(const std::string& path) {
    U_CHART_CACHE_vInit();
    return (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_ZV1);
}

// One block's bytes, one ch2_ReadByte each, against the same bytes summed from an array.
void BM_ByteReadsInOneBlock(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    const std::string& path = files().small;
    S32 slot = openFresh(path);
    const std::vector<U8> plain = pattern(1, kBlock);
    const int fd = open(path.c_str(), O_RDONLY);
    std::vector<U8> page(kBlock);
    tessix_bench::againstReference(
        state, "vs_plain_loop",
        [&](int) {
            if (!cold) return;
            slot = openFresh(path);
            dropPages(path);
        },
        [&](int) {
            CHARTCONTEXT2 c = {slot, kBlock, 0};
            U32 sum = 0;
            for (U32 i = 0; i < kBlock; i++) sum += ch2_ReadByte(&c);
            benchmark::DoNotOptimize(sum);
        },
        [&](int) {
            // Cold, the reference reads the block from the file first, as the cache does.
            const U8* bytes = plain.data();
            if (cold) {
                benchmark::DoNotOptimize(pread(fd, page.data(), kBlock, kBlock));
                bytes = page.data();
            }
            U32 sum = 0;
            for (U32 i = 0; i < kBlock; i++) {
                U8 b = bytes[i];
                benchmark::DoNotOptimize(b);
                sum += b;
            }
            benchmark::DoNotOptimize(sum);
        });
    state.SetBytesProcessed((int64_t)state.iterations() * kBlock);
    close(fd);
}
BENCHMARK(BM_ByteReadsInOneBlock)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same bytes in one ch2_ReadBlock, against memcpy of them.
void BM_BlockReadInOneBlock(benchmark::State& state) {
    const std::string& path = files().small;
    const S32 slot = openFresh(path);
    const std::vector<U8> plain = pattern(1, kBlock);
    std::vector<U8> out(kBlock);
    tessix_bench::againstReference(
        state, "vs_memcpy", [](int) {},
        [&](int) {
            CHARTCONTEXT2 c = {slot, kBlock, 0};
            ch2_ReadBlock(out.data(), kBlock, &c);
            benchmark::ClobberMemory();
        },
        [&](int) {
            memcpy(out.data(), plain.data(), kBlock);
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed((int64_t)state.iterations() * kBlock);
}
BENCHMARK(BM_BlockReadInOneBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct Load {
    int fd;
    size_t count;
    off_t offset;
};
std::vector<Load>* s_loads = nullptr;

ssize_t recordingRead(int fd, void* buffer, size_t count, off_t offset) {
    if (s_loads) s_loads->push_back({fd, count, offset});
    return pread(fd, buffer, count, offset);
}

// 4096 ch2_ReadLong at random addresses of a 64 MiB file (new addresses every iteration), against
// pread of the same 4 bytes (vs_pread) and against the block loads the cache made, replayed as
// plain preads into a pool of the cache's size (vs_block_loads: the physical limit of the path,
// which loads half the blocks it touches when the file is twice the cache).
void BM_RandomLongReads(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bool cold = state.range(0) != 0;
    const std::string& path = files().large;
    S32 slot = openFresh(path);
    std::vector<U32> at(kRandomReads);
    auto addresses = [&](U32 seed) {
        std::mt19937 random(seed);
        for (U32& a : at) a = (U32)(random() % (kLarge - 4));
    };
    const int fd = open(path.c_str(), O_RDONLY);
    auto readAll = [&] {
        U32 sum = 0;
        for (U32 a : at) {
            CHARTCONTEXT2 c = {slot, a, 0};
            sum += ch2_ReadLong(&c);
        }
        benchmark::DoNotOptimize(sum);
    };
    // Warm: the pages are cached and the cache holds what a long run of such reads leaves.
    std::vector<U8> scratch(1 << 20);
    for (size_t o = 0; o < kLarge; o += scratch.size())
        benchmark::DoNotOptimize(pread(fd, scratch.data(), scratch.size(), (off_t)o));
    for (U32 n = 0; n < 4; n++) {
        addresses(1000 + n);
        readAll();
    }
    std::vector<Load> loads;
    loads.reserve(kRandomReads);
    // The replayed loads go into a pool of the cache's size, one block after the other, as the
    // cache's own loads do.
    std::vector<U8> pool((size_t)U_CHART_CACHE_BLOCKS * kBlock, 1);
    U32 next = 0;
    U_CHART_CACHE_vSetReadFunction(recordingRead);
    double ours = 0, plain = 0, blocks = 0, loaded = 0;
    U32 seed = 0;
    for (auto _ : state) {
        addresses(seed++);
        if (cold) {
            slot = openFresh(path);
            dropPages(path);
        }
        loads.clear();
        s_loads = &loads;
        const auto t0 = Clock::now();
        readAll();
        const auto t1 = Clock::now();
        s_loads = nullptr;
        if (cold) dropPages(path);
        const auto t2 = Clock::now();
        U32 sum = 0;
        for (U32 a : at) {
            U8 b[4];
            benchmark::DoNotOptimize(pread(fd, b, 4, a));
            sum += b[0];
        }
        benchmark::DoNotOptimize(sum);
        const auto t3 = Clock::now();
        if (cold) dropPages(path);
        const auto t4 = Clock::now();
        for (const Load& l : loads) {
            benchmark::DoNotOptimize(pread(l.fd, pool.data() + (size_t)next * kBlock, l.count, l.offset));
            next = (next + 1) % U_CHART_CACHE_BLOCKS;
        }
        const auto t5 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        ours += each;
        plain += std::chrono::duration<double>(t3 - t2).count();
        blocks += std::chrono::duration<double>(t5 - t4).count();
        loaded += (double)loads.size();
        state.SetIterationTime(each);
    }
    U_CHART_CACHE_vSetReadFunction(nullptr);
    state.counters["vs_pread"] = ours > 0 ? plain / ours : 0;
    state.counters["vs_block_loads"] = ours > 0 ? blocks / ours : 0;
    state.counters["loads_per_read"] = loaded / ((double)state.iterations() * kRandomReads);
    state.counters["ns_per_read"] = ours * 1e9 / ((double)state.iterations() * kRandomReads);
    close(fd);
    U_CHART_CACHE_vInit();
}
BENCHMARK(BM_RandomLongReads)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

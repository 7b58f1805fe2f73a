// The chart file source on a 100 MiB chart in 1 MiB segments: opening it, reading 64 KiB blocks
// stored and compressed, and walking a chain of 1,496 blocks. Each is timed cold (a source opened
// afresh, the chart's pages dropped from the page cache and the CPU caches flushed before every
// call) and warm, with a plain reference in the same run and at the same temperature: pread of
// the same bytes, pread and zlib's uncompress of the same block, pread of each header. Counters
// vs_* are the reference's time over ours (1 = as fast).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "chartengine/files/jub_file_source.h"
#include "fixtures/chart_samples.h"
#include "frame_timing.h"

using namespace JubLib;

namespace {

struct Large {
    std::string dir, path;
    tessix_test::LargeChart chart;
    std::vector<int64_t> stored, compressed;
    std::vector<int> fds;  // one per segment, for the references
    int64_t segment = 0;

    Large() {
        std::string templ = (std::filesystem::temp_directory_path() / "chart-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        path = dir + "/large.jub";
        chart = tessix_test::sampleLarge(100);
        std::vector<std::string> files;
        if (!chart.writer.write(path, &files)) abort();
        segment = chart.writer.segmentSize();
        for (const std::string& f : files) {
            fds.push_back(open(f.c_str(), O_RDONLY));
            fdatasync(fds.back());  // clean pages can be dropped for the cold runs
        }
        for (int i = 0; i < chart.storedCount; i++)
            stored.push_back(chart.writer.offsetOf(chart.firstStored + i));
        for (int i = 0; i < chart.compressedCount; i++)
            compressed.push_back(chart.writer.offsetOf(chart.firstCompressed + i));
    }
    ~Large() {
        for (int fd : fds) close(fd);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    int fdOf(int64_t offset) const { return fds[offset / segment]; }
    off_t positionOf(int64_t offset) const { return (off_t)(offset % segment); }
    void dropPages() const {
        for (int fd : fds) posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    }
    void dropPages(int64_t offset, int64_t size) const {
        posix_fadvise(fdOf(offset), positionOf(offset), size, POSIX_FADV_DONTNEED);
    }
};

Large& large() {
    static Large* s = new Large;  // kept until exit: the benchmarks share it
    static const bool once = (atexit([] { delete s; }), true);
    (void)once;
    return *s;
}

QString chartPath() {
    return QString::fromStdString(large().path);
}

using tessix_bench::againstReference;

// Cold: the chart's pages dropped from the page cache and the CPU caches flushed. Warm: the bytes
// about to be read were just read, so both sides copy from cached pages.
struct Temperature {
    bool cold;
    std::vector<U8> junk;
    std::vector<char> scratch;
    explicit Temperature(bool c) : cold(c), junk(c ? tessix_bench::kFlushBytes : 0, 1), scratch(1 << 17) {}
    void before(int64_t offset, int64_t size) {
        Large& l = large();
        if (cold) {
            l.dropPages(offset, size);
            tessix_bench::flushCaches(junk);
        } else {
            benchmark::DoNotOptimize(pread(l.fdOf(offset), scratch.data(),
                                           (size_t)std::min<int64_t>(size, scratch.size()),
                                           l.positionOf(offset)));
        }
    }
};

void BM_ChartOpen(benchmark::State& state) {
    Temperature t(state.range(0) != 0);
    Large& l = large();
    char header[344];
    againstReference(
        state, "vs_open_pread", [&](int) { t.before(0, sizeof header); },
        [&](int) { benchmark::DoNotOptimize(JubFileSourceFile::Create(chartPath())); },
        [&](int) {
            const int fd = open(l.path.c_str(), O_RDONLY);
            benchmark::DoNotOptimize(pread(fd, header, sizeof header, 0));
            close(fd);
        });
}
BENCHMARK(BM_ChartOpen)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Cold reads go to a source opened afresh (no segment file open, no header known).
JubFileSourceFilePtr warmedSource() {
    JubFileSourceFilePtr source = JubFileSourceFile::Create(chartPath());
    for (int64_t o : large().stored) source->GetBlockHeader(o, JubBlockId_ANY);
    return source;
}

void BM_GetBlock64KStored(benchmark::State& state) {
    Temperature t(state.range(0) != 0);
    Large& l = large();
    JubFileSourceFilePtr source = warmedSource();
    const int64_t bytes = 16 + (64 << 10);
    std::vector<char> buffer(bytes);
    // Blocks far apart, so that one call does not find the pages of the one before.
    auto at = [&](int i) { return l.stored[(size_t)i * 97 % l.stored.size()]; };
    againstReference(
        state, "vs_pread",
        [&](int i) {
            if (t.cold) source = JubFileSourceFile::Create(chartPath());
            t.before(at(i), bytes);
        },
        [&](int i) { benchmark::DoNotOptimize(source->GetBlock(at(i), JubBlockId_ANY)); },
        [&](int i) {
            benchmark::DoNotOptimize(pread(l.fdOf(at(i)), buffer.data(), bytes, l.positionOf(at(i))));
        });
    state.SetBytesProcessed((int64_t)state.iterations() * (64 << 10));
}
BENCHMARK(BM_GetBlock64KStored)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The reference reads the stored block as it lies and inflates it with zlib's uncompress.
void BM_GetBlock64KCompressed(benchmark::State& state) {
    Temperature t(state.range(0) != 0);
    Large& l = large();
    JubFileSourceFilePtr source = JubFileSourceFile::Create(chartPath());
    std::vector<int64_t> stored;
    for (int64_t o : l.compressed)
        stored.push_back(16 + source->GetBlockHeader(o, JubBlockId_ANY).CompactBlockHeader.DataSize);
    std::vector<Bytef> in(1 << 17), out(64 << 10);
    auto index = [&](int i) { return (size_t)i % l.compressed.size(); };
    againstReference(
        state, "vs_pread_uncompress",
        [&](int i) {
            if (t.cold) source = JubFileSourceFile::Create(chartPath());
            t.before(l.compressed[index(i)], stored[index(i)]);
        },
        [&](int i) { benchmark::DoNotOptimize(source->GetBlock(l.compressed[index(i)], JubBlockId_ANY)); },
        [&](int i) {
            const int64_t o = l.compressed[index(i)];
            const ssize_t n = pread(l.fdOf(o), in.data(), stored[index(i)], l.positionOf(o));
            uLongf size = (uLongf)out.size();
            benchmark::DoNotOptimize(uncompress(out.data(), &size, in.data() + 20, (uLong)n - 20));
        });
    state.SetBytesProcessed((int64_t)state.iterations() * (64 << 10));
}
BENCHMARK(BM_GetBlock64KCompressed)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A walk of the whole feature chain for an id it does not hold; ns_per_block is the time per
// block. Warm, the source knows the headers from the walk before; cold, it is opened afresh.
void BM_ChainWalk(benchmark::State& state) {
    Temperature t(state.range(0) != 0);
    Large& l = large();
    JubFileSourceFilePtr source = warmedSource();
    const int64_t first = l.stored.front();
    char header[16];
    const double seconds = againstReference(
        state, "vs_pread_headers",
        [&](int) {
            if (!t.cold) return;
            source = JubFileSourceFile::Create(chartPath());
            l.dropPages();
            tessix_bench::flushCaches(t.junk);
        },
        [&](int) { benchmark::DoNotOptimize(source->GetBlockHeader(first, (JubBlockId)0xFFFE)); },
        [&](int) {
            for (int64_t o : l.stored)
                benchmark::DoNotOptimize(pread(l.fdOf(o), header, sizeof header, l.positionOf(o)));
        });
    state.counters["ns_per_block"] = seconds * 1e9 / ((double)state.iterations() * (double)l.stored.size());
}
BENCHMARK(BM_ChainWalk)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The chart file source on a 100 MiB chart in 1 MiB segments: opening it, reading 64 KiB blocks
// stored and compressed, and walking a chain of 1,497 blocks. Each is timed cold (the chart's
// pages dropped from the page cache and the CPU caches flushed before every call) and warm, with a
// plain reference in the same run: pread of the same bytes, zlib's uncompress of the same
// payload, pread of each header. Counters vs_* are the reference's time over ours (1 = as fast).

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

using Clock = std::chrono::steady_clock;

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

// Times ours(i) and ref(i) alternately with cold(i) (untimed) before each when cold; our time is
// the iteration time, and the counter the reference's total over ours. Returns our total seconds.
template <typename Cold, typename Ours, typename Ref>
double againstReference(benchmark::State& state, bool cold, const char* counter, Cold&& coldToo, Ours&& ours,
                        Ref&& ref) {
    std::vector<U8> junk(cold ? tessix_bench::kFlushBytes : 0, 1);
    double oursSeconds = 0, refSeconds = 0;
    int i = 0;
    for (auto _ : state) {
        if (cold) {
            coldToo(i);
            tessix_bench::flushCaches(junk);
        }
        const auto t0 = Clock::now();
        ours(i);
        const auto t1 = Clock::now();
        if (cold) {
            coldToo(i);
            tessix_bench::flushCaches(junk);
        }
        const auto t2 = Clock::now();
        ref(i);
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += each;
        refSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
        i++;
    }
    state.counters[counter] = oursSeconds > 0 ? refSeconds / oursSeconds : 0;
    return oursSeconds;
}

void BM_ChartOpen(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Large& l = large();
    char header[344];
    againstReference(
        state, cold, "vs_open_pread", [&](int) { l.dropPages(0, 4096); },
        [&](int) { benchmark::DoNotOptimize(JubFileSourceFile::Create(chartPath())); },
        [&](int) {
            const int fd = open(l.path.c_str(), O_RDONLY);
            benchmark::DoNotOptimize(pread(fd, header, sizeof header, 0));
            close(fd);
        });
}
BENCHMARK(BM_ChartOpen)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetBlock64KStored(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Large& l = large();
    JubFileSourceFilePtr source = JubFileSourceFile::Create(chartPath());
    for (int64_t o : l.stored) source->GetBlock(o, JubBlockId_ANY);  // every segment file opened
    std::vector<char> buffer(16 + (64 << 10));
    // Blocks far apart, so that warm runs do not hit the same few pages.
    auto at = [&](int i) { return l.stored[(size_t)i * 97 % l.stored.size()]; };
    againstReference(
        state, cold, "vs_pread", [&](int i) { l.dropPages(at(i), (int64_t)buffer.size()); },
        [&](int i) { benchmark::DoNotOptimize(source->GetBlock(at(i), JubBlockId_ANY)); },
        [&](int i) {
            benchmark::DoNotOptimize(pread(l.fdOf(at(i)), buffer.data(), buffer.size(), l.positionOf(at(i))));
        });
    state.SetBytesProcessed((int64_t)state.iterations() * (64 << 10));
}
BENCHMARK(BM_GetBlock64KStored)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_GetBlock64KCompressed(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Large& l = large();
    JubFileSourceFilePtr source = JubFileSourceFile::Create(chartPath());
    // The stored payloads, for zlib's uncompress without the 4-byte length.
    std::vector<QByteArray> payloads;
    for (int64_t o : l.compressed) {
        const JubBlockHeaderStruct h = source->GetBlockHeader(o, JubBlockId_ANY);
        payloads.push_back(source->GetBlockData(o, h.CompactBlockHeader.DataSize, h.StoredSize()));
    }
    std::vector<Bytef> out(64 << 10);
    auto index = [&](int i) { return (size_t)i % l.compressed.size(); };
    againstReference(
        state, cold, "vs_uncompress", [&](int i) { l.dropPages(l.compressed[index(i)], 64 << 10); },
        [&](int i) { benchmark::DoNotOptimize(source->GetBlock(l.compressed[index(i)], JubBlockId_ANY)); },
        [&](int i) {
            const QByteArray& p = payloads[index(i)];
            uLongf size = (uLongf)out.size();
            benchmark::DoNotOptimize(uncompress(
                out.data(), &size, reinterpret_cast<const Bytef*>(p.constData()) + 4, (uLong)p.size() - 4));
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
// block header read.
void BM_ChainWalk(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Large& l = large();
    JubFileSourceFilePtr source = JubFileSourceFile::Create(chartPath());
    const int64_t first = l.stored.front();
    char header[16];
    const double seconds = againstReference(
        state, cold, "vs_pread_headers", [&](int) { l.dropPages(); },
        [&](int) { benchmark::DoNotOptimize(source->GetBlockHeader(first, (JubBlockId)0xFFFE)); },
        [&](int) {
            for (int64_t o : l.stored)
                benchmark::DoNotOptimize(pread(l.fdOf(o), header, sizeof header, l.positionOf(o)));
        });
    state.counters["ns_per_block"] = seconds * 1e9 / ((double)state.iterations() * (double)l.stored.size());
}
BENCHMARK(BM_ChainWalk)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

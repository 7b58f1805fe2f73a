// Depth sums and feature look-ups as tiles make them. Depth sums: saturating JubDepth additions
// over 64 Ki soundings against plain int additions of the same counts (vs_int). Features, from a
// chart of 20,000 features of one eight-attribute definition opened as the engine opens it:
// getFeature hits (every feature cached) and misses (each decoded from the file: the record and
// the values read in place, eight attributes made), against a hash look-up and against two plain
// preads of a record's and a feature's bytes; loadFeatureCache of 2,000 objects whose features are cached
// (warm) and of a table that has just been opened (cold, every feature decoded), against 2,000
// hash look-ups.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "chartengine/features/jub_depth.h"
#include "chartengine/features/jub_feature_table.h"
#include "chartengine/files/jub_file_source.h"
#include "fixtures/chart_features.h"
#include "frame_timing.h"

using namespace JubLib;

namespace {

constexpr int kFeatures = 20000;
constexpr int kBatch = 256;
constexpr int kObjects = 2000;

void BM_DepthSum(benchmark::State& state) {
    std::vector<JubDepth> depths;
    std::vector<int> counts;
    for (int i = 0; i < (1 << 16); i++) {
        counts.push_back((i * 7919) % 400000 - 1000);
        depths.push_back(JubDepth(counts.back()));
    }
    const double seconds = tessix_bench::againstReference(
        state, "vs_int", [](int) {},
        [&](int) {
            JubDepth sum(0);
            for (const JubDepth& d : depths) sum += d;
            benchmark::DoNotOptimize(sum);
        },
        [&](int) {
            int sum = 0;
            for (int c : counts) {
                sum += c;
                benchmark::DoNotOptimize(sum);
            }
        });
    state.counters["M_sums_per_s"] = (double)state.iterations() * depths.size() / seconds / 1e6;
}
BENCHMARK(BM_DepthSum)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct Chart {
    std::string dir, path;
    Int64 featureOffset = 0, valuesPayload = 0;

    Chart() {
        std::string templ = (std::filesystem::temp_directory_path() / "feature-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        path = dir + "/features.jub";
        tessix_test::ChartWriter w = tessix_test::sampleManyFeatures(kFeatures);
        if (!w.write(path)) abort();
    }
    ~Chart() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    QSharedPointer<JubFeatureDefinitionTable> open() const {
        JubFileSourceFilePtr source = JubFileSourceFile::Create(QString::fromStdString(path));
        JubFileHeaderStruct header;
        source->GetFileHeader(&header, (int)JubFileHeaderSize);
        source->SetLanguage(header.DictionaryOffset, DictionaryLanguage_English);
        return source->GetFeatureTable(header.FeatureOffset, {}).dynamicCast<JubFeatureDefinitionTable>();
    }
};

Chart& chart() {
    static Chart* c = new Chart;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

int featureOf(int batch, int k) {
    return (int)(((long long)k * 7919 + batch * 31) % kFeatures);
}

void BM_GetFeatureHit(benchmark::State& state) {
    auto table = chart().open();
    std::unordered_map<int, JubFeaturePtr> plain;
    for (int k = 0; k < kBatch; k++) plain[featureOf(0, k)] = table->getFeature(featureOf(0, k), false);
    const double seconds = tessix_bench::againstReference(
        state, "vs_hash", [](int) {},
        [&](int) {
            for (int k = 0; k < kBatch; k++)
                benchmark::DoNotOptimize(table->getFeature(featureOf(0, k), true));
        },
        [&](int) {
            for (int k = 0; k < kBatch; k++) benchmark::DoNotOptimize(plain.find(featureOf(0, k))->second);
        });
    state.counters["ns_per_hit"] = seconds * 1e9 / ((double)state.iterations() * kBatch);
}
BENCHMARK(BM_GetFeatureHit)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Batches cycle through all 20,000 features, more than the cache holds: every look-up misses.
void BM_GetFeatureMiss(benchmark::State& state) {
    auto table = chart().open();
    const int fd = ::open(chart().path.c_str(), O_RDONLY);
    char bytes[48];
    int batch = 0;
    const double seconds = tessix_bench::againstReference(
        state, "vs_read", [](int) {},
        [&](int) {
            for (int k = 0; k < kBatch; k++)
                benchmark::DoNotOptimize(table->getFeature((batch * kBatch + k) % kFeatures, false));
        },
        [&](int) {
            for (int k = 0; k < kBatch; k++) {
                const int n = (batch * kBatch + k) % kFeatures;
                benchmark::DoNotOptimize(::pread(fd, bytes, 8, 2048 + 8 * n));
                benchmark::DoNotOptimize(::pread(fd, bytes, 40, 4096 + 40 * n));
            }
            batch++;
        });
    ::close(fd);
    state.counters["us_per_miss"] = seconds * 1e6 / ((double)state.iterations() * kBatch);
}
BENCHMARK(BM_GetFeatureMiss)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LoadFeatureCache(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    std::vector<VectorObjectStruct> objects(kObjects), kept;
    for (int i = 0; i < kObjects; i++) objects[i].FeatureId = featureOf(1, i);
    QSharedPointer<JubFeatureDefinitionTable> table = chart().open();
    if (!cold) table->loadFeatureCache(objects.data(), kObjects, kept, nullptr);
    std::unordered_map<int, int> plain;
    for (int i = 0; i < kObjects; i++) plain[objects[i].FeatureId] = i;
    tessix_bench::againstReference(
        state, "vs_hash",
        [&](int) {
            kept.clear();
            if (cold) table = chart().open();
        },
        [&](int) { table->loadFeatureCache(objects.data(), kObjects, kept, nullptr); },
        [&](int) {
            for (const VectorObjectStruct& o : objects)
                if (plain.count(o.FeatureId)) kept.push_back(o);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_LoadFeatureCache)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

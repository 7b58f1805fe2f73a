// Dictionary lookups and record reads as the engine makes them: a dictionary reader made by the file
// source (its own unbuffered handle on the chart file) answering cached entries (hits) and entries
// it has not read (misses), and point definitions (20 bytes), line definitions (40) and feature
// definition headers (72, their size peeked) read one after another from a block's buffer. Each
// warm and with the CPU caches flushed before every batch (cold), against memcpy of the same bytes
// at the same temperature: vs_memcpy is memcpy's time over ours.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QtCore/QBuffer>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "chartengine/files/jub_feature_structs.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "fixtures/chart_records.h"
#include "fixtures/chart_writer.h"
#include "frame_timing.h"

using namespace JubLib;

namespace {

constexpr int kEntries = 8192;
constexpr int kBatch = 256;

struct Dictionary {
    std::string dir, path;
    std::vector<std::string> entries;
    Int64 chain = 0;

    Dictionary() {
        std::string templ = (std::filesystem::temp_directory_path() / "dict-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        path = dir + "/dict.jub";
        for (int i = 0; i < kEntries; i++)
            entries.push_back("entry " + std::to_string(i) + std::string(8 + i % 32, (char)('a' + i % 26)));
        tessix_test::ChartWriter w;
        tessix_test::ChartBlock b;
        b.id = 3;
        b.data = tessix_test::dictionaryPayload(1, entries);
        const int first = w.add(b);
        w.setChain(tessix_test::ChainField::Dictionary, first);
        if (!w.write(path)) abort();
        chain = w.offsetOf(first);
    }
    ~Dictionary() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    JubDictionaryPtr open() const {
        return JubFileSourceFile::Create(QString::fromStdString(path))
            ->GetDictionary(chain, DictionaryLanguage_English);
    }
};

Dictionary& dictionary() {
    static Dictionary* d = new Dictionary;
    static const bool once = (atexit([] { delete d; }), true);
    (void)once;
    return *d;
}

// Indexes spread over the dictionary, batch b of kEntries / kBatch.
int indexOf(int batch, int k) {
    return (k * (kEntries / kBatch) + batch) % kEntries;
}

// Flushes the CPU caches when cold.
struct Cold {
    std::vector<U8> junk;
    explicit Cold(bool cold) : junk(cold ? tessix_bench::kFlushBytes : 0, 1) {}
    void flush() {
        if (!junk.empty()) tessix_bench::flushCaches(junk);
    }
};

// Batches of lookups against a memcpy of the same entries' bytes.
template <typename Prepare, typename Ours>
void lookups(benchmark::State& state, Prepare&& prepare, Ours&& ours) {
    const std::vector<std::string>& entries = dictionary().entries;
    std::vector<char> into(64);
    const int batches = kEntries / kBatch;
    Cold cold(state.range(0) != 0);
    const double seconds = tessix_bench::againstReference(
        state, "vs_memcpy",
        [&](int i) {
            prepare(i % batches);
            cold.flush();
        },
        [&](int i) { ours(i % batches); },
        [&](int i) {
            for (int k = 0; k < kBatch; k++) {
                const std::string& e = entries[indexOf(i % batches, k)];
                memcpy(into.data(), e.data(), e.size());
                benchmark::ClobberMemory();
            }
        });
    state.counters["ns_per_lookup"] = seconds * 1e9 / ((double)state.iterations() * kBatch);
}

void BM_DictionaryLookupHit(benchmark::State& state) {
    JubDictionaryPtr d = dictionary().open();
    for (int i = 0; i < kEntries; i++) d->Lookup(i);
    lookups(
        state, [](int) {},
        [&](int batch) {
            for (int k = 0; k < kBatch; k++) benchmark::DoNotOptimize(d->Lookup(indexOf(batch, k)));
        });
}
BENCHMARK(BM_DictionaryLookupHit)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Every lookup of a batch is the reader's first of that index; the chart's pages are cached.
void BM_DictionaryLookupMiss(benchmark::State& state) {
    JubDictionaryPtr d;
    lookups(
        state,
        [&](int batch) {
            if (batch == 0) d = dictionary().open();
        },
        [&](int batch) {
            for (int k = 0; k < kBatch; k++) benchmark::DoNotOptimize(d->Lookup(indexOf(batch, k)));
        });
}
BENCHMARK(BM_DictionaryLookupMiss)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A block payload of records of the argument's size, read with their reading constructors.
void BM_RecordsFromBlock(benchmark::State& state) {
    const int size = (int)state.range(0);
    const bool cold = state.range(1) != 0;
    const int count = (64 << 10) / size;
    std::vector<uint8_t> record;
    if (size == 20) record = tessix_test::pointDefinition(1, 2, 0x11, 3, -1);
    if (size == 40) record = tessix_test::lineDefinition(-1, 3, 2, 5, 4, 0, 1, 1, 12, 7, 8, 9);
    if (size == 72) record = tessix_test::storedRecord(std::vector<uint8_t>(72, 0x21), 72, 2);
    std::vector<uint8_t> payload;
    for (int i = 0; i < count; i++) payload.insert(payload.end(), record.begin(), record.end());
    JubQBufferPtr buffer(new QBuffer);
    buffer->setData(QByteArray(reinterpret_cast<const char*>(payload.data()), (qsizetype)payload.size()));
    buffer->open(QIODevice::ReadOnly);
    const JubQDevicePtr device = buffer;
    std::vector<JubLineDefinitionStruct> lines(count);
    std::vector<JubPointDefinitionStruct> points(count);
    std::vector<JubFeatureDefinitionHeaderStruct> features(count);
    std::vector<uint8_t> copy(payload.size());
    Cold flush(cold);
    tessix_bench::againstReference(
        state, "vs_memcpy", [&](int) { flush.flush(); },
        [&](int) {
            buffer->seek(0);
            for (int i = 0; i < count; i++) {
                if (size == 20) points[i] = JubPointDefinitionStruct(device, 20);
                if (size == 40) lines[i] = JubLineDefinitionStruct(device, 40);
                if (size == 72) features[i] = JubFeatureDefinitionHeaderStruct(device);
            }
            benchmark::ClobberMemory();
        },
        [&](int) {
            memcpy(copy.data(), payload.data(), payload.size());
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)payload.size());
}
BENCHMARK(BM_RecordsFromBlock)
    ->ArgNames({"bytes", "cold"})
    ->ArgsProduct({{20, 40, 72}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

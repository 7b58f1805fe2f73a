// A tide station's hot paths on a one-year series of 6-minute heights, read from a chart file's
// series dictionary: building the station for a window of 28 days either side of a time (the
// reader's floor), the height now (GetTidePredictionValues) and a day's curve at 6-minute steps
// (GetTidePredictionRange), each warm and with the CPU caches flushed first (cold). The reference,
// timed in the same run, is a plain running sum over the same delta bytes the predictor walks
// (the whole series for the build, from the window's start to the last prediction used for the
// values): vs_running_sum is the sum's time over ours.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_tide_station.h"
#include "fixtures/tide_tables.h"
#include "frame_timing.h"

using namespace JubLib;

namespace {

constexpr Int64 kMinute = 60000, kHour = 60 * kMinute, kDay = 24 * kHour;
constexpr Int64 kStart = 1704067200000LL;  // 2024-01-01 00:00 UTC
constexpr int kHeights = 366 * 240;
constexpr Int64 kWindow = 28 * kDay;

struct Year {
    std::string dir;
    JubDictionaryPtr strings, series;
    JubTideStationStruct record;
    std::vector<int8_t> deltas;

    Year() {
        std::string templ = (std::filesystem::temp_directory_path() / "tide-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        std::vector<int32_t> h;
        for (int i = 0; i < kHeights; i++)
            h.push_back(
                (int32_t)std::lround(20000 + 14000 * std::cos(i * 0.0506) + 3000 * std::cos(i * 0.0262)));
        const tessix_test::TideBytes bytes = tessix_test::encodeHeights(kStart, 6 * kMinute, h, 10);
        deltas.assign(bytes.begin() + 48, bytes.end());
        tessix_test::TideChain chain;
        chain.texts = {"B1", "Bench harbour"};
        chain.series = {bytes};
        tessix_test::StationRecord r;
        r.name = 1;
        r.interval = 0;
        chain.stations = {r};
        tessix_test::ChartWriter w;
        const int first = tessix_test::addTideChain(w, chain);
        const std::string path = dir + "/tides.jub";
        if (!w.write(path)) abort();
        const JubFileSourceFilePtr source = JubFileSourceFile::Create(QString::fromStdString(path));
        const Int64 offset = w.offsetOf(first);
        strings =
            source->GetDictionary(offset, JubBlockId_TideAndCurrentsDictionary, DictionaryLanguage_Unknown);
        series = source->GetDictionary(offset, JubBlockId_TidePredictions, DictionaryLanguage_Unknown);
        record = source->GetTideStationReader(offset)->stationStruct(0);
        series->GetBytes(0u);  // the entry is in the reader's cache, as after the first station
    }
    ~Year() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A time in the middle of the year, varied so that no two batches read the same bytes.
    JubDateTime at(int i) const { return JubDateTime(kStart + 150 * kDay + (i % 40) * kDay + 37 * kMinute); }
    JubTideStation windowed(JubDateTime t) const {
        return JubTideStation(record, strings, series, t, JubTimeSpan(kWindow), JubTimeSpan(kWindow));
    }
    // The reference: the running height over deltas [from, to).
    int runningSum(size_t from, size_t to) const {
        int h = 0;
        for (size_t k = from; k < to && k < deltas.size(); k++) h += deltas[k] * 10;
        return h;
    }
    size_t index(JubDateTime t) const { return (size_t)((t.msecSinceEpoch() - kStart) / (6 * kMinute)); }
};

Year& year() {
    static Year* y = new Year;
    static const bool once = (atexit([] { delete y; }), true);
    (void)once;
    return *y;
}

using tessix_bench::Cold;

void BM_TideStationBuildWindowed(benchmark::State& state) {
    Year& y = year();
    Cold cold(state.range(0) != 0);
    tessix_bench::againstReference(
        state, "vs_running_sum", [&](int) { cold.flush(); },
        [&](int i) {
            benchmark::DoNotOptimize(y.windowed(y.at(i)).TideIntervalPredictor()->PredictionCount());
        },
        [&](int) { benchmark::DoNotOptimize(y.runningSum(0, y.deltas.size())); });
}
BENCHMARK(BM_TideStationBuildWindowed)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TidePredictionValues(benchmark::State& state) {
    Year& y = year();
    Cold cold(state.range(0) != 0);
    std::vector<JubTideStation> stations;
    for (int i = 0; i < 40; i++) stations.push_back(y.windowed(y.at(i)));
    tessix_bench::againstReference(
        state, "vs_running_sum", [&](int) { cold.flush(); },
        [&](int i) {
            JubHeight delta(0), high, low;
            JubDateTime timeDelta(0);
            benchmark::DoNotOptimize(
                stations[(size_t)i % 40].GetTidePredictionValues(y.at(i), delta, timeDelta, high, low));
        },
        [&](int i) {
            const JubDateTime t = y.at(i);
            benchmark::DoNotOptimize(y.runningSum(y.index(t - kWindow), y.index(t + 12 * kHour)));
        });
}
BENCHMARK(BM_TidePredictionValues)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TideStationDayCurve(benchmark::State& state) {
    Year& y = year();
    Cold cold(state.range(0) != 0);
    std::vector<JubTideStation> stations;
    for (int i = 0; i < 40; i++) stations.push_back(y.windowed(y.at(i)));
    tessix_bench::againstReference(
        state, "vs_running_sum", [&](int) { cold.flush(); },
        [&](int i) {
            const JubDateTime t = y.at(i) - 37 * kMinute;
            benchmark::DoNotOptimize(stations[(size_t)i % 40]
                                         .GetTidePredictionRange(t, t + kDay, JubTimeSpan(6 * kMinute))
                                         .size());
        },
        [&](int i) {
            const JubDateTime t = y.at(i) - 37 * kMinute;
            benchmark::DoNotOptimize(y.runningSum(y.index(t - kWindow), y.index(t + kDay)));
        });
}
BENCHMARK(BM_TideStationDayCurve)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

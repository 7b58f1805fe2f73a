// Chart files, the chart catalogue and chart sets:
// - OpenChart: JubFile::Create on a 100 MiB chart of 100 segments with a quad tree and a table of
//   200 tide stations (each with four weeks of 6-minute heights and its sun events), warm and cold
//   (pages dropped and CPU caches flushed first), against opening the chart file and reading its
//   two headers with pread (vs_open_pread: its time over ours). Target: 5 ms per open.
// - ScanCharts: registering a folder of 50 charts with the catalogue (a full scan), warm and cold,
//   against listing the folder and reading each file's headers with pread (vs_list_pread).
//   Target: 50 ms per scan.
// - LayeredFrameTiles: GetLayeredFrameTiles of an 800 x 480 view at level 12 over three enabled
//   layers, against the tile index's own GetFrameTiles of the same three layers
//   (vs_index_calls: their time over ours; 1 / 1.3 = 0.77 at least is the target).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QtCore/QDirIterator>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "chartengine/files/jub_chart_store.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_view.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_samples.h"
#include "fixtures/chart_tile_samples.h"
#include "fixtures/tide_tables.h"
#include "frame_timing.h"

using namespace JubLib;
using tessix_bench::againstReference;

namespace {

// At level 12 an axis has 1 << 12 = 4096 tiles, so kX and kY must stay below 4096. The dense chart
// is built from the same level and position that BM_LayeredFrameTiles centres its view on;
// changing one without the other would move the view off the tiles.
constexpr int kLevel = 12, kX = 2200, kY = 1375, kSpan = 40, kCharts = 50, kStations = 200;

// Every station appends exactly two series and two texts, in a fixed order, because its record
// finds them by index: station 3 has its heights at series 6, its sun events at series 7, and the
// texts "S3" and "Station 3" at 6 and 7. An extra push per station would shift all later indices.
tessix_test::TideChain stations() {
    constexpr int64_t kMinute = 60000, kDay = 86400000, kStart = 1717200000000LL;
    tessix_test::TideChain c;
    for (int i = 0; i < kStations; i++) {
        std::vector<int32_t> h;
        // A day holds 240 steps of six minutes, and the <= adds the closing sample, giving 6721
        // heights. They swing between 5000 and 25000; 0.0506 radians a step makes a period of
        // about 124 steps, or 12.4 hours, and i * 0.1 shifts the phase so that stations differ.
        for (int k = 0; k <= 28 * 240; k++)
            h.push_back((int32_t)std::lround(15000 + 10000 * std::cos(k * 0.0506 + i * 0.1)));
        std::vector<tessix_test::SkyEvent> sun;
        // Times are in milliseconds. There is one event a day, 300 minutes after the day's start
        // for station 0 and one minute later for each further station, so station 199 has it at
        // minute 499.
        for (int d = 0; d < 28; d++) sun.push_back({kStart + d * kDay + 300 * kMinute + i * kMinute});
        c.series.push_back(tessix_test::encodeHeights(kStart, 6 * kMinute, h, 10, true));
        c.series.push_back(tessix_test::encodeSkyEvents(4, 8, sun, 60000, true));
        c.texts.push_back("S" + std::to_string(i));
        c.texts.push_back("Station " + std::to_string(i));
        tessix_test::StationRecord r;
        r.id = 2 * i;
        r.name = 2 * i + 1;
        r.lat = 50 + i * 0.01;
        r.interval = 2 * i;
        r.sun = 2 * i + 1;
        c.stations.push_back(r);
    }
    c.moonPhases =
        tessix_test::encodeSkyEvents(5, 128, {{kStart}, {kStart + 7 * kDay}, {kStart + 15 * kDay}}, 60000);
    return c;
}

struct Files {
    std::string dir, large, folder, layered;
    Files() {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and dir is taken
        // from it only afterwards.
        std::string templ = (std::filesystem::temp_directory_path() / "chartset-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        // The dictionary, layer tiles and tide chain have to be in the writer before write() puts
        // the chart on disk.
        tessix_test::LargeChart big = tessix_test::sampleLarge();
        tessix_test::addChartDictionary(big.writer);
        tessix_test::addLayerTiles(big.writer, {0, 1, 2});
        tessix_test::addTideChain(big.writer, stations());
        large = dir + "/large.jub";
        if (!big.writer.write(large)) abort();
        folder = dir + "/charts";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kCharts; i++) {
            // The charts are built from identical arguments and differ only in file name.
            tessix_test::ChartWriter w = tessix_test::layeredChart(0x10001, {{"L_A", "A"}, {"L_B", "B"}});
            if (!w.write(folder + "/chart" + std::to_string(i) + ".jub")) abort();
        }
        tessix_test::ChartWriter dense = tessix_test::sampleDenseQuadTree(kLevel, kX, kY, kSpan, 3);
        tessix_test::addLayers(dense, {{"L_A", "A"}, {"L_B", "B"}});
        layered = dir + "/layered.jub";
        if (!dense.write(layered)) abort();
    }
    ~Files() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Built on the first call and shared by the benchmarks, which call it before their measurement
// starts so that writing the charts is not timed. The directory is removed at normal exit.
Files& files() {
    static Files f;
    return f;
}

void dropPages(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    // A length of 0 means up to the end of the file.
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

void readHeaders(const std::string& path) {
    char headers[72 + 272];
    const int fd = open(path.c_str(), O_RDONLY);
    // Stopping here keeps a missing chart from passing as a very fast reference.
    if (fd < 0) abort();
    benchmark::DoNotOptimize(pread(fd, headers, sizeof headers, 0));
    close(fd);
}

void BM_OpenChart(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Files& f = files();
    std::vector<U8> junk(cold ? tessix_bench::kFlushBytes : 0, 1);
    const QString path = QString::fromStdString(f.large);
    const double seconds = againstReference(
        state, "vs_open_pread",
        [&](int) {
            if (!cold) return;
            // The count has to match the segments of the large chart: dropPages silently skips a
            // name it cannot open, and segments beyond 100 would stay untouched.
            for (int s = 0; s < 100; s++) dropPages(tessix_test::segmentFileName(f.large, s));
            tessix_bench::flushCaches(junk);
        },
        [&](int) {
            const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(path));
            // Asking for the quad tree and the station count inside the timed call includes their
            // loading even where it is put off until first use. The count check stops the run if
            // the tide table was not read completely.
            benchmark::DoNotOptimize(file->GetQuadTree().data());
            if (file->GetTideStationCount() != kStations) abort();
        },
        [&](int) { readHeaders(f.large); });
    // The seconds cover all iterations, so 0.25 s over 50 iterations gives 5 ms.
    state.counters["ms_per_open"] = seconds * 1e3 / state.iterations();
}
BENCHMARK(BM_OpenChart)->Arg(0)->Arg(1)->ArgName("cold")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScanCharts(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Files& f = files();
    std::vector<U8> junk(cold ? tessix_bench::kFlushBytes : 0, 1);
    const QSharedPointer<JubChartStore> store = JubChartStore::instance();
    int found = 0;
    const double seconds = againstReference(
        state, "vs_list_pread",
        [&](int) {
            // The store is a shared instance that outlives an iteration. It is emptied in warm
            // runs too, hence before the early return; otherwise add() would meet charts it
            // already knows and not do a full scan.
            store->clear();
            if (!cold) return;
            for (const auto& entry : std::filesystem::directory_iterator(f.folder))
                dropPages(entry.path().string());
            tessix_bench::flushCaches(junk);
        },
        [&](int) {
            store->add(QString::fromStdString(f.folder));
            found = store->chartFileCount();
        },
        [&](int) {
            // Without iterator flags the listing stays in the top folder, which is where the
            // charts were written.
            QDirIterator it(QString::fromStdString(f.folder), {"*.jub"}, QDir::Files);
            while (it.hasNext()) readHeaders(it.next().toStdString());
        });
    state.counters["ms_per_scan"] = seconds * 1e3 / state.iterations();
    state.counters["charts"] = found;
}
BENCHMARK(BM_ScanCharts)->Arg(0)->Arg(1)->ArgName("cold")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LayeredFrameTiles(benchmark::State& state) {
    Files& f = files();
    const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(f.layered)));
    double lat = 0, lon = 0;
    // Adding 0.5 aims at the middle of the tile: 2200.5 / 4096 = 0.5372 and 1375.5 / 4096 = 0.3358
    // of the map's width and height.
    WebMercator::RootToLatLon((kX + 0.5) / (1 << kLevel), (kY + 0.5) / (1 << kLevel), lat, lon);
    QSharedPointer<JubView> view(new JubView(800, 480, 38.2, 0, JubLocation(lat, lon), 192));
    view->SetLevel(kLevel);
    const JubQuadTreePtr tree = file->GetQuadTree();
    size_t tiles = 0;
    const double seconds = againstReference(
        state, "vs_index_calls", [](int) {},
        [&](int) {
            // A fresh map for each call, because a multimap keeps duplicates and could otherwise
            // grow from one iteration to the next.
            QMultiMap<float, JubTileId> distances;
            const auto layered = file->GetLayeredFrameTiles(view, distances);
            // Reset so that frame_tiles reports the total of one call over all layers, not a sum
            // over iterations.
            tiles = 0;
            for (const auto& map : layered) tiles += map.size();
            benchmark::DoNotOptimize(layered.data());
        },
        [&](int) {
            // The reference asks for the same three layers through the same view; this count has
            // to follow the number of layers in the dense chart, or the two sides would do
            // different work.
            for (int layer = 0; layer < 3; layer++) {
                JubTileId root = JubTileId::Root();
                const auto list = tree->GetFrameTiles(view, layer, root);
                benchmark::DoNotOptimize(list.data());
            }
        });
    state.counters["us_per_call"] = seconds * 1e6 / state.iterations();
    state.counters["frame_tiles"] = tiles;
}
BENCHMARK(BM_LayeredFrameTiles)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

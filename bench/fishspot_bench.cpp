// Loading a fishing-spot lake of 4,000,000 points (2,000 x 2,000 cells, 64 MB of records) from its
// card into internal storage and back into the engine, against zlib inflating the same stream into
// memory (vs_inflate: inflate's time over ours; the load removes the previous lake, inflates, writes
// the points and finds the deepest one on a second thread, and copies the lake's other files). A species search over the same
// points against a plain read loop over the same file (vs_read: the loop's time over ours), and a
// cell-mode overlay of 10,000 result cells against G_IMAGE32_vPut of as many squares of the same
// size unrotated (vs_put).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "fixtures/fishspot_cards.h"
#include "fixtures/test_util.h"
#include "frame_timing.h"
#include "graphics/g_buffers.h"
#include "graphics/g_image.h"
#include "lakechart/vyd_fishsearch.h"
#include "lakechart/vyd_interface.h"
#include "nav/t_nav_overlay.h"
#include "thread_clock.h"
#include "unit_paths.h"

namespace {

struct Lake {
    std::string root;
    std::vector<U8> file;
    size_t decoded = 0;
    Lake() {
        std::string templ = (std::filesystem::temp_directory_path() / "fishspot_bench_XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        root = templ;
        std::filesystem::create_directories(root + "/data");
        tessix_test::FishLake lake;
        lake.name = "Big", lake.folder = "big", lake.cols = 2000, lake.rows = 2000;
        const std::vector<U8> records = tessix_test::fishRecords(4000000);
        decoded = records.size();
        tessix_test::writeFishLake(root + "/root/mnt/mmc0/lakes", lake, records);
        file = tessix_test::readBytes(root + "/root/mnt/mmc0/lakes/big/data.lq");
    }
    ~Lake() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// One lake for the load and the search: the engine keeps the lake it loaded last, under the folders
// it was loaded with, so a second lake elsewhere would be searched where its points are not.
Lake& bigLake() {
    static Lake lake;
    return lake;
}

double processSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

// The load writes the points on a second thread while it inflates: vs_inflate is its wall time,
// work_vs_inflate the processor time of both threads (what a machine without a free core sees).
void BM_FishspotLakeLoad(benchmark::State& state) {
    Lake& lake = bigLake();
    const tessix_bench::UnitPaths paths(lake.root);
    std::vector<U8> out(lake.decoded);
    CFishSearch* engine = CFishSearch::instance();
    double loadWork = 0, inflateWork = 0;
    tessix_bench::againstReference(
        state, "vs_inflate", [](int) {},
        [&](int) {
            const double t0 = processSeconds();
            if (!engine->bLoadLake("/mnt/mmc0/lakes", "big", "Big"))
                state.SkipWithError("the lake did not load");
            loadWork += processSeconds() - t0;
        },
        [&](int) {
            const double t0 = processSeconds();
            uLongf size = out.size();
            if (uncompress(out.data(), &size, lake.file.data() + 12, lake.file.size() - 12) != Z_OK ||
                size != out.size())
                state.SkipWithError("inflate failed");
            benchmark::ClobberMemory();
            inflateWork += processSeconds() - t0;
        });
    state.counters["points"] = engine->u32GetTotalPoints();
    state.counters["work_vs_inflate"] = loadWork > 0 ? inflateWork / loadWork : 0;
}
BENCHMARK(BM_FishspotLakeLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FishspotSpeciesSearch(benchmark::State& state) {
    Lake& lake = bigLake();
    const tessix_bench::UnitPaths paths(lake.root);
    CFishSearch* engine = CFishSearch::instance();
    if (!engine->bIsLakeLoaded() || engine->u32GetTotalPoints() != 4000000) {
        if (!engine->bLoadLake("/mnt/mmc0/lakes", "big", "Big") || !engine->bIsLakeLoaded())
            return state.SkipWithError("the lake did not load");
    }
    FISH_INFO_SPECIES_SEARCH_INFO criteria{};
    criteria.s32SearchInfo = 2;
    criteria.sSearchInfo[0] = {20, 120, 2, 9, 0, 15, 0, 15, 6, 8, 0, 9};
    criteria.sSearchInfo[1] = {1, 30, 0, 4, 0, 4, 0, 15, 99, 0, 0, 15};
    const std::string dec = lake.root + "/data/lqresult/big/big.dec";
    static std::vector<U8> block(65536);
    long depthSum = 0;
    tessix_bench::againstReference(
        state, "vs_read", [](int) {},
        [&](int) {
            if (!engine->bSearchSpieces(&criteria)) state.SkipWithError("the search failed");
        },
        [&](int) {
            FILE* f = fopen(dec.c_str(), "rb");
            if (!f) return state.SkipWithError("no points");
            size_t got;
            while ((got = fread(block.data(), 16, block.size() / 16, f)) > 0)
                for (size_t r = 0; r < got; r++) depthSum += block[r * 16 + 2] | block[r * 16 + 3] << 8;
            fclose(f);
            benchmark::DoNotOptimize(depthSum);
        });
    state.counters["matches"] = engine->s32GetMatchingCount();
}
BENCHMARK(BM_FishspotSpeciesSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 100 x 101 cells of 5 m, every one found; the walk's first row lies beyond the lake's top, so
// 10,000 cells show, as 2-pixel squares at 2 Mercator metres a pixel on an 800 x 480 image.
struct OverlayLake {
    std::string root;
    POINT centre{};
    OverlayLake() {
        std::string templ = (std::filesystem::temp_directory_path() / "fishspot_overlay_XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        root = templ;
        std::filesystem::create_directories(root + "/data");
        tessix_test::FishLake lake;
        lake.name = "Small", lake.folder = "small", lake.cols = 100, lake.rows = 101, lake.cell = 5;
        tessix_test::writeFishLake(root + "/root/mnt/mmc0/lakes", lake);
    }
    ~OverlayLake() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_FishspotOverlayCells(benchmark::State& state) {
    static OverlayLake lake;
    const tessix_bench::UnitPaths paths(lake.root);
    CFishSearch* engine = CFishSearch::instance();
    if (!engine->bLoadLake("/mnt/mmc0/lakes", "small", "Small")) return state.SkipWithError("no lake");
    FISH_INFO_SPECIES_SEARCH_INFO all{};
    all.s32SearchInfo = 1;
    all.sSearchInfo[0] = {0, 65535, 0, 15, 0, 15, 0, 15, 99, 0, 0, 15};
    engine->bSearchSpieces(&all);
    double x, y, lat1, lon1, lat2, lon2;
    engine->vGetLakeCorners(&x, &y, &lat1, &lon1, &lat2, &lon2);
    POSITION p1 = {lat1, lon1}, p2 = {lat2, lon2};
    POINT m1, m2;
    nv_DegrToMeter(&p1, &m1);
    nv_DegrToMeter(&p2, &m2);
    const S32 cx = (m1.x + m2.x) / 2, cy = (m1.y + m2.y) / 2;
    static std::vector<U32> buffer(800 * 480 / 2);
    BITMAP bitmap;
    G_BUFFERS_pCreateBitmap(800, 480, &bitmap, buffer.data());
    NAV_VIEW_INFO view;
    memset(&view, 0, sizeof view);
    view.nChartScale = 12;
    view.nPixelsPerMMM = 1 << 19;
    view.RotContext.IntCosAngle = 1024;
    static std::vector<U8> square(2 * 2 * 4, 255);
    const IMAGE32 image = {square.data(), nullptr, 2, 2, ICON_PNG_IMAGE32};
    int sequence = 0;
    tessix_bench::againstReference(
        state, "vs_put", [](int) { std::fill(buffer.begin(), buffer.end(), 0); },
        [&](int) {
            if (!T_Vyd_vRenderVydOverlay(&view, &bitmap, cx, cy, cx - 800, cy - 480, cx + 800, cy + 480,
                                         &sequence))
                state.SkipWithError("nothing drawn");
        },
        [&](int) {
            for (int r = 0; r < 100; r++)
                for (int k = 0; k < 100; k++) {
                    const POINT at = {40 + k * 7, 40 + r * 4};
                    G_IMAGE32_vPut(&bitmap, &image, &at);
                }
            benchmark::ClobberMemory();
        },
        tessix_bench::threadSeconds);
    state.counters["cells"] = engine->s32GetMatchingCount();
}
BENCHMARK(BM_FishspotOverlayCells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// Loading a fishing-spot lake of 4,000,000 points (2,000 x 2,000 cells, 64 MB of records) from its
// card into internal storage and back into the engine, against zlib inflating the same stream into
// memory (vs_inflate: inflate's time over ours; the load inflates, writes the points, reads them
// back for the deepest one and copies the lake's other files).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fishspot_cards.h"
#include "fixtures/test_util.h"
#include "frame_timing.h"
#include "lakechart/vyd_fishsearch.h"

namespace {

// Points the unit's paths at the benchmark's folders while it lives, then puts back what was there.
struct Paths {
    std::string root, data;
    bool hadRoot, hadData;
    explicit Paths(const std::string& top) {
        const char* r = getenv("TESSIX_ROOT");
        const char* d = getenv("TESSIX_CWD");
        hadRoot = r, hadData = d;
        root = r ? r : "", data = d ? d : "";
        setenv("TESSIX_ROOT", (top + "/root").c_str(), 1);
        setenv("TESSIX_CWD", (top + "/data").c_str(), 1);
    }
    ~Paths() {
        hadRoot ? setenv("TESSIX_ROOT", root.c_str(), 1) : unsetenv("TESSIX_ROOT");
        hadData ? setenv("TESSIX_CWD", data.c_str(), 1) : unsetenv("TESSIX_CWD");
    }
};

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

void BM_FishspotLakeLoad(benchmark::State& state) {
    static Lake lake;
    const Paths paths(lake.root);
    std::vector<U8> out(lake.decoded);
    CFishSearch* engine = CFishSearch::instance();
    tessix_bench::againstReference(
        state, "vs_inflate", [](int) {},
        [&](int) {
            if (!engine->bLoadLake("/mnt/mmc0/lakes", "big", "Big"))
                state.SkipWithError("the lake did not load");
        },
        [&](int) {
            uLongf size = out.size();
            if (uncompress(out.data(), &size, lake.file.data() + 12, lake.file.size() - 12) != Z_OK ||
                size != out.size())
                state.SkipWithError("inflate failed");
            benchmark::ClobberMemory();
        });
    state.counters["points"] = engine->u32GetTotalPoints();
}
BENCHMARK(BM_FishspotLakeLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

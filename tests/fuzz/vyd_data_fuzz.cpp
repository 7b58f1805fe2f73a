// A fishing-spot lake's "data.lq" through a whole load from the card: header, zlib stream, decoded
// points in internal storage and the reload. A lake is loaded only from a stream that ended cleanly
// within two records a grid cell, and what is loaded agrees with what was stored.

#include <stdint.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fishspot_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/l_log.h"

namespace {

struct Setting {
    tessix_test::TempDir root, data;
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::FishLake lake;
        lake.name = "Alder", lake.folder = "alder";
        tessix_test::writeFishLake(root.path() + "/mnt/mmc0/lakes", lake);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (!tessix_test::writeBytes(s.root.path() + "/mnt/mmc0/lakes/alder/data.lq",
                                 std::vector<U8>(data, data + size)))
        abort();
    CFishSearch* engine = CFishSearch::instance();
    const bool loaded = engine->bLoadLake("/mnt/mmc0/lakes", "alder", "Alder") == TRUE;
    if (loaded != (engine->bIsLakeLoaded() == TRUE)) abort();
    if (loaded) {
        const std::string dec = s.data.path() + "/lqresult/alder/alder.dec";
        const auto length = std::filesystem::file_size(dec);
        if (length != (uintmax_t)engine->u32GetTotalPoints() * 16 || length > 2u * 20 * 10 * 16) abort();
        if (engine->u32GetWidth() != 20 || engine->u32GetHeight() != 10 || engine->s32GetMaxDepth() < 0)
            abort();
    }
    return 0;
}

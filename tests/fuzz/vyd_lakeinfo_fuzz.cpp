// A fishing-spot lake's "lakeinfo.txt" in internal storage through the reload the search task runs
// at its start: a lake is loaded only when the record agrees with the grid and the decoded points,
// and its name is always a terminated text of its field.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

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
        if (!CFishSearch::instance()->bLoadLake("/mnt/mmc0/lakes", "alder", "Alder")) abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (!tessix_test::writeBytes(s.data.path() + "/lqresult/alder/lakeinfo.txt",
                                 std::vector<U8>(data, data + size)))
        abort();
    CFishSearch* engine = CFishSearch::instance();
    engine->vLoadLakeFromInternal();
    if (strnlen(engine->m_pcCurrentLakeName, sizeof engine->m_pcCurrentLakeName) >=
        sizeof engine->m_pcCurrentLakeName)
        abort();
    if (engine->bIsLakeLoaded()) {
        if (size < CFishSearch::LAKE_INFO_BYTES || engine->u32GetTotalPoints() != 200 ||
            engine->u32GetWidth() != 20 || engine->u32GetHeight() != 10 || engine->s32GetMaxDepth() == 0)
            abort();
    }
    return 0;
}

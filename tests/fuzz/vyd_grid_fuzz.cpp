// A fishing-spot lake's "grid.txt" read by the keyword reader, and by the engine as a lake's grid:
// whatever it holds, a lake whose grid does not match its points or whose cell size is below 1 is
// refused.

#include <stdint.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fishspot_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"
#include "lakechart/vyd_readgrid.h"
#include "runtime/l_log.h"

namespace {

struct Setting {
    tessix_test::TempDir root, data;
    tessix_test::FishLake lake;
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        lake.name = "Alder", lake.folder = "alder";
        tessix_test::writeFishLake(root.path() + "/mnt/mmc0/lakes", lake);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    const std::string path = s.root.path() + "/mnt/mmc0/lakes/alder/grid.txt";
    if (!tessix_test::writeBytes(path, std::vector<U8>(data, data + size))) abort();
    CReadGridFile reader;
    CReadGridFile::Lake_Data grid{};
    grid.s32UtmZone = 77;
    if (!reader.bGetLakeDataFromGrid(path.c_str(), grid)) abort();
    CFishSearch* engine = CFishSearch::instance();
    const bool loaded = engine->bLoadLake("/mnt/mmc0/lakes", "alder", "Alder") == TRUE;
    const bool fits = grid.iNumberCols == 20 && grid.iNumberRows == 10 && grid.s32CellSize >= 1;
    if (loaded != fits) abort();
    if (loaded && (engine->u32GetTotalPoints() != 200 || engine->s32GetCellSize() != grid.s32CellSize))
        abort();
    return 0;
}

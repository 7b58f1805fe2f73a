// A lake's decoded point file through both searches. The input's first 225 bytes are the criteria
// (one species entry list of up to eight entries and the 32 ints of the advanced criteria), the
// rest the points. The walk only marks cells of the grid, counts each once, and a second run of the
// same search adds nothing.

#include <stdint.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/fishspot_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/l_log.h"

namespace {

constexpr int kCols = 24, kRows = 12;

struct Setting {
    tessix_test::TempDir root, data;
    std::string dec, info;
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::FishLake lake;
        lake.name = "Alder", lake.folder = "alder", lake.cols = kCols, lake.rows = kRows;
        tessix_test::writeFishLake(root.path() + "/mnt/mmc0/lakes", lake);
        if (!CFishSearch::instance()->bLoadLake("/mnt/mmc0/lakes", "alder", "Alder")) abort();
        dec = data.path() + "/lqresult/alder/alder.dec";
        info = data.path() + "/lqresult/alder/lakeinfo.txt";
    }
};

S32 s32Count() {
    S32 n = 0;
    for (int y = 0; y < kRows + 2; y++)
        for (int x = 0; x < 64; x++) n += CFishSearch::bResultBit(x, y) ? 1 : 0;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    // A count byte (up to 9, one more than there is room for), two entries repeated over the
    // eight places, and the advanced criteria.
    constexpr size_t kCriteria = 1 + 2 * 48 + 128;
    if (size < kCriteria) return 0;
    FISH_INFO_SPECIES_SEARCH_INFO species{};
    species.s32SearchInfo = data[0] % 10;
    for (int i = 0; i < 8; i++) memcpy(&species.sSearchInfo[i], data + 1 + 48 * (i % 2), 48);
    CAdvancedSearchData advanced;
    memcpy(&advanced, data + 1 + 96, 128);

    const std::vector<U8> points(data + kCriteria, data + size - (size - kCriteria) % 16);
    if (!tessix_test::writeBytes(s.dec, points)) abort();
    std::vector<U8> info = tessix_test::readBytes(s.info);
    const U32 n = (U32)(points.size() / 16);
    memcpy(info.data() + 8, &n, 4);
    if (!tessix_test::writeBytes(s.info, info)) abort();
    CFishSearch* e = CFishSearch::instance();
    e->vLoadLakeFromInternal();
    if (!e->bIsLakeLoaded()) abort();

    // Only a file without a point is refused.
    if (!e->bSearchSpieces(&species) && n > 1 && !(points[0] == 0xFF && points[1] == 0xFF)) abort();
    const S32 first = e->s32GetMatchingCount();
    if (first < 0 || first > kCols * kRows || first != s32Count()) abort();
    e->bSearchSpieces(&species);
    if (e->s32GetMatchingCount() != first) abort();
    const S32 both = e->s32AdvancedSearch(&advanced);
    if (both < first || both > kCols * kRows || both != s32Count()) abort();
    if (e->s32AdvancedSearch(&advanced) != both) abort();
    // Nothing beyond the lake's rows 1 to 12 and columns 0 to 23.
    for (int x = 0; x < 64; x++)
        if (CFishSearch::bResultBit(x, 0) || CFishSearch::bResultBit(x, kRows + 1)) abort();
    for (int y = 0; y <= kRows + 1; y++)
        for (int x = kCols; x < 64; x++)
            if (CFishSearch::bResultBit(x, y)) abort();
    return 0;
}

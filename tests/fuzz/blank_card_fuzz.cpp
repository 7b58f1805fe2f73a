// A blank-chart card whose files are those of a good card but one: the input's first byte chooses
// the file (set-up, grid levels, symbol depths, bounds index, the tile file, or the stored bytes of
// one cell's tile), the rest is its content. The card is verified, a box over its grid prepared and
// the shoreline extracted into arrays of limited room.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/livemap_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "livemap/u_qmkslwrapper.h"
#include "livemap/u_shorelineextractor.h"
#include "runtime/l_log.h"

namespace {

constexpr const char* kFiles[] = {"setup.bin", "FRgrddef.bin", "FRsymls2.bin", "FR20X.bin", "FR20A.bin"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
constexpr S32 kMinX = 500000, kMinY = 5260000, kRoom = 5000;

tessix_test::BlankCardSpec spec(const std::vector<U8>* cell5) {
    tessix_test::BlankCardSpec s;
    s.grids[12] = tessix_test::BlankGrid{kMinX, kMinY, 200, 200, 3, 3};
    tessix_test::BlankTileFile f;
    f.xmn = kMinX, f.ymn = kMinY, f.xmx = kMinX + 600, f.ymx = kMinY + 600;
    f.perIndexRec = 2;
    std::vector<U8> px(65536, 2);
    for (int i = 0; i < 40; i++) px[(size_t)(i * 257 + 3000)] = 1;
    const std::vector<U8> good =
        tessix_test::blankLzo(tessix_test::blankRle(tessix_test::blankBmp(px, tessix_test::blankPalette())));
    f.tiles = {{1, good}, {4, cell5 ? *cell5 : good}, {5, good}};
    s.files = {f};
    return s;
}

struct Setting {
    tessix_test::TempDir dir;
    std::string root;
    std::vector<double> lat = std::vector<double>(kRoom), lon = lat;
    std::vector<float> dpt = std::vector<float>(kRoom), bt = dpt;
    Setting() {
        opt_nolog = TRUE;
        root = dir.path() + "/";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 1) return 0;
    const size_t which = data[0] % (kFileCount + 1);
    const std::vector<U8> content(data + 1, data + size);
    tessix_test::writeBlankCard(s.root, spec(which == kFileCount ? &content : nullptr));
    if (which < kFileCount) tessix_test::writeBytes(s.root + "Tkmark/" + kFiles[which], content);
    if (U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(s.root.c_str(), 0) &&
        U_SHORELINEEXTRACTOR_bPrepareSLTiling(47.46, 47.49, 8.99, 9.02)) {
        const S32 n =
            U_SHORELINEEXTRACTOR_s32GetSL(s.lat.data(), s.lon.data(), s.dpt.data(), s.bt.data(), 10, kRoom);
        if (n < 0 || n > kRoom - 10) abort();
        for (S32 i = 10; i < 10 + n; i++)
            if (s.dpt[(size_t)i] != 0.0f || s.bt[(size_t)i] != -1.0f) abort();
    }
    U_SHORELINEEXTRACTOR_bInvalidateQZFlatruleCard();
    return 0;
}

// Shared map tiles from outside: the input's first byte chooses what it is. 0: a whole tile file;
// 1: the deciphered payload of a tile (enciphered here, so that its counts and samples are read as
// such); 2: file names, one a line, of the shared-tile folder. Tiles are loaded as soundings and as
// shoreline into arrays of limited room; names are scanned into the inventory, whose frames are
// then enumerated.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/livemap_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "livemap/u_socialdatamng.h"
#include "runtime/l_log.h"

namespace {

// The load starts writing at index 100, so at most 2900 points of a tile fit before the loader
// must stop.
constexpr S32 kRoom = 3000;
// The file name and the bounds used by load() both come from this pair. If they named different
// tiles, the written file would lie outside the area that is enumerated.
constexpr U32 kX = 17440, kY = 9860;

struct Setting {
    tessix_test::TempDir dir;
    std::string base;
    std::vector<double> lat = std::vector<double>(kRoom), lon = lat;
    std::vector<float> dpt = std::vector<float>(kRoom), bt = dpt;
    Setting() {
        opt_nolog = TRUE;
        // The trailing slash is needed, because tile and inventory names are appended to this path
        // directly.
        base = dir.path() + "/qzsocial/";
        std::filesystem::create_directories(base);
        snprintf(SocialDataMng.cBasePath, sizeof SocialDataMng.cBasePath, "%s", base.c_str());
        snprintf(SocialDataMng.cRootPath, sizeof SocialDataMng.cRootPath, "%s/", dir.path().c_str());
        setenv("TESSIX_CWD", dir.path().c_str(), 1);
        if (!tessix_test::ensureSharedTileKey()) abort();
    }
};

void load(Setting& s) {
    double latN, lonW, latS, lonE;
    U_SOCIALDATAMNG_XY2LatLong(&latN, &lonW, 15, kX, kY);
    // The south-east corner is the north-west corner of the diagonal neighbour, since rows are
    // numbered southwards.
    U_SOCIALDATAMNG_XY2LatLong(&latS, &lonE, 15, kX + 1, kY + 1);
    for (BOOLEAN sl : {FALSE, TRUE}) {
        // The caller has just written a tile, so the folder must count as holding data even when
        // that file is empty or damaged.
        if (!U_SOCIALDATAMNG_bHasQZSocialData()) abort();
        U_SOCIALDATAMNG_s32EnumerateTiles(latS, latN, lonW, lonE);
        // Stands for 100 points already in the arrays. The loader must append after them, and an
        // index that ends below 100 or above kRoom is a failure.
        S32 i = 100;
        while (U_SOCIALDATAMNG_bLoadNextTileFile(s.lat.data(), s.lon.data(), s.dpt.data(), s.bt.data(), &i,
                                                 kRoom, sl)) {
        }
        if (i < 100 || i > kRoom) abort();
        // The depth test is negated so that NaN, for which every comparison is false, aborts as
        // well.
        for (S32 k = 100; k < i; k++)
            if (s.lat[(size_t)k] < latS || s.lat[(size_t)k] > latN || !(s.dpt[(size_t)k] <= 409.0f)) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 1) return 0;
    std::error_code ec;
    // Files of the previous input are removed first, so that a result depends on the current input
    // alone.
    for (const auto& e : std::filesystem::directory_iterator(s.base, ec))
        std::filesystem::remove(e.path(), ec);
    const std::vector<U8> rest(data + 1, data + size);
    const std::string tile = s.base + tessix_test::sharedTileName(kX, kY);
    switch (data[0] % 3) {
        case 0:
            tessix_test::writeBytes(tile, rest);
            load(s);
            break;
        case 1: {
            std::vector<U8> plain(rest);
            // Pads with zeros to whole 16-byte blocks: 17 bytes become 32, 16 stay 16 and none
            // stay none.
            plain.resize((plain.size() + 15) / 16 * 16, 0);
            std::vector<U8> file = {20, 0, 0, 0, 0, 0, 0, 0};
            const std::vector<U8> c = tessix_test::sharedEncipher(plain);
            file.insert(file.end(), c.begin(), c.end());
            tessix_test::writeBytes(tile, file);
            load(s);
            break;
        }
        default: {
            std::string name;
            for (U8 b : rest) {
                // A name is written only when a separator ends it, so "a\nb" creates just "a".
                // Splitting at '/' and skipping the dot names keeps every file directly in the
                // folder.
                if (b == '\n' || b == '/' || b == 0) {
                    if (!name.empty() && name != "." && name != ".." && name.size() < 200)
                        tessix_test::writeFile(s.base + name, "");
                    name.clear();
                } else {
                    name += (char)b;
                }
            }
            const S32 n = U_SOCIALDATAMNG_s32ScanSocialData();
            if (n < 0 || (U32)n != SocialDataMng.u32InventoryEntries) abort();
            // Equal neighbours are allowed; only a descending step breaks the order.
            for (U32 i = 1; i < SocialDataMng.u32InventoryEntries; i++)
                if (SocialDataMng.u32InventoryQK[i - 1] > SocialDataMng.u32InventoryQK[i]) abort();
            SocialDataMng.bDisplaySocialFrames = TRUE;
            for (S32 ppm : {26214, 6553}) {
                if (!U_SOCIALDATAMNG_bDisplayChartTiles(ppm)) continue;
                const S32 count = U_SOCIALDATAMNG_s32EnumerateChartTiles(47.0, 48.0, 9.0, 10.5);
                double a, b, c, d;
                S32 pulled = 0;
                // Turns an endless enumeration into a failure: with a count of 3, the fourth tile
                // without the last-tile flag aborts.
                while (count > 0 && !(U_SOCIALDATAMNG_u32GetNextChartTile(&a, &b, &c, &d) & SOCIAL_TILE_LAST))
                    if (++pulled > count) abort();
            }
            break;
        }
    }
    return 0;
}

// The card import: the input is a card's folder "TESSIX", its first two bytes the length of
// DATA.QNV, which follows; the rest is a track file. Whatever the card holds, the merge must end
// with a sound store and a tree that walks cleanly.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "nav_fuzz_unit.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"

namespace {

void noWait(U32) {}

struct Unit : navfuzz::Unit {
    std::string folder;
    Unit() {
        T_NAV_DATA_vSetImportWait(noWait);
        folder = root.path() + "/mnt/mmc0/TESSIX";
        std::filesystem::create_directories(folder);
    }
};

void vWrite(const std::string& path, const uint8_t* p, size_t n) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (n && fwrite(p, 1, n, f) != n) abort();
    fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    if (size < 2) return 0;
    size_t split = (size_t)data[0] << 8 | data[1];
    data += 2;
    size -= 2;
    if (split > size) split = size;
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    vWrite(unit.folder + "/DATA.QNV", data, split);
    vWrite(unit.folder + "/000.ZJ", data + split, size - split);
    T_NAV_DATA_vDoImportFromMMC();
    for (U16 r = 0; r < MAX_ROUTES; r++) {
        const ROUTE* route = T_NAV_pGetRoute(r);
        if (route->nCount > MAX_ROUTE_POINTS) abort();
        for (U32 i = 0; i < route->nCount; i++)
            if (route->anWaypoint[i] >= MAX_WAYPOINTS) abort();
    }
    if (!T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, T_NAV_GROUP_DATA_nGetRootGroup())) abort();
    return 0;
}

// The card import: the input is a card's folder "TESSIX", its first two bytes the length of
// DATA.QNV, which follows; the rest is a track file. Whatever the card holds, the merge must end
// with a sound store and a tree that walks cleanly.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "fixtures/test_runtime.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/system_state.h"

namespace {

void noFlush() {}
void noWait(U32) {}

struct Unit {
    tessix_test::TempDir root, data;
    std::string folder;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        FS_vSetFlushFunction(noFlush);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), FALSE, P_NORMAL);
        T_NAV_vInitTracksWaypointsRoutes();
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

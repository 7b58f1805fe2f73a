// The waypoint, route and track record files as the store finds them at start-up, then what the
// unit does with what loaded: track scans, route walks, lists, zones and declutter. The input is
// a list of files:
//   folder (1 byte: wpts, routes, tracks, or a stray ".new" file of wpts), name (2 bytes,
//   little-endian, written in decimal), size (3 bytes, at most 2^18), count (2 bytes), then
//   count bytes of content (fewer at the end of the input); the file is the content cut or
//   padded with zeros to its size.
// A track file of full size needs only its header and first entries in the input.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/u_nav.h"
#include "fixtures/test_runtime.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/system_state.h"

namespace {

constexpr const char* kFolders[] = {"wpts", "routes", "tracks"};
constexpr uint32_t kSizeMask = (1u << 18) - 1;

void noFlush() {}
int noSync(int) {
    return 0;
}

struct Unit {
    tessix_test::TempDir root, data;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        FS_vSetFlushFunction(noFlush);
        // Whether a file reaches the storage is no matter of the inputs.
        T_NAV_NVRAM_vSetSyncFunction(noSync);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), FALSE, P_NORMAL);
    }
};

const std::string& dataDir() {
    static Unit unit;
    return unit.data.path();
}

void writeFiles(const std::string& dir, const uint8_t* data, size_t size) {
    for (const char* f : kFolders) {
        std::filesystem::remove_all(dir + "/" + f);
        mkdir((dir + "/" + f).c_str(), 0755);
    }
    std::vector<uint8_t> content;
    size_t at = 0;
    while (size - at >= 8) {
        const uint8_t* h = data + at;
        const unsigned folder = h[0] % 4;
        const unsigned name = (unsigned)h[1] | (unsigned)h[2] << 8;
        const uint32_t fileSize = ((uint32_t)h[3] | (uint32_t)h[4] << 8 | (uint32_t)h[5] << 16) & kSizeMask;
        size_t n = (size_t)h[6] | (size_t)h[7] << 8;
        at += 8;
        if (n > size - at) n = size - at;
        content.assign(data + at, data + at + n);
        at += n;
        content.resize(fileSize);
        const std::string path =
            dir + "/" + kFolders[folder % 3] + "/" + std::to_string(name) + (folder == 3 ? ".new" : "");
        FILE* f = fopen(path.c_str(), "wb");
        if (!f) abort();
        if (!content.empty() && fwrite(content.data(), content.size(), 1, f) != 1) abort();
        fclose(f);
    }
}

// Every point of every loaded track, with the ring's own accounting checked on the way.
void scanTracks() {
    for (U16 slot = 0; slot < MAX_TRACKS; slot++) {
        const TRACK_HEADER* h = T_NAV_pGetTrackHeader(slot);
        if (h->u16Count > MAX_TRACK_DELTAS + 1 || h->u16FirstDelta >= MAX_TRACK_DELTAS) abort();
        if (h->u16Count == 0) continue;
        TRACK* t = T_NAV_NVRAM_pLoadTrack(slot);
        U16 it = 0, depth = 0;
        POINT pt = {0, 0};
        U32 points = 0;
        while (U_NAV_eScanTrack(t, &it, &pt, &depth) != TRACKPOINT_INVALID) {
            if (++points > MAX_TRACK_DELTAS + 1) abort();
        }
        for (U16 d = 0; d < MAX_TRACK_DELTAS; d += 97) U_NAV_bTrackDeltaIsGapPoint(t, d);
        T_NAV_NVRAM_vReleaseTrack();
    }
    POINT centre = {0, 0};
    S32 slot = -1;
    TRACK_HEADER* h;
    while (T_NAV_bScanVisibleTracks(&centre, 20000000, &slot, &h)) {
    }
    S32 n;
    U16 slots[MAX_TRACKS];
    T_NAV_vGetTracks(&n, slots);
}

void walkRoutes() {
    for (U16 r = 0; r < MAX_ROUTES; r++) {
        const ROUTE* route = T_NAV_pGetRoute(r);
        if (route->nCount > MAX_ROUTE_POINTS) abort();
        for (U32 p = 0; p < route->nCount; p++) {
            const U16 slot = route->anWaypoint[p];
            S32 list[5];
            T_NAV_vGetRoutesUsingWaypoint(slot, list);
            T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(slot);
            if (const WAYPOINT* w = T_NAV_pGetWaypoint(slot)) T_NAV_nFindNearbyWaypoint(w->pt, 1000, 1000);
        }
        T_NAV_u16FindRoute(route);
        T_NAV_u16FindRouteByPts(route);
    }
    S32 n;
    U16 routes[MAX_ROUTES];
    T_NAV_vGetRoutes(&n, routes);
    static ST_POINT_TYPE_INDEX list[3100];
    for (U32 order = 0; order <= NAV_WPT_SORT_BY_WENDLES; order++) {
        T_NAV_vGetSortedPointsList((NAV_WPT_SORT_ORDER)order, &n, list, TRUE, FALSE, FALSE, TRUE);
        char name[24];
        for (S32 i = 0; i < n; i++) T_NAV_vGetTwrPointName(&list[i], name, sizeof name, TRUE);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = dataDir();
    writeFiles(dir, data, size);
    T_NAV_vInitTracksWaypointsRoutes();
    T_NAV_TWR_vInitialScan();
    scanTracks();
    walkRoutes();
    // Zones as the group start-up leaves them, then the moves a rebalancing makes.
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
    T_NAV_TWR_vStatisticRouteStore(FALSE);
    WAYPOINT w;
    memset(&w, 0, sizeof w);
    w.u8Status = WPT_STATUS_WAYPOINT;
    w.u32DateTime = 1;
    T_NAV_nAddWaypoint(&w, FALSE);
    walkRoutes();
    return 0;
}

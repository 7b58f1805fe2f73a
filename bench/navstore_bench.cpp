// The waypoint, route and track store full as a unit fills it: 2,700 waypoints, 50 routes of 50
// points, 50 tracks of 21,835 offsets, all filed in the root group (its bodies take the rest). Loading it
// from its files against a plain open/read/close of the same files, warm and with the files' pages dropped
// first (cold); the nearest-waypoint search against a plain box test over the same positions; a full
// declutter of both panes; an add with its file against a plain write of a 36-byte file.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/u_nav.h"
#include "bench_task.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_utils.h"
#include "runtime/system_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// The data folder of this program: a temporary one unless the caller gave one.
struct DataFolder {
    std::string path;
    bool own = false;
    DataFolder() {
        if (const char* given = getenv("TESSIX_CWD")) {
            path = given;
            return;
        }
        char tmpl[] = "/tmp/tessix-navbench-XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        path = tmpl;
        own = true;
        setenv("TESSIX_CWD", tmpl, 1);
    }
    ~DataFolder() {
        std::error_code ec;
        if (own) std::filesystem::remove_all(path, ec);
    }
};
DataFolder s_folder;

void noFlush() {}

constexpr int kWaypoints = 2700;

// The whole store, written once through the store itself.
bool fillStore() {
    static bool s_done = false, s_ok = false;
    if (s_done) return s_ok;
    s_done = true;
    if (s_folder.path != L_UTILS_cpGetPathnamePtr()) return false;
    H_DATABASE_vInit();
    FS_vSetFlushFunction(noFlush);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    T_NAV_vInitTracksWaypointsRoutes();
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    std::vector<U16> zone[2];
    for (int i = 0; i < kWaypoints; i++) {
        WAYPOINT w = {};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.bWpNotShared = i % 2;
        w.u32DateTime = 1000 + (U32)i;
        // A lake's worth of marks: 40 km by 30 km, a few dozen metres apart.
        w.pt = {1000000 + (S32)(i % 60) * 650 + (i * 37) % 97, 6000000 + (S32)(i / 60) * 620 + (i * 53) % 89};
        snprintf(w.sName, sizeof w.sName, "WP%03d", i + 1);
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        if (slot == NAV_NO_INDEX) return false;
        zone[i % 2].push_back(slot);
    }
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    for (int r = 0; r < MAX_ROUTES; r++) {
        ROUTE route = {};
        route.nCount = MAX_ROUTE_POINTS;
        route.bRtNotShared = r % 2;
        route.u32DateTime = 5000 + (U32)r;
        snprintf(route.sName, sizeof route.sName, "Route %d", r);
        // Points of the route's own zone, so that nothing is copied.
        const std::vector<U16>& own = zone[r % 2];
        for (int p = 0; p < MAX_ROUTE_POINTS; p++)
            route.anWaypoint[p] = own[(size_t)(r * 25 + p) % own.size()];
        // Stored by index: adds keep one route slot free as the zones' separator.
        if (!T_NAV_bSaveRoute((U16)r, &route, FALSE)) return false;
    }
    static TRACK track;
    for (int i = 0; i <= MAX_TRACK_DELTAS; i++)
        U_NAV_vAddTrackPoint(&track, {1000000 + (i % 200) * 50, 6000000 + (i / 200) * 40}, (U16)i, FALSE);
    if (track.sHeader.u16Count != MAX_TRACK_DELTAS + 1) return false;
    for (int t = 0; t < MAX_TRACKS; t++) {
        TRACK copy = track;
        if (T_NAV_nAddTrack(&copy, 9000 + (U32)t, nullptr, FALSE) == NAV_NO_INDEX) return false;
    }
    // Filed, or the next start would collect them.
    T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup();
    s_ok = true;
    return true;
}

std::vector<std::string> recordFiles() {
    std::vector<std::string> out;
    for (const char* d : {"wpts", "routes", "tracks"})
        for (const auto& e : std::filesystem::directory_iterator(s_folder.path + "/" + d))
            out.push_back(e.path());
    return out;
}

// Drops the pages of the record files (clean after fsync) from the page cache.
void dropPages(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        const int fd = open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// What a plain reader of the same files does: list each folder, open, read what the store reads
// (header and record; of a track the header only), close.
void plainRead() {
    static char buf[256];
    const struct {
        const char* dir;
        size_t bytes;
    } kinds[] = {
        {"wpts", 8 + sizeof(WAYPOINT)}, {"routes", 8 + sizeof(ROUTE)}, {"tracks", 8 + sizeof(TRACK_HEADER)}};
    for (const auto& k : kinds) {
        const std::string dir = s_folder.path + "/" + k.dir;
        DIR* d = opendir(dir.c_str());
        while (struct dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const int fd = open((dir + "/" + e->d_name).c_str(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(read(fd, buf, k.bytes));
            close(fd);
        }
        closedir(d);
    }
}

// Loading the store at start-up (scan, hashes, name counter, zones) against the plain reads.
void BM_NavStoreLoad(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own (data folder taken or store full)");
        return;
    }
    const bool cold = state.range(0) != 0;
    const std::vector<std::string> files = recordFiles();
    double storeSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        if (cold) dropPages(files);
        const auto t0 = Clock::now();
        T_NAV_vInitTracksWaypointsRoutes();
        const auto t1 = Clock::now();
        if (cold) dropPages(files);
        const auto t2 = Clock::now();
        plainRead();
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        storeSeconds += each;
        plainSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["files"] = (double)files.size();
    state.counters["vs_plain_read"] = storeSeconds / plainSeconds;
}
BENCHMARK(BM_NavStoreLoad)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The nearest waypoint to a cursor, against a plain box test and distance over the same
// positions packed in an array (no records, no status, no meridian).
void BM_NavStoreNearest(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    const S32 used = T_NAV_nGetWaypointsCount();
    std::vector<POINT> positions;
    for (S32 i = 0; i < used; i++)
        if (T_NAV_pGetWaypoint((U16)i)->u8Status != WPT_STATUS_FREE)
            positions.push_back(T_NAV_pGetWaypoint((U16)i)->pt);
    const POINT cursor = {1020000, 6010000};
    const S32 L = 300;
    U16 found = 0;
    // In a task, as the navigation task and the view task search.
    const double ratio = bench::ratioToReference(
        state, true,
        [&] {
            S64 best = 2 * L + 1;
            size_t at = 0;
            for (size_t i = 0; i < positions.size(); i++) {
                const S64 dx = (S64)positions[i].x - cursor.x, dy = (S64)positions[i].y - cursor.y;
                if (dx < -L || dx > L || dy < -L || dy > L) continue;
                const S64 d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
                if (d < best) {
                    best = d;
                    at = i;
                }
            }
            benchmark::DoNotOptimize(at);
        },
        [&] { benchmark::DoNotOptimize(found = T_NAV_nFindNearbyWaypoint(cursor, L, L)); });
    state.counters["vs_box_loop"] = ratio;
}
BENCHMARK(BM_NavStoreNearest)->Unit(benchmark::kMicrosecond);

// Both declutter tables recomputed, at the zoom where every pair of the lake is compared.
void BM_NavStoreDeclutter(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    H_DATABASE_bUpdateValueS32(FCC("SNCS"), (S32)state.range(0), P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SNCL"), (S32)state.range(0), P_NORMAL);
    for (auto _ : state) T_NAV_TWR_vInitialScan();
}
BENCHMARK(BM_NavStoreDeclutter)->ArgName("zoom")->Arg(17)->Arg(12)->Unit(benchmark::kMillisecond);

// A waypoint added with its file (deleted again untimed), against a plain write of 36 bytes.
void BM_NavStoreAdd(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    // Deletes recompute the whole declutter; the adds' own updates still run.
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(1);
    const std::string plainPath = s_folder.path + "/plain36";
    const U8 bytes[36] = {};
    double addSeconds = 0, plainSeconds = 0;
    U32 n = 0;
    for (auto _ : state) {
        WAYPOINT w = {};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.u32DateTime = 7;
        w.pt = {1010000 + (S32)(n++ % 100) * 10, 6005000};
        memcpy(w.sName, "BENCH", 5);
        const auto t0 = Clock::now();
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        const auto t1 = Clock::now();
        const int fd = open(plainPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(write(fd, bytes, sizeof bytes));
        close(fd);
        const auto t2 = Clock::now();
        if (slot == NAV_NO_INDEX) {
            state.SkipWithError("store full");
            break;
        }
        T_NAV_bDeleteWaypoint(slot, FALSE);
        const double each = std::chrono::duration<double>(t1 - t0).count();
        addSeconds += each;
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
    }
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(0);
    if (plainSeconds > 0) state.counters["vs_plain_write"] = addSeconds / plainSeconds;
}
BENCHMARK(BM_NavStoreAdd)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

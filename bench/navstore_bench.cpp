// The waypoint, route and track store full as a unit fills it: 2,200 waypoints, 50 routes of 50
// points, 50 tracks of 21,835 offsets, filed in 200 groups two deep in both zones. Loading it
// (with the group tree's collection) against a plain open/read/close of the same files, warm and
// with the files' pages dropped first (cold); a collection against a plain mark pass over the same
// tree held in vectors; the worst membership queries; the nearest-waypoint search against a plain
// box test over the same positions; a full declutter of both panes; an add with its file, synced to
// the storage and not, against a plain write of a 36-byte file.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/u_nav.h"
#include "bench_task.h"
#include "navstore/t_nav_data.h"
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
int noSync(int) {
    return 0;
}

constexpr int kWaypoints = 2200;
constexpr int kTopGroups = 20;  // half of them locked, each with nine groups of its zone below
constexpr int kGroupsBelow = 9;

// The groups of each zone, top groups first.
std::vector<U16> s_groups[2];

U16 newGroup(U16 parent, bool locked, int n) {
    GROUP_HEADER h = {};
    h.u8Status = WPT_STATUS_GROUP_HEADER;
    h.bWpNotShared = locked;
    h.u32DateTime = 100 + (U32)n;
    h.u16ParentIndex = NAV_NO_INDEX;
    h.u16FirstBodyIndex = NAV_NO_INDEX;
    snprintf(h.sName, sizeof h.sName, "Lake %hu", (unsigned short)n);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    return g != NAV_NO_INDEX && T_NAV_GROUP_DATA_bAddLink(parent, g) ? g : NAV_NO_INDEX;
}

// The whole store, written once through the store itself.
bool fillStore() {
    static bool s_done = false, s_ok = false;
    if (s_done) return s_ok;
    s_done = true;
    if (s_folder.path != L_UTILS_cpGetPathnamePtr()) return false;
    H_DATABASE_vInit();
    FS_vSetFlushFunction(noFlush);
    // Written once to measure the rest; each benchmark that writes chooses its syncs.
    T_NAV_NVRAM_vSetSyncFunction(noSync);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    T_NAV_vInitTracksWaypointsRoutes();
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    int n = 0;
    for (int top = 0; top < kTopGroups; top++) {
        const bool locked = top % 2;
        const U16 g = newGroup(root, locked, n++);
        if (g == NAV_NO_INDEX) return false;
        s_groups[locked].push_back(g);
        for (int k = 0; k < kGroupsBelow; k++) {
            const U16 below = newGroup(g, locked, n++);
            if (below == NAV_NO_INDEX) return false;
            s_groups[locked].push_back(below);
        }
    }
    // What each group files, given at once.
    std::map<U16, std::vector<U16>> filed;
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
        const std::vector<U16>& groups = s_groups[i % 2];
        filed[groups[(size_t)(i / 2) % groups.size()]].push_back(slot);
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
        filed[s_groups[r % 2][(size_t)r * 2 % s_groups[r % 2].size()]].push_back((U16)(NAV_LINK_ROUTE | r));
    }
    static TRACK track;
    for (int i = 0; i <= MAX_TRACK_DELTAS; i++)
        U_NAV_vAddTrackPoint(&track, {1000000 + (i % 200) * 50, 6000000 + (i / 200) * 40}, (U16)i, FALSE);
    if (track.sHeader.u16Count != MAX_TRACK_DELTAS + 1) return false;
    for (int t = 0; t < MAX_TRACKS; t++) {
        TRACK copy = track;
        const U16 slot = T_NAV_nAddTrack(&copy, 9000 + (U32)t, nullptr, FALSE);
        if (slot == NAV_NO_INDEX) return false;
        filed[s_groups[0][(size_t)t * 2 % s_groups[0].size()]].push_back(
            (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | slot));
    }
    // Filed, or the next start would collect them.
    for (const auto& [group, links] : filed)
        if (!T_NAV_GROUP_DATA_bAddLinks(group, links.data(), (U32)links.size())) return false;
    s_ok = T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root);
    return s_ok;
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

// The group tree held in plain vectors: the bodies and the items of each group's chain (by
// header slot), the points of each route.
struct PlainTree {
    std::vector<std::vector<U16>> bodies, items, points;
};

PlainTree plainTree() {
    PlainTree t;
    t.bodies.resize(MAX_WAYPOINTS);
    t.items.resize(MAX_WAYPOINTS);
    t.points.resize(MAX_ROUTES);
    for (U16 slot = 0; slot < MAX_WAYPOINTS; slot++) {
        const GROUP_SLOT* h = T_NAV_pGetGroupSlot((U16)(NAV_LINK_GROUP | slot));
        if (!h || h->header.u8Status != WPT_STATUS_GROUP_HEADER) continue;
        for (U16 link = h->header.u16FirstBodyIndex; link != NAV_NO_INDEX;) {
            const GROUP_SLOT* b = T_NAV_pGetGroupSlot(link);
            t.bodies[slot].push_back(link == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : link & 0x3FFF);
            for (U16 item : b->body.u16Item)
                if (item != NAV_NO_INDEX) t.items[slot].push_back(item);
            link = b->body.u16NextIndex;
        }
    }
    for (U16 r = 0; r < MAX_ROUTES; r++) {
        const ROUTE* route = T_NAV_pGetRoute(r);
        t.points[r].assign(route->anWaypoint, route->anWaypoint + route->nCount);
    }
    return t;
}

// What a collection's walk marks, over the vectors.
void plainMark(const PlainTree& t, U16 root, std::vector<U8>& marks) {
    std::fill(marks.begin(), marks.end(), 0);
    std::vector<U16> pending{(U16)(root & 0x3FFF)};
    while (!pending.empty()) {
        const U16 g = pending.back();
        pending.pop_back();
        marks[g] = 1;
        for (U16 b : t.bodies[g]) marks[b] = 1;
        for (U16 item : t.items[g]) {
            if (item < MAX_WAYPOINTS) {
                marks[item] = 1;
            } else if ((item & 0xC000) == 0xC000) {
                pending.push_back(item & 0x3FFF);
            } else if ((item & 0xC800) == NAV_LINK_ROUTE) {
                marks[MAX_WAYPOINTS + (item & 0x3F)] = 1;
                for (U16 p : t.points[item & 0x3F]) marks[p] = 1;
            } else {
                marks[MAX_WAYPOINTS + MAX_ROUTES + (item & 0x3F)] = 1;
            }
        }
    }
}

// A collection of the full store (nothing to delete) in the navigation task's place, against a
// plain mark pass over the same tree in vectors.
void BM_NavGroupCollection(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const PlainTree tree = plainTree();
    std::vector<U8> marks(MAX_WAYPOINTS + MAX_ROUTES + MAX_TRACKS);
    const double ratio = bench::ratioToReference(
        state, true,
        [&] {
            plainMark(tree, root, marks);
            benchmark::DoNotOptimize(marks.data());
        },
        [&] { T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root); });
    state.counters["vs_plain_marks"] = ratio;
    if (T_NAV_TWR_nGetWaypointCount() != kWaypoints) state.SkipWithError("the collection deleted waypoints");
}
BENCHMARK(BM_NavGroupCollection)->Unit(benchmark::kMillisecond);

// The longest membership queries: in the full store, a waypoint filed nowhere (every group, body,
// entry and route point is looked at); and in a tree whose chain loops, one that runs into the
// bound of 99,999 steps.
void BM_NavGroupMembership(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    U16 absent = 0;
    while (T_NAV_pGetWaypoint(absent)->u8Status != WPT_STATUS_FREE) absent++;
    const bool loop = state.range(0) != 0;
    // A body linked to itself, in RAM only: the query goes round it until its steps run out.
    const U16 looped = T_NAV_pGetGroupSlot(s_groups[0].back())->header.u16FirstBodyIndex;
    GROUP_SLOT* body = T_NAV_pGetGroupSlot(looped);
    const U16 next = body->body.u16NextIndex;
    if (loop) body->body.u16NextIndex = looped;
    for (auto _ : state) benchmark::DoNotOptimize(T_NAV_GROUP_DATA_bIsInAnyGroup(absent));
    body->body.u16NextIndex = next;
}
BENCHMARK(BM_NavGroupMembership)->ArgName("loop")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// A plain write of a 36-byte record as the store publishes one: under a working name, synced or
// not, renamed over the file, the folder synced or not.
void plainPublish(const std::string& path, bool synced) {
    static const U8 bytes[36] = {};
    const std::string work = path + ".new";
    const int fd = open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(write(fd, bytes, sizeof bytes));
    if (synced) fsync(fd);
    close(fd);
    benchmark::DoNotOptimize(rename(work.c_str(), path.c_str()));
    if (synced) {
        const int dir = open(s_folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fsync(dir);
        close(dir);
    }
}

// A waypoint added with its file (deleted again untimed): with the record and its folder synced
// before and after the rename that publishes it (synced:1, as the unit runs) and without
// (synced:0). Against a plain write and rename of 36 bytes with the same syncs (vs_plain_write),
// and against the other way, measured in the same run (vs_other: synced over unsynced for
// synced:1, unsynced over synced for synced:0).
void BM_NavStoreAdd(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    const bool synced = state.range(0) != 0;
    // Deletes recompute the whole declutter; the adds' own updates still run.
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(1);
    const std::string plainPath = s_folder.path + "/plain36";
    double addSeconds = 0, otherSeconds = 0, plainSeconds = 0;
    U32 n = 0;
    auto add = [&n](bool sync, double* seconds) {
        T_NAV_NVRAM_vSetSyncFunction(sync ? nullptr : noSync);
        WAYPOINT w = {};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.u32DateTime = 7;
        w.pt = {1010000 + (S32)(n++ % 100) * 10, 6005000};
        memcpy(w.sName, "BENCH", 5);
        const auto t0 = Clock::now();
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        *seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        T_NAV_NVRAM_vSetSyncFunction(noSync);
        if (slot != NAV_NO_INDEX) T_NAV_bDeleteWaypoint(slot, FALSE);
        return slot != NAV_NO_INDEX;
    };
    for (auto _ : state) {
        double each = 0, other = 0;
        if (!add(synced, &each) || !add(!synced, &other)) {
            state.SkipWithError("store full");
            break;
        }
        const auto t0 = Clock::now();
        plainPublish(plainPath, synced);
        plainSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        addSeconds += each;
        otherSeconds += other;
        state.SetIterationTime(each);
    }
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(0);
    if (plainSeconds > 0) state.counters["vs_plain_write"] = addSeconds / plainSeconds;
    if (otherSeconds > 0) state.counters["vs_other"] = addSeconds / otherSeconds;
}
BENCHMARK(BM_NavStoreAdd)->ArgName("synced")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole store sent as a transfer stream (tracks loaded from their files, items converted) and
// taken in again by the receiver's reassembly and staging (not stored), against a plain copy of
// the same bytes in 1024-byte segments.
void BM_NavStoreStream(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    std::vector<U8> stream;
    double streamSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        stream.clear();
        const auto t0 = Clock::now();
        T_NAV_DATA_vFillBufferInit();
        U8 segment[NAV_SEGMENT_SIZE];
        while (const U32 n = T_NAV_DATA_u32FillBufferSegment(segment, nullptr)) {
            stream.insert(stream.end(), segment, segment + n);
        }
        stream.resize((stream.size() + NAV_SEGMENT_SIZE - 1) / NAV_SEGMENT_SIZE * NAV_SEGMENT_SIZE, 0x1A);
        T_NAV_DATA_vSaveBufferInit();
        for (size_t at = 0; at < stream.size(); at += NAV_SEGMENT_SIZE)
            T_NAV_DATA_vSaveBufferSegment(NAV_SEGMENT_SIZE, &stream[at], nullptr);
        T_NAV_DATA_vSaveBufferFree();
        const auto t1 = Clock::now();
        std::vector<U8> back(stream.size());
        const auto t2 = Clock::now();
        for (size_t at = 0; at < stream.size(); at += NAV_SEGMENT_SIZE) {
            memcpy(segment, &stream[at], NAV_SEGMENT_SIZE);
            memcpy(&back[at], segment, NAV_SEGMENT_SIZE);
        }
        benchmark::DoNotOptimize(back.data());
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        streamSeconds += each;
        plainSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["bytes"] = (double)stream.size();
    state.counters["vs_memcpy"] = plainSeconds / streamSeconds;
}
BENCHMARK(BM_NavStoreStream)->UseManualTime()->Unit(benchmark::kMillisecond);

// A card of its own, under a device root of its own.
void vCard() {
    static struct Card {
        std::string root;
        Card() {
            char tmpl[] = "/tmp/tessix-navcard-XXXXXX";
            if (!mkdtemp(tmpl)) abort();
            root = tmpl;
            setenv("TESSIX_ROOT", tmpl, 1);
            std::filesystem::create_directories(root + "/mnt/mmc0/TESSIX");
        }
        ~Card() {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        }
    } s_card;
}

// The whole store exported to the card (tracks loaded from their files, items converted, files
// written under temporary names and renamed) against a plain write of the same files' bytes.
void BM_NavStoreExport(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    vCard();
    const std::string card = std::string(getenv("TESSIX_ROOT")) + "/mnt/mmc0/TESSIX";
    const std::string plain = std::string(getenv("TESSIX_ROOT")) + "/plain";
    std::filesystem::create_directories(plain);
    double exportSeconds = 0, plainSeconds = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        T_NAV_DATA_vExportAllTracksWaypointsRoutes();
        const auto t1 = Clock::now();
        std::vector<std::pair<std::string, std::vector<char>>> files;
        for (const auto& e : std::filesystem::directory_iterator(card)) {
            std::ifstream in(e.path(), std::ios::binary);
            files.emplace_back(e.path().filename(),
                               std::vector<char>(std::istreambuf_iterator<char>(in), {}));
        }
        bytes = 0;
        const auto t2 = Clock::now();
        for (const auto& [name, data] : files) {
            FILE* f = fopen((plain + "/" + name).c_str(), "wb");
            fwrite(data.data(), 1, data.size(), f);
            fclose(f);
            bytes += data.size();
        }
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        exportSeconds += each;
        plainSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["bytes"] = (double)bytes;
    state.counters["vs_plain_write"] = plainSeconds / exportSeconds;
}
BENCHMARK(BM_NavStoreExport)->UseManualTime()->Unit(benchmark::kMillisecond);

// The card import of the whole store: its export read from the card folder and merged, into an
// empty unit (everything copied, every file written) and into the unit that holds it already
// (everything found and linked). The Part's deliberate waits (600 ms before the reading and
// before each track-file scan) are counted apart ("waits_s"), not slept; the reference is a plain
// read of the same card files.
U32 s_u32ImportWaited = 0;
void countImportWait(U32 ms) {
    s_u32ImportWaited += ms;
}

std::string cardFolder() {
    const char* root = getenv("TESSIX_ROOT");
    return std::string(root ? root : "") + "/mnt/mmc0/TESSIX";
}

double plainCardRead() {
    static std::vector<char> buf(NAV_ITEM_TRACK_SIZE + 1024);
    const auto t0 = Clock::now();
    for (const auto& e : std::filesystem::directory_iterator(cardFolder())) {
        const int fd = open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
        while (read(fd, buf.data(), buf.size()) > 0) {
        }
        close(fd);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_NavStoreImport(benchmark::State& state) {
    if (!fillStore()) {
        state.SkipWithError("no store of its own");
        return;
    }
    vCard();
    static bool s_exported = false;
    if (!s_exported) {
        T_NAV_DATA_vExportAllTracksWaypointsRoutes();
        s_exported = true;
    }
    const bool again = state.range(0) != 0;
    T_NAV_DATA_vSetImportWait(countImportWait);
    // Every record file the import writes is synced as the unit syncs it.
    T_NAV_NVRAM_vSetSyncFunction(nullptr);
    double importSeconds = 0, plainSeconds = 0, waited = 0;
    for (auto _ : state) {
        if (!again) T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        s_u32ImportWaited = 0;
        const auto t0 = Clock::now();
        T_NAV_DATA_vDoImportFromMMC();
        const auto t1 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        importSeconds += each;
        waited += s_u32ImportWaited / 1000.0;
        plainSeconds += plainCardRead();
        state.SetIterationTime(each);
    }
    T_NAV_DATA_vSetImportWait(nullptr);
    T_NAV_NVRAM_vSetSyncFunction(noSync);
    state.counters["waits_s"] = waited / (double)state.iterations();
    state.counters["waypoints"] = T_NAV_TWR_nGetWaypointCount();
    state.counters["tracks"] = T_NAV_nGetTracksCount();
    state.counters["vs_plain_read"] = importSeconds / plainSeconds;
}
// Last of the store's benchmarks: it replaces the store the others built.
BENCHMARK(BM_NavStoreImport)
    ->ArgName("again")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

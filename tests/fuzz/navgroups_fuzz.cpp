// The group tree as the flash files may hold it, whatever they hold: slot records (waypoints,
// group headers and bodies with links of every form), routes and tracks are written as record
// files, the store starts on them (root search or rebuild, collection), then link operations,
// membership queries, group records, collections and operations in a data space run on what
// loaded. After a last collection the tree must pass the integrity check and every permanent
// waypoint must be filed.
//
// Input: byte 0: bit 0 an upgrade start, bits 1-2 the stored unit id (none, 640, 5, 2000),
// bit 3 a stored default group. Then sections, each a count byte and that many records:
//   slots:  slot (1 byte, see slotOf), kind (1: bits 0-2 the status of kStatus, bit 3 locked,
//           bit 4 hidden, bit 5 date-time 0), then by kind: a header 2 links (parent, first
//           body), a body 13 links (next, 12 items), a waypoint 1 byte of name;
//   routes: index (1, mod 52), count (1, mod 56), that many point links, bit 0 of a flags byte
//           for a date-time of 0;
//   tracks: index (1, mod 52), count (1).
// Then operations until the input ends: opcode byte and link bytes (see linkOf).

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/model.h"
#include "runtime/system_state.h"

namespace {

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
        FS_vSetFlushFunction(noFlush);
        // Whether a file reaches the storage is no matter of the inputs.
        T_NAV_NVRAM_vSetSyncFunction(noSync);
    }
};

const std::string& dataDir() {
    static Unit unit;
    return unit.data.path();
}

struct Input {
    const uint8_t* p;
    size_t n;
    bool empty() const { return n == 0; }
    uint8_t byte() {
        if (!n) return 0;
        n--;
        return *p++;
    }
};

// Slots near both ends of the table, where the tree and the zones live.
U16 slotOf(uint8_t v) {
    v &= 0x3F;
    return v < 48 ? v : (U16)(2999 - (v - 48));
}

U16 s_u16Unit = 64;

// A link of any form: waypoint, group, route, track of this or another unit, none, 0xCFFF, junk.
U16 linkOf(uint8_t b) {
    switch (b >> 6) {
        case 0:
            return slotOf(b);
        case 1:
            return (U16)(NAV_LINK_GROUP | slotOf(b));
        case 2:
            return b & 0x20 ? (U16)(NAV_LINK_ROUTE | (b & 0x1F) % 52)
                            : (U16)(NAV_LINK_TRACK | s_u16Unit | (b & 0x1F) % 52);
        default:
            switch (b & 7) {
                case 0:
                case 1:
                    return NAV_NO_INDEX;
                case 2:
                    return NAV_LINK_ROOT_LOCKED_BODY;
                case 3:
                    return (U16)(NAV_LINK_TRACK | ((s_u16Unit + 64) & 0x7C0) | 3);
                default:
                    return (U16)(b * 257);
            }
    }
}

const U8 kStatus[] = {
    WPT_STATUS_WAYPOINT,   WPT_STATUS_MOB,          WPT_STATUS_GROUP_HEADER,    WPT_STATUS_GROUP_BODY,
    WPT_STATUS_GROUP_BODY, WPT_STATUS_GROUP_HEADER, WPT_STATUS_GROUP_ALLOCATED, 5};

void writeSlots(Input& in) {
    const unsigned count = in.byte();
    for (unsigned i = 0; i < count && !in.empty(); i++) {
        const U16 slot = slotOf(in.byte());
        const uint8_t kind = in.byte();
        WAYPOINT w;
        memset(&w, 0, sizeof w);
        w.u8Status = kStatus[kind & 7];
        w.bWpNotShared = (kind >> 3) & 1;
        w.bHide = (kind >> 4) & 1;
        w.u8Icon = 1;
        w.u32DateTime = kind & 0x20 ? 0 : 1000u + slot;
        w.pt = {slot, slot};
        if (w.u8Status == WPT_STATUS_GROUP_HEADER) {
            GROUP_HEADER h;
            memcpy(&h, &w, sizeof h);
            h.u16ParentIndex = linkOf(in.byte());
            h.u16FirstBodyIndex = linkOf(in.byte());
            memcpy(h.sName, "Home", 4);
            memcpy(&w, &h, sizeof w);
        } else if (w.u8Status == WPT_STATUS_GROUP_BODY) {
            GROUP_BODY b;
            memcpy(&b, &w, sizeof b);
            b.u16NextIndex = linkOf(in.byte());
            for (U16& item : b.u16Item) item = linkOf(in.byte());
            memcpy(&w, &b, sizeof w);
        } else {
            w.sName[0] = (char)('A' + in.byte() % 26);
        }
        T_NAV_NVRAM_vSaveWaypoint(&w, slot, TRUE);
    }
}

void writeRoutes(Input& in) {
    const unsigned count = in.byte() % 16;
    for (unsigned i = 0; i < count && !in.empty(); i++) {
        const U16 index = in.byte() % 52;
        ROUTE r;
        memset(&r, 0, sizeof r);
        r.nCount = in.byte() % 56;
        for (U32 p = 0; p < r.nCount && p < MAX_ROUTE_POINTS; p++) r.anWaypoint[p] = linkOf(in.byte());
        r.u32DateTime = in.byte() & 1 ? 0 : 2000 + index;
        r.bRtNotShared = index & 1;
        T_NAV_NVRAM_vSaveRoute(&r, index, TRUE);
    }
}

TRACK s_track;

void writeTracks(Input& in) {
    const unsigned count = in.byte() % 8;
    for (unsigned i = 0; i < count && !in.empty(); i++) {
        const U16 index = in.byte() % 52;
        memset(&s_track.sHeader, 0, sizeof s_track.sHeader);
        s_track.sHeader.u16Count = in.byte() % 4;
        s_track.sHeader.u32DateTime = 3000 + index;
        s_track.sHeader.sName[0] = 'T';
        T_NAV_NVRAM_vSaveTrack(&s_track, index, TRUE);
    }
}

// A group to work on: the n-th group header of the store, or the root.
U16 groupOf(uint8_t v) {
    std::vector<U16> headers;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        if (T_NAV_pGetWaypoint(i)->u8Status == WPT_STATUS_GROUP_HEADER)
            headers.push_back((U16)(NAV_LINK_GROUP | i));
    if (headers.empty() || v == 0xFF) return T_NAV_GROUP_DATA_nGetRootGroup();
    return v & 0x80 ? linkOf(v) : headers[v % headers.size()];
}

void spaceOperations(Input& in) {
    T_NAV_vInitializeNavDataBuffer();
    NAV_DATA_SPACE* space = T_NAV_nGetSelectNavDataSpace();
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) space->pWaypoint[i] = *T_NAV_pGetWaypoint(i);
    for (U16 i = 0; i < MAX_ROUTES; i++) space->pRoute[i] = *T_NAV_pGetRoute(i);
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    for (int k = 0; k < 4 && !in.empty(); k++) {
        const uint8_t op = in.byte();
        const U16 a = linkOf(in.byte()), b = linkOf(in.byte());
        switch (op % 6) {
            case 0:
                T_NAV_GROUP_DATA_bAddLinkEX(space, op & 0x80 ? root : a, b);
                break;
            case 1:
                T_NAV_GROUP_DATA_bRemoveLinkEX(space, op & 0x80 ? root : a, b);
                break;
            case 2:
                T_NAV_GROUP_DATA_bReplaceLinkEX(space, a, b, linkOf(op));
                break;
            case 3:
                T_NAV_GROUP_DATA_bDeleteGroupEX(space, a);
                break;
            case 4: {
                GROUP_HEADER h;
                memset(&h, 0, sizeof h);
                h.u8Status = WPT_STATUS_GROUP_HEADER;
                h.u16FirstBodyIndex = NAV_NO_INDEX;
                T_NAV_GROUP_DATA_nNewGroupEX(space, &h);
                break;
            }
            default:
                T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(space, root);
                break;
        }
    }
    T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, T_NAV_vGetRootGroupIDEx(space));
    T_NAV_vFreeNavDataBuffer();
}

void operations(Input& in) {
    for (int count = 0; count < 64 && !in.empty(); count++) {
        const uint8_t op = in.byte();
        const U16 group = groupOf(in.byte());
        const U16 link = linkOf(in.byte());
        switch (op % 14) {
            case 0:
            case 1:
                T_NAV_GROUP_DATA_bAddLink(group, link);
                break;
            case 2:
                T_NAV_GROUP_DATA_bRemoveLink(group, link);
                break;
            case 3: {
                const U16 list[] = {link, linkOf(in.byte()), linkOf(in.byte()), link};
                T_NAV_GROUP_DATA_bAddLinks(op & 0x80 ? group : (U16)(NAV_LINK_ROUTE | (link & 0x3F) % 50),
                                           list, 4);
                break;
            }
            case 4:
                T_NAV_GROUP_DATA_bReplaceLink(group, link, linkOf(in.byte()));
                break;
            case 5: {
                GROUP_HEADER h;
                memset(&h, 0, sizeof h);
                h.u8Status = WPT_STATUS_GROUP_HEADER;
                h.bWpNotShared = op >> 7;
                h.u32DateTime = op;
                h.sName[0] = (char)op;
                h.u16FirstBodyIndex = NAV_NO_INDEX;
                const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
                if (op & 0x40) T_NAV_GROUP_DATA_bAddLink(group, g);
                break;
            }
            case 6:
                T_NAV_GROUP_DATA_bDeleteGroup(group);
                break;
            case 7:
                T_NAV_GROUP_DATA_bIsInAnyGroup(link);
                T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(link);
                T_NAV_GROUP_DATA_bIsInGroup(group, link);
                break;
            case 8: {
                const U16 route = (U16)(NAV_LINK_ROUTE | op % 50);
                if (op & 0x40)
                    T_NAV_GROUP_DATA_bRouteAddLink(route, link);
                else
                    T_NAV_GROUP_DATA_bRouteRemoveLink(route, link);
                break;
            }
            case 9:
                T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
                break;
            case 10: {
                WAYPOINT w;
                memset(&w, 0, sizeof w);
                w.u8Status = WPT_STATUS_WAYPOINT;
                w.bWpNotShared = op >> 7;
                w.u32DateTime = 7;
                w.pt = {op, link};
                const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
                if (slot != NAV_NO_INDEX) T_NAV_GROUP_DATA_bAddLink(group, slot);
                break;
            }
            case 11:
                T_NAV_GROUP_DATA_bSetDefaultGroup(group);
                T_NAV_GROUP_DATA_bChangeu7UnitID((U16)((op % 33) * 64));
                break;
            case 12:
                spaceOperations(in);
                break;
            default:
                if (op & 0x80)
                    T_NAV_vInitTracksWaypointsRoutes();
                else
                    T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, group);
                break;
        }
    }
}

// Waypoints (status 1 or 3), used routes and used tracks.
// Routes stored undated are dated alike at the start and may then merge as duplicates: only the
// dated ones (each its own date here) are sure to stay apart. Waypoints may move to other slots or
// be copied into a route's zone, so each is looked for by its position and name.
struct Loadable {
    std::vector<WAYPOINT> waypoints;
    int routes = 0, datedRoutes = 0, tracks = 0;
};

bool bSameWaypoint(const WAYPOINT& a, const WAYPOINT& b) {
    return a.pt.x == b.pt.x && a.pt.y == b.pt.y && memcmp(a.sName, b.sName, sizeof a.sName) == 0;
}

bool bPermanent(const WAYPOINT& w) {
    return w.u8Status == WPT_STATUS_WAYPOINT || w.u8Status == WPT_STATUS_MOB;
}

bool bKept(const Loadable& files, const Loadable& store) {
    for (const WAYPOINT& w : files.waypoints) {
        bool found = false;
        for (const WAYPOINT& s : store.waypoints) found = found || bSameWaypoint(w, s);
        if (!found) return false;
    }
    return store.tracks == files.tracks && store.routes <= files.routes && store.routes >= files.datedRoutes;
}

WAYPOINT s_scanWaypoints[MAX_WAYPOINTS];
ROUTE s_scanRoutes[MAX_ROUTES];
TRACK_HEADER s_scanTracks[MAX_TRACKS];

// What the files hold that the store can load, read as the start reads them.
Loadable loadable(const std::string& dir) {
    memset(s_scanWaypoints, 0, sizeof s_scanWaypoints);
    memset(s_scanRoutes, 0, sizeof s_scanRoutes);
    memset(s_scanTracks, 0, sizeof s_scanTracks);
    S32 highest = 0;
    T_NAV_NVRAM_vScanData(s_scanWaypoints, (dir + "/wpts").c_str(), &highest);
    T_NAV_NVRAM_vScanData(s_scanRoutes, (dir + "/routes").c_str(), nullptr);
    T_NAV_NVRAM_vScanData(s_scanTracks, (dir + "/tracks").c_str(), nullptr);
    Loadable l;
    for (const WAYPOINT& w : s_scanWaypoints)
        if (bPermanent(w)) l.waypoints.push_back(w);
    for (const ROUTE& r : s_scanRoutes) {
        l.routes += r.nCount != 0 || r.u32DateTime != 0;
        l.datedRoutes += r.u32DateTime != 0;
    }
    for (const TRACK_HEADER& t : s_scanTracks) l.tracks += t.u16Count != 0;
    return l;
}

Loadable countStore() {
    Loadable l;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        if (bPermanent(*T_NAV_pGetWaypoint(i))) l.waypoints.push_back(*T_NAV_pGetWaypoint(i));
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        const ROUTE* r = T_NAV_pGetRoute(i);
        l.routes += r->nCount != 0 || r->u32DateTime != 0;
    }
    for (U16 i = 0; i < MAX_TRACKS; i++) l.tracks += T_NAV_pGetTrackHeader(i)->u16Count != 0;
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = dataDir();
    for (const char* f : {"wpts", "routes", "tracks", "cr_track"}) std::filesystem::remove_all(dir + "/" + f);
    H_DATABASE_vInit();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    T_NAV_NVRAM_vInit();
    Input in{data, size};
    const uint8_t flags = in.byte();
    const U32 unitIds[] = {0, 640, 5, 2000};
    if ((flags >> 1) & 3) H_DATABASE_bUpdateValueU32(FCC("SUID"), unitIds[(flags >> 1) & 3], P_NORMAL);
    s_u16Unit = (flags >> 1) & 3 ? 640 : 64;
    if (flags & 8) H_DATABASE_bUpdateValueU32(FCC("SNDG"), linkOf(in.byte()), P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SFVR"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SAGS"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SAGE"), flags & 1 ? 2 : 1, P_NORMAL);
    VERSION_bDetectVersionChange();
    writeSlots(in);
    writeRoutes(in);
    writeTracks(in);

    // The start keeps every waypoint, route and track the files hold: what its tree misses it
    // files into the root.
    const Loadable before = loadable(dir);
    T_NAV_vInitTracksWaypointsRoutes();
    if (!bKept(before, countStore())) abort();
    operations(in);

    // Whatever happened, a collection leaves a sound tree that files every permanent waypoint.
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root);
    if (root == NAV_NO_INDEX) return 0;
    if (!T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root)) abort();
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const U8 status = T_NAV_pGetWaypoint(i)->u8Status;
        if ((status == WPT_STATUS_WAYPOINT || status == WPT_STATUS_MOB) && !T_NAV_GROUP_DATA_bIsInAnyGroup(i))
            abort();
        if (status == WPT_STATUS_GROUP_HEADER && (U16)(NAV_LINK_GROUP | i) != root &&
            !T_NAV_GROUP_DATA_bIsInAnyGroup((U16)(NAV_LINK_GROUP | i)))
            abort();
    }
    return 0;
}

// Navigation data spaces: the selection space and the import buffer, the store operations over a
// space (which never touch the store or its files), and single received items, encoded here in
// the big-endian item format and stored, or dropped when the store cannot hold them.

#include <gtest/gtest.h>
#include <string.h>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"

using namespace navtest;

namespace {

class NavSpaces : public NavTreeAndSpace {};

TEST_F(NavSpaces, TheSelectionSpaceComesAndGoes) {
    EXPECT_EQ(space->u16WaypointCount, MAX_WAYPOINTS);
    EXPECT_EQ(space->u16RouteCount, MAX_ROUTES);
    EXPECT_EQ(space->u16TrackCount, MAX_TRACKS);
    EXPECT_NE(T_NAV_pGetWaypointEX(space, 2999), nullptr);
    // 3000 is the first index past the table, and a null space stands for the store itself.
    EXPECT_EQ(T_NAV_pGetWaypointEX(space, 3000), nullptr);
    EXPECT_EQ(T_NAV_pGetWaypointEX(nullptr, 1), T_NAV_pGetWaypoint(1));
    EXPECT_NE(T_NAV_pGetRouteEX(space, 49), nullptr);
    EXPECT_EQ(T_NAV_pGetRouteEX(space, 50), nullptr);
    EXPECT_EQ(T_NAV_pGetTrackHeaderEX(space, 50), nullptr);
    // Freeing releases the tables and zeroes the counts but keeps the record, so a held space
    // pointer stays usable and lookups through it answer null.
    T_NAV_vFreeNavDataBuffer();
    EXPECT_EQ(space->pWaypoint, nullptr);
    EXPECT_EQ(space->u16WaypointCount, 0);
    EXPECT_EQ(T_NAV_pGetWaypointEX(space, 0), nullptr);
    EXPECT_EQ(T_NAV_nGetSelectNavDataSpace(), space) << "the record stays";
    T_NAV_vInitializeNavDataBuffer();
    T_NAV_vInitializeNavDataBuffer();
    EXPECT_NE(space->pWaypoint, nullptr);
}

TEST_F(NavSpaces, WaypointsTakeTheLowestFreeSlotWhateverTheirZone) {
    const auto before = readFiles(data());
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "W", true);
    // W is locked, yet it takes slot 0 and its copy slot 1: in a space the zone does not choose
    // the end to fill from.
    EXPECT_EQ(T_NAV_u16WaypointAddEX(space, &w, FALSE), 0);
    EXPECT_EQ(T_NAV_nAddWaypointEX(space, &w, FALSE), 1);
    w.u8Status = WPT_STATUS_GROUP_HEADER;
    EXPECT_EQ(T_NAV_u16WaypointAddEX(space, &w, FALSE), NAV_NO_INDEX);
    w.u8Status = WPT_STATUS_WAYPOINT;
    // Slots 0 and 1 hold the same waypoint; the search gives the lower.
    EXPECT_EQ(T_NAV_TWR_u16FindWaypointEX(space, &w), 0);
    EXPECT_TRUE(T_NAV_bWaypointsExistEX(space));
    // FALSE does not mean that nothing happened: the slot is free afterwards, so callers on a
    // space cannot use the result as a success flag.
    EXPECT_FALSE(T_NAV_bDeleteWaypointEX(space, 0, FALSE)) << "a space answers no";
    EXPECT_EQ(space->pWaypoint[0].u8Status, WPT_STATUS_FREE);
    EXPECT_EQ(readFiles(data()), before) << "a space has no files";
    EXPECT_EQ(T_NAV_pGetWaypoint(0)->u8Status, WPT_STATUS_GROUP_HEADER) << "the store's slot 0 is the root";
}

TEST_F(NavSpaces, NamesMadeInKoreanCarryTheMarker) {
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 23, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "AB");
    const U16 slot = T_NAV_u16WaypointAddEX(space, &w, FALSE);
    // The marker fd ff comes first, then A and B as 00 41 and 00 42, and zeros fill the 12 bytes.
    EXPECT_EQ(hexOf(space->pWaypoint[slot].sName, 12), "fdff00410042000000000000");
    const U16 imported = T_NAV_u16WaypointAddEX(space, &w, TRUE);
    EXPECT_EQ(hexOf(space->pWaypoint[imported].sName, 12), hexOf(w.sName, 12)) << "imports keep their names";
}

TEST_F(NavSpaces, TrackHeadersGoWhereTheCallerSays) {
    auto t = makeTrack({{0, 0}, {5, 5}});
    // Without a name the header is named after its slot counted from 1, in two digits: slot 7
    // gives 08.
    EXPECT_EQ(T_NAV_nAddTrackEX(space, t.get(), 77, nullptr, FALSE, 7), 7);
    EXPECT_STREQ(space->pTrackHeader[7].sName, "08");
    EXPECT_EQ(space->pTrackHeader[7].u32DateTime, 77u);
    // The add writes over the used slot, since the caller and not a search picks the index; an
    // index past the table is refused.
    EXPECT_EQ(T_NAV_nAddTrackEX(space, t.get(), 78, "Trip", FALSE, 7), 7) << "used or not";
    EXPECT_STREQ(space->pTrackHeader[7].sName, "Trip");
    EXPECT_EQ(T_NAV_nAddTrackEX(space, t.get(), 78, "Trip", FALSE, 50), NAV_NO_INDEX);
    EXPECT_EQ(T_NAV_nGetTracksCount(), 0) << "the store has none";
    T_NAV_vDeleteTrackEX(space, 7, FALSE);
    EXPECT_EQ(space->pTrackHeader[7].u16Count, 0);
    EXPECT_TRUE(T_NAV_bGetTrackVisibilityEX(space, 49));
    EXPECT_FALSE(T_NAV_bGetTrackVisibilityEX(space, 50));
}

TEST_F(NavSpaces, AFullRouteTableIsCollectedBeforeItAnswersNone) {
    // The space's tree (root and its bodies as the store's) reaches route 0 only.
    GROUP_HEADER h = makeGroup("Home");
    // The header goes in slot 0 and its body in slot 1. The body links route 0 alone, so the tree
    // does not reach routes 1 to 49 added below.
    h.u16FirstBodyIndex = 0xC001;
    // Groups live in the waypoint table itself, so their records are copied as bytes over waypoint
    // slots.
    memcpy(&space->pWaypoint[0], &h, sizeof h);
    GROUP_SLOT b = makeBody({NAV_LINK_ROUTE | 0}, NAV_LINK_ROOT_LOCKED_BODY);
    memcpy(&space->pWaypoint[1], &b, sizeof b);
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        ROUTE r = makeRoute({}, "R");
        EXPECT_EQ(T_NAV_u16RouteAddEX(space, &r), i);
    }
    ROUTE r = makeRoute({}, "ONE MORE");
    // All 50 slots are used, so the add first frees the routes that the tree does not reach, then
    // takes the lowest free one. Route 0 survives because the body links it.
    EXPECT_EQ(T_NAV_nAddRouteEX(space, &r), 1) << "collected, then found";
    EXPECT_TRUE(T_NAV_bDeleteRouteEX(space, 1, FALSE));
    EXPECT_FALSE(T_NAV_bDeleteRouteEX(space, 1, FALSE));
    r.nCount = 51;
    EXPECT_EQ(T_NAV_u16RouteAddEX(space, &r), NAV_NO_INDEX);
    r = makeRoute({3}, "STORED");
    T_NAV_vRouteStoreEX(space, 9, &r, FALSE);
    T_NAV_vSaveRouteEX(space, NAV_NO_INDEX, &r, FALSE);
    EXPECT_EQ(space->pRoute[9].anWaypoint[0], 3);
    EXPECT_EQ(T_NAV_pGetRoute(9)->u32DateTime, 0u);
}

TEST_F(NavSpaces, TheImportBufferFillsAtItsIndex) {
    T_NAV_vInitializeImportingBuffer();
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "W");
    T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(12);
    // The add writes at the index set above and does not move it, so the second add lands on 12
    // again. An importer that forgets to advance overwrites its last waypoint.
    EXPECT_EQ(T_NAV_nAddWaypointFromMMC(&w, TRUE), 12);
    EXPECT_EQ(T_NAV_u16WaypointAddFromMMC(&w), 12) << "the importer advances the index";
    EXPECT_EQ(T_NAV_pGetWaypointDataSpaceOnMMC()[12].u8Status, WPT_STATUS_WAYPOINT);
    ROUTE r = makeRoute({12}, "R");
    EXPECT_EQ(T_NAV_u16FindAvailableRouteFromMMC(), 0);
    T_NAV_vSaveRouteFromMMC(0, &r);
    EXPECT_EQ(T_NAV_u16FindAvailableRouteFromMMC(), 1);
    EXPECT_EQ(T_NAV_pGetRouteFromMMC(50), nullptr);
    auto t = makeTrack({{0, 0}, {5, 5}});
    for (U16 i = 0; i < MAX_TRACKS; i++) ASSERT_EQ(T_NAV_nAddTrackFromMMC(t.get(), 100 + i), i);
    EXPECT_EQ(T_NAV_pGetTrackHeaderFromMMC(3)->u32DateTime, 103u);
    EXPECT_EQ(T_NAV_nAddTrackFromMMC(t.get(), 1), NAV_NO_INDEX);
    T_NAV_vFreeImportingBuffer();
    // Freeing also puts the fill index back to 0, so the next import starts at the bottom.
    EXPECT_EQ(T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(), 0);
    EXPECT_EQ(T_NAV_pGetWaypointFromMMC(0), nullptr);
}

// ---- Received items ------------------------------------------------------------------------

struct Item {
    std::vector<U8> bytes;
    void u8(U8 v) { bytes.push_back(v); }
    void u16(U16 v) {
        // High byte first, then the low one: 0x0102 becomes 01 02. u32 builds on this, so both are
        // big-endian whatever the host.
        u8((U8)(v >> 8));
        u8((U8)v);
    }
    void u32(U32 v) {
        u16((U16)(v >> 16));
        u16((U16)v);
    }
    void raw(const void* p, size_t n) { bytes.insert(bytes.end(), (const U8*)p, (const U8*)p + n); }
    Item(U8 type, U8 version, U16 size, U16 index) {
        u8(type);
        u8(version);
        u16(size);
        u16(index);
        u16(0);
    }
};

Item waypointItem(U16 index, const WAYPOINT& w) {
    // 36 is the whole item: the header's 8 bytes, 1 + 1 + 2 + 4 + 4 + 4 for the fields and 12 for
    // the name.
    Item it(2, 3, 36, index);
    U8 b0;
    // Status and flags share the record's first byte, which is copied as it stands.
    memcpy(&b0, &w, 1);
    it.u8(b0);
    it.u8(w.u8Icon);
    it.u16(w.u16Depth);
    it.u32(w.u32DateTime);
    it.u32((U32)w.pt.x);
    it.u32((U32)w.pt.y);
    it.raw(w.sName, 12);
    return it;
}

Item routeItem(U16 index, const ROUTE& r, U32 count) {
    Item it(3, 3, 136, index);
    U32 word;
    memcpy(&word, &r, 4);
    // The count comes from the parameter and not from the route, so a test can send one that is
    // out of range; the two top bits are kept from the route.
    it.u32((word & 0xC0000000) | count);
    it.u32(r.u32DateTime);
    it.raw(r.sName, 20);
    for (U32 i = 0; i < MAX_ROUTE_POINTS; i++) it.u16(i < count ? r.anWaypoint[i] : 0);
    return it;
}

Item trackItem(U16 index, const TRACK& t, U16 count, U16 firstDelta) {
    Item it(1, 3, 0, index);
    const TRACK_HEADER& h = t.sHeader;
    it.u16(count);
    it.u16(firstDelta);
    it.u32(h.u32DateTime);
    for (const POINT& p : {h.ptFirst, h.ptLast, h.ptLowerLeft, h.ptUpperRight}) {
        it.u32((U32)p.x);
        it.u32((U32)p.y);
    }
    it.raw(h.sName, 20);
    for (U32 i = 0; i < MAX_TRACK_DELTAS; i++) {
        const TRACK_DELTA_DEPTH_TRIPLE& d = t.aDelta[i];
        // Used deltas go out big-endian field by field; the rest only fill the array to its fixed
        // length, so their bytes are copied as they lie in memory.
        if (i < count) {
            it.u16((U16)d.x);
            it.u16((U16)d.y);
            it.u16(d.u16Depth);
        } else {
            it.raw(&d, 6);
        }
    }
    it.u16(0);
    return it;
}

TEST_F(NavSpaces, ReceivedItemsAreStoredWithTheirFiles) {
    // A negative x and a time of four different bytes would show a lost sign or a wrong byte
    // order.
    const WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, -123456, 7654321, "RECEIVED", true, 0x01020304);
    Item wi = waypointItem(5, w);
    T_NAV_vConvertAndSaveItem(wi.bytes.data());
    EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(5), &w, sizeof w), 0);
    EXPECT_EQ(readFiles(data()).at("wpts/5").at("time"), std::to_string(0x01020304));
    EXPECT_NE(T_NAV_TWR_pu16GetWaypointsHash()[5], 0);
    EXPECT_GE(T_NAV_nGetWaypointsCount(), 6);

    const ROUTE r = makeRoute({5, 6, 7}, "ROUTE", true);
    Item ri = routeItem(2, r, 3);
    T_NAV_vConvertAndSaveItem(ri.bytes.data());
    EXPECT_EQ(memcmp(T_NAV_pGetRoute(2), &r, sizeof r), 0);
    EXPECT_EQ(memcmp(T_NAV_pGetOldRoute(2), &r, sizeof r), 0);
    EXPECT_EQ(readFiles(data()).at("routes/2").at("points"), "5,6,7");

    auto t = makeTrack({{1000, 2000}, {1500, 2600}, {900, 2400}});
    t->sHeader.u32DateTime = 99;
    setName(t->sHeader.sName, 20, "TRACK");
    Item ti = trackItem(3, *t, t->sHeader.u16Count, t->sHeader.u16FirstDelta);
    // Hidden beforehand, so that the check below proves that receiving a track turns it visible.
    T_NAV_vSetTrackVisibility(3, FALSE);
    T_NAV_vConvertAndSaveItem(ti.bytes.data());
    EXPECT_EQ(memcmp(T_NAV_pGetTrackHeader(3), &t->sHeader, sizeof t->sHeader), 0);
    EXPECT_TRUE(T_NAV_bGetTrackVisibility(3));
    // The deltas are added up again: 1000 + 500 and 2000 + 600 give the second point, 1500 2600.
    EXPECT_EQ(readFiles(data(), true).at("tracks/3#points").at("list"),
              "1000 2000 0 0;1500 2600 10 0;900 2400 20 0");
}

TEST_F(NavSpaces, ItemsTheStoreCannotHoldAreDropped) {
    auto t = makeTrack({{1000, 2000}, {1500, 2600}});
    const ROUTE r = makeRoute({5, 6}, "R");
    const WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "W");
    // Each row goes past one limit; a null log means that no message is asked for.
    const struct {
        const char* name;
        Item item;
        const char* log;
    } cases[] = {
        {"WaypointIndex3000", waypointItem(3000, w), "index beyond the table"},
        {"RouteIndex50", routeItem(50, r, 2), "index or count beyond the table"},
        {"RouteCount51", routeItem(4, r, 51), "index or count beyond the table"},
        {"TrackIndex50", trackItem(50, *t, 2, 0), "index or counts beyond the track"},
        {"TrackCount21837", trackItem(4, *t, 21837, 0), "index or counts beyond the track"},
        {"TrackFirstDelta21835", trackItem(4, *t, 2, 21835), "index or counts beyond the track"},
        {"Type4", Item(4, 1, 3080, 4), nullptr},
        {"Version4", Item(2, 4, 36, 4), nullptr},
    };
    const auto before = readFiles(data());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<U8> bytes = c.item.bytes;
        // Padded to the header plus a whole TRACK, so that reading an item by its type's full size
        // stays inside the buffer.
        bytes.resize(8 + sizeof(TRACK), 0);
        ::testing::internal::CaptureStdout();
        T_NAV_vConvertAndSaveItem(bytes.data());
        const std::string log = ::testing::internal::GetCapturedStdout();
        if (c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
    }
    // Slot 4, which several rows aim at, must still be empty, and the files unchanged.
    EXPECT_EQ(readFiles(data()), before);
    EXPECT_EQ(T_NAV_pGetRoute(4)->u32DateTime, 0u);
    EXPECT_EQ(T_NAV_pGetTrackHeader(4)->u16Count, 0);
    EXPECT_EQ(T_NAV_pGetWaypoint(4)->u8Status, 0);
}

}  // namespace

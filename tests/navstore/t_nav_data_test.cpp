// Navigation items in the byte order of cards and transfers, checked against an independent
// converter of the format tables (tools/navitems.py), and the transfer stream through a pump
// that cuts it into 1024-byte segments as the transport does.

#include "navstore/t_nav_data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include "fixtures/test_paths.h"
#include "menu/t_messagebox.h"
#include "nav_store_fixture.h"
#include "navscreens/t_nav_group.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/message.h"
#include "sensors/t_alarm.h"
#include "storage/t_mmc.h"

using namespace navtest;

namespace {

using Bytes = std::vector<U8>;

// The script works as a second opinion. Expected bytes come from it and not from the unit's own
// conversion, so a swap that is wrong in the same way in both directions still shows as a
// difference.
const std::string kConverter = std::string(TESSIX_SOURCE_DIR) + "/tests/navstore/tools/navitems.py";

// A host-order item: little-endian header and the record as it lies in memory.
void addItem(Bytes* out, U8 type, U8 version, U16 size, U16 index, const void* record, size_t length) {
    // The size is whatever the caller passes and is not worked out from length. Version 3 tracks
    // are passed with size 0: their 131,080 bytes do not fit a 16-bit field, so code that walks
    // items must know a track's length from its type.
    const NAV_DATA_STRUCTURE_HEADER h = {type, version, size, index, 0};
    // The header is copied as it lies in memory, so these bytes are little-endian because the host
    // is. The eight bytes are type, version, size, index and a reserved word, in that order.
    const U8* p = reinterpret_cast<const U8*>(&h);
    out->insert(out->end(), p, p + sizeof h);
    p = static_cast<const U8*>(record);
    out->insert(out->end(), p, p + length);
}

Bytes readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, so a missing file shows up as a failed
    // comparison in the caller and not as a crash.
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// The items converted by the independent converter ("--to-big" or "--to-host").
Bytes convert(const Bytes& in, const char* direction, int items) {
    tessix_test::TempDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // converter started below needs the complete file.
    std::ofstream(dir.file("in"), std::ios::binary).write((const char*)in.data(), (std::streamsize)in.size());
    const std::string cmd =
        "/usr/bin/python3 " + kConverter + " " + direction + " " + dir.file("in") + " " + dir.file("out");
    FILE* p = popen(cmd.c_str(), "r");
    // Zeroed so that atoi below reads 0, which matches no expected count, when the converter
    // prints nothing.
    char line[64] = {};
    const bool got = fgets(line, sizeof line, p) != nullptr;
    // pclose returns the script's exit status, so a converter that stopped with an error fails the
    // test here, before its output is compared.
    EXPECT_EQ(pclose(p), 0);
    EXPECT_TRUE(got);
    EXPECT_EQ(atoi(line), items) << "items the converter understood";
    return readBytes(dir.file("out"));
}

// The transport's side: 1024-byte segments, the last padded with 0x1A.
std::vector<Bytes> segments(const Bytes& stream) {
    std::vector<Bytes> out;
    for (size_t at = 0; at < stream.size(); at += NAV_SEGMENT_SIZE) {
        // For a stream of 2500 bytes the pieces are 1024, 1024 and 452 bytes, and the resize below
        // adds 572 padding bytes to the last one. An empty stream gives no segment.
        Bytes s(stream.begin() + at, stream.begin() + std::min(stream.size(), at + NAV_SEGMENT_SIZE));
        s.resize(NAV_SEGMENT_SIZE, 0x1A);
        out.push_back(s);
    }
    return out;
}

// A whole receive; whether the store was replaced.
bool receive(const Bytes& stream, bool complete = true) {
    // The order is fixed: init, the segments, the completion that decides about the store, then
    // free. With complete false the completion call is skipped, as when the transport breaks off,
    // while the free still happens.
    T_NAV_DATA_vSaveBufferInit();
    // The segments are taken by non-const reference because the intake is given a writable pointer
    // to them.
    for (Bytes& s : segments(stream)) T_NAV_DATA_vSaveBufferSegment(NAV_SEGMENT_SIZE, s.data(), nullptr);
    const bool stored = complete && T_NAV_DATA_bSaveBufferComplete();
    T_NAV_DATA_vSaveBufferFree();
    return stored;
}

// A whole producer run, segment by segment.
template <typename FILL>
Bytes produce(FILL fill, std::vector<U32>* pSizes = nullptr) {
    Bytes out;
    U8 seg[NAV_SEGMENT_SIZE];
    // Runs until the producer returns 0. That final 0 is recorded in pSizes as well, so the list
    // is one longer than the number of segments with data.
    for (;;) {
        const U32 n = fill(seg);
        if (pSizes) pSizes->push_back(n);
        if (n == 0) return out;
        // Appends the n bytes reported and not the whole buffer: the last segment is shorter, and
        // seg still holds bytes of the one before it.
        out.insert(out.end(), seg, seg + n);
    }
}

Bytes produceAll(std::vector<U32>* pSizes = nullptr) {
    // Restarts the producer at the first item. Without it the fill function would have no defined
    // place to start from.
    T_NAV_DATA_vFillBufferInit();
    return produce([](U8* s) { return T_NAV_DATA_u32FillBufferSegment(s, nullptr); }, pSizes);
}

// An item of a type the intake ignores, as big-endian bytes, so that what follows starts at the
// offset wanted.
Bytes filler(U32 size) {
    // Size must be at least 4 for the writes below and must fit 16 bits. It counts the item's own
    // 8-byte header, as in the other items.
    Bytes b(size, 0x55);
    b[0] = 9;
    b[1] = 3;
    // High byte first. A filler of 1023 bytes gets 0x03 0xFF here, and the next item then starts
    // one byte before the end of the first segment.
    b[2] = (U8)(size >> 8);
    b[3] = (U8)size;
    return b;
}

// The multi-byte fields get values whose bytes all differ, such as 0x1234 and 0x0A0B0C0D, so a
// field that is not swapped, or is swapped twice, cannot compare equal by chance.
GROUP_HEADER groupHeader() {
    GROUP_HEADER g = makeGroup("FISH", false, 0x8000);
    g.u16FirstBodyIndex = 0x8006;
    g.u16Depth = 0x1234;
    g.u32DateTime = 0x0A0B0C0D;
    return g;
}

// Holds one set of items in two forms: host as the records lie in memory and big as they travel.
// Tests feed big to the intake and compare the store with the single records, and they slice big
// by item size, so the order built in SetUp matters to them.
class NavItems : public NavStore {
protected:
    void SetUp() override {
        NavStore::SetUp();
        // The last point has a negative x, so the track covers the sign in positions and steps as
        // well.
        track = makeTrack({{1000, 2000}, {1500, 2600}, {900, 2400}, {-300, 7000}});
        track->sHeader.u32DateTime = 0x01020304;
        setName(track->sHeader.sName, NAV_TRACK_NAME_SIZE, "TRACK");
        wpt = makeWaypoint(WPT_STATUS_WAYPOINT, -123456, 7654321, "PIKE", true, 0x11223344);
        // Icon and hide flag are set to non-zero values on purpose: the stream without groups must
        // reset both to 0, and with defaults that test would have nothing to see.
        wpt.u8Icon = 45;
        wpt.bHide = 1;
        wpt.u16Depth = 0x0102;
        header = groupHeader();
        // makeBody returns the union of a slot's shapes, and the group body is taken out of it.
        // The second argument is the link to the next body in the chain.
        GROUP_SLOT b = makeBody({5, 0x8003, 0xC0FE}, 0x8009);
        body = b.body;
        route = makeRoute({5, 7, 5}, "HOME RUN", true, 0x55667788);
        // In the order the full producer makes them.
        addItem(&host, 1, 3, 0, 7, track.get(), sizeof(TRACK));
        // Group headers, group bodies and waypoints share one slot array, so all three travel as
        // type 2 with the same size. The status inside the record tells them apart, not the item
        // header.
        addItem(&host, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 5, &header, sizeof header);
        addItem(&host, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 6, &body, sizeof body);
        addItem(&host, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 7, &wpt, sizeof wpt);
        addItem(&host, 3, 3, NAV_ITEM_ROUTE_SIZE, 2, &route, sizeof route);
        // The 5 is checked against the converter's own count: one track, three slots, one route.
        big = convert(host, "--to-big", 5);
    }

    // Compares whole records at the slot numbers the items carried: 7, 5 and 6 for the slots, 2
    // for the route and 7 for the track. An item stored in another slot fails as surely as a
    // changed one.
    void expectStored() {
        EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(7), &wpt, sizeof wpt), 0);
        EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(5), &header, sizeof header), 0);
        EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(6), &body, sizeof body), 0);
        EXPECT_EQ(memcmp(T_NAV_pGetRoute(2), &route, sizeof route), 0);
        EXPECT_EQ(memcmp(T_NAV_pGetTrackHeader(7), &track->sHeader, sizeof track->sHeader), 0);
        // The steps of a track are not part of its header and are loaded separately. The load is
        // paired with the release below, and because the check between them is an EXPECT, a
        // mismatch still reaches the release.
        TRACK* t = T_NAV_NVRAM_pLoadTrack(7);
        EXPECT_EQ(memcmp(t->aDelta, track->aDelta, sizeof t->aDelta), 0);
        T_NAV_NVRAM_vReleaseTrack();
    }

    // Kept on the heap because a TRACK takes 131,072 bytes, the item's 131,080 less its header.
    std::unique_ptr<TRACK> track;
    WAYPOINT wpt;
    GROUP_HEADER header;
    GROUP_BODY body;
    ROUTE route;
    Bytes host, big;
};

TEST_F(NavItems, ConversionBothWaysMatchesTheFormatTables) {
    // Our writer's conversion against the converter's, and back.
    Bytes ours = host;
    for (size_t at = 0; at < ours.size();) {
        // The length is read before the conversion, since afterwards the two size bytes have
        // changed places. In host order the low byte comes first. A track goes by its constant
        // because its size field is 0.
        const size_t length = ours[0 + at] == 1 ? NAV_ITEM_TRACK_SIZE : ours[at + 2] | ours[at + 3] << 8;
        T_NAV_DATA_vHostToBigEndian(&ours[at]);
        at += length;
    }
    EXPECT_TRUE(ours == big);
    // The converter's two directions must also undo each other, otherwise the comparison above
    // would rest on a one-sided reference.
    EXPECT_TRUE(convert(big, "--to-host", 5) == host);
    for (size_t at = 0; at < big.size();) {
        NAV_DATA_STRUCTURE_HEADER h;
        // The header is copied into a struct of its own because an item may start at any offset in
        // the byte vector.
        memcpy(&h, &big[at], sizeof h);
        EXPECT_EQ(h.u16Reserved, 0);
        // Here the size is still big-endian, high byte first, and is again read before the item is
        // converted. The type is a single byte and reads the same in both orders.
        const size_t length = h.u8Type == 1 ? NAV_ITEM_TRACK_SIZE : (size_t)(big[at + 2] << 8 | big[at + 3]);
        // This direction takes header and record apart, unlike the other one, which takes a
        // pointer to the whole item. The converted header therefore has to be copied back by the
        // next line.
        T_NAV_DATA_vBigEndianToHost(&h, &big[at + 8]);
        memcpy(&big[at], &h, sizeof h);
        at += length;
    }
    EXPECT_TRUE(big == host);
}

TEST_F(NavItems, AStoreStreamsAndComesBackWhole) {
    ASSERT_TRUE(receive(big));
    expectStored();
    // A track that has been received is switched to visible in the store.
    EXPECT_TRUE(T_NAV_bGetTrackVisibility(7));
    // The store now holds the new root group of the receive too: every used slot, in order.
    Bytes expected;
    addItem(&expected, 1, 3, 0, 7, track.get(), sizeof(TRACK));
    // Ascending slot order is the order the producer streams in. Free slots are skipped on both
    // sides, so the stream says nothing about gaps except through the index in each header.
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const WAYPOINT* w = T_NAV_pGetWaypoint(i);
        if (w->u8Status != WPT_STATUS_FREE) addItem(&expected, 2, 3, NAV_ITEM_WAYPOINT_SIZE, i, w, sizeof *w);
    }
    addItem(&expected, 3, 3, NAV_ITEM_ROUTE_SIZE, 2, &route, sizeof route);
    // Nothing but slots is left once the track and the route are taken off, so the division gives
    // their number. With six slots the converter below must count 8 items.
    const size_t items =
        (expected.size() - NAV_ITEM_TRACK_SIZE - NAV_ITEM_ROUTE_SIZE) / NAV_ITEM_WAYPOINT_SIZE;
    ASSERT_EQ(items, 6u) << "three slots of ours, three of the root";
    expected = convert(expected, "--to-big", 8);
    std::vector<U32> sizes;
    const Bytes again = produceAll(&sizes);
    EXPECT_TRUE(again == expected) << again.size() << " bytes streamed, " << expected.size() << " expected";
    // 128 full segments of the track, its last 8 bytes opening segment 129 with the slots after.
    ASSERT_EQ(sizes.size(), 130u);
    // Index 127 is the 128th segment, still filled by the track alone: 128 times 1024 is 131,072
    // of its 131,080 bytes.
    EXPECT_EQ(sizes[127], NAV_SEGMENT_SIZE);
    // The last segment is reported with its true length. Padding belongs to the transport and not
    // to the producer.
    EXPECT_EQ(sizes[128], expected.size() - 128 * NAV_SEGMENT_SIZE);
    EXPECT_EQ(sizes.back(), 0u);

    // Every header cut: the stream moved along by a foreign item the intake skips.
    for (U32 cut : {1u, 3u, 4u, 5u, 7u, 8u}) {
        SCOPED_TRACE(cut);
        // Empties the store before each pass, so that expectStored cannot succeed on what the
        // previous pass left there.
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        // With a cut of 3 the filler is 1021 bytes long and the next header has 3 bytes in the
        // first segment and 5 in the second, which splits the size field. A cut of 5 splits the
        // index, 7 the reserved word, and 8 ends the segment exactly behind the header.
        Bytes stream = filler(NAV_SEGMENT_SIZE - cut);
        // The slots first so that a short item straddles the boundary, the track behind.
        stream.insert(stream.end(), big.begin() + NAV_ITEM_TRACK_SIZE, big.end());
        // The track now comes after the slots and the route, so the intake must not depend on the
        // producer's order of items.
        stream.insert(stream.end(), big.begin(), big.begin() + NAV_ITEM_TRACK_SIZE);
        ASSERT_TRUE(receive(stream));
        expectStored();
    }
}

TEST_F(NavItems, AnEmptyStoreStreamsNothing) {
    std::vector<U32> sizes;
    EXPECT_TRUE(produceAll(&sizes).empty());
    // The end is reported at once: a single 0 and no segment before it.
    EXPECT_EQ(sizes, std::vector<U32>{0});
    // The producer let go of the store: another task can take it.
    EXPECT_TRUE(receive(Bytes{}));
}

TEST_F(NavItems, TheNoGroupStreamShowsEveryWaypointPlainly) {
    ASSERT_TRUE(receive(big));
    T_NAV_DATA_vFillBufferInit();
    // The same init serves both producers, and the choice of fill function decides which stream
    // comes out.
    const Bytes plain = produce([](U8* s) { return T_NAV_DATA_u32FillNoGroupBufferSegment(s, nullptr); });
    // Three items remain of the eight in the full stream: the track, the one real waypoint and the
    // route. The group's header and body and the three slots of the root are left out.
    const Bytes hostOrder = convert(plain, "--to-host", 3);
    ASSERT_EQ(hostOrder.size(), NAV_ITEM_TRACK_SIZE + NAV_ITEM_WAYPOINT_SIZE + NAV_ITEM_ROUTE_SIZE);
    WAYPOINT w;
    // The waypoint follows the track directly, and 8 skips its item header. It is copied out
    // because its offset in the vector need not suit the struct.
    memcpy(&w, &hostOrder[NAV_ITEM_TRACK_SIZE + 8], sizeof w);
    // Low byte of the index in host order. The waypoint keeps its slot number 7, which the route's
    // points refer to.
    EXPECT_EQ(hostOrder[NAV_ITEM_TRACK_SIZE + 4], 7);
    // Hide flag and icon went in as 1 and 45 and must come out as 0, while the mark for a waypoint
    // that is not shared stays set.
    EXPECT_EQ(w.bHide, 0);
    EXPECT_EQ(w.u8Icon, 0);
    EXPECT_EQ(w.bWpNotShared, 1);
}

TEST_F(NavItems, OlderRecordsComeInConverted) {
    // A version-2 track whose ring starts at 1500 and is full.
    auto old = std::make_unique<TRACK_V2>();
    memset(old.get(), 0, sizeof *old);
    old->u16Count = 1999;
    old->u16FirstDelta = 1500;
    old->u32DateTime = 77;
    // Together with the first step of 600 this x reaches 20038600, past the 20038300 checked as
    // the limit below, so the rebuilt positions have to wrap round to negative x.
    old->ptFirst = {20038000, 100};
    old->ptLast = {0, 0};
    setName(old->sName, 20, "OLD");
    // Each y is its old index modulo 7, which marks where an entry came from. The 600 sits at
    // index 1500, the oldest entry, so that it must turn up first after the conversion.
    for (int i = 0; i < 1999; i++) old->aDelta[i] = {(S16)(i == 1500 ? 600 : 1), (S16)(i % 7)};
    // A version-1 route with its own hide and lock bits, and one with a count past its 20 points.
    ROUTE_V1 r1;
    memset(&r1, 0, sizeof r1);
    r1.nCount = 3;
    r1.bHide = 1;
    r1.u32DateTime = 99;
    r1.anWaypoint[0] = 4;
    r1.anWaypoint[1] = 5;
    r1.anWaypoint[2] = 6;
    setName(r1.sName, 20, "OLD ROUTE");
    ROUTE_V1 r2 = r1;
    // Same record apart from the flag and a count of 1000. Sent as version 2 below, it also shows
    // that versions 1 and 2 share this record layout.
    r2.bHide = 0;
    r2.nCount = 1000;
    Bytes hostItems;
    addItem(&hostItems, 1, 2, 8 + sizeof(TRACK_V2), 1, old.get(), sizeof *old);
    addItem(&hostItems, 3, 1, 8 + sizeof(ROUTE_V1), 3, &r1, sizeof r1);
    addItem(&hostItems, 3, 2, 8 + sizeof(ROUTE_V1), 4, &r2, sizeof r2);
    // The destination held a locked route before; the record's bits win.
    ROUTE locked = makeRoute({1}, "LOCKED", true);
    locked.bHide = 1;
    // Puts a hidden, locked route into slot 3, the slot the first old route is going to.
    T_NAV_vSaveRouteEX(nullptr, 3, &locked, TRUE);
    ASSERT_TRUE(receive(convert(hostItems, "--to-big", 3)));

    const TRACK_HEADER* h = T_NAV_pGetTrackHeader(1);
    EXPECT_EQ(h->u16Count, 1999);
    // The ring is straightened: old entry 1500 becomes entry 0, 1998 becomes 498 and old entry 0
    // becomes 499. That is why y is 1998 % 7 = 3 at index 498 and 0 at index 499.
    EXPECT_EQ(h->u16FirstDelta, 0);
    EXPECT_EQ(h->u32DateTime, 77u);
    // Crossing the meridian: the box holds wrapped positions only.
    EXPECT_GE(h->ptLowerLeft.x, -20038300);
    EXPECT_LE(h->ptUpperRight.x, 20038300);
    EXPECT_LT(h->ptLowerLeft.x, 0);
    // Loads the converted steps of track 1. The checks up to the release read them through this
    // pointer.
    TRACK* t = T_NAV_NVRAM_pLoadTrack(1);
    EXPECT_EQ(t->aDelta[0].x, 600) << "the oldest entry first";
    EXPECT_EQ(t->aDelta[498].y, 1998 % 7) << "the old ring wraps after 1998";
    EXPECT_EQ(t->aDelta[499].y, 0);
    EXPECT_EQ(t->aDelta[1999].x, 0) << "nothing past the old ring";
    T_NAV_NVRAM_vReleaseTrack();

    const ROUTE* r = T_NAV_pGetRoute(3);
    EXPECT_EQ(r->nCount, 3u);
    EXPECT_EQ(r->bHide, 1u);
    // The lock of the route that was in this slot before does not carry over.
    EXPECT_EQ(r->bRtNotShared, 0u);
    EXPECT_EQ(r->anWaypoint[2], 6);
    EXPECT_EQ(r->anWaypoint[3], 0);
    // A count of 1000 is cut down to the 20 points the old record has room for.
    EXPECT_EQ(T_NAV_pGetRoute(4)->nCount, 20u);
}

// Fills the old ring with x = index + 1, so the first converted x tells which old entry was taken
// as the oldest. The ring has 699 entries. A first index of 700 wraps to entry 1 and gives x = 2,
// while 698 is in range and gives 699. A count of 9000 is limited to 700.
TEST(NavTrackConversion, CountsAndFirstDeltasStayInTheOldRing) {
    auto old = std::make_unique<TRACK_V1>();
    memset(old.get(), 0, sizeof *old);
    for (int i = 0; i < 699; i++) old->aDelta[i] = {(S16)(i + 1), 0};
    const struct {
        U16 count, first;
        U16 wantCount;
        S16 wantFirstX;
    } cases[] = {{5, 0, 5, 1}, {5, 700, 5, 2}, {9000, 698, 700, 699}, {700, 0, 700, 1}};
    auto t = std::make_unique<TRACK>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        old->u16Count = c.count;
        old->u16FirstDelta = c.first;
        // Fills the target with a pattern, so that the zeros checked below must have been written
        // by the conversion and were not there by luck.
        memset(t.get(), 0xEE, sizeof *t);
        vConvertV1ToV3Track(old.get(), t.get());
        EXPECT_EQ(t->sHeader.u16Count, c.wantCount);
        EXPECT_EQ(t->aDelta[0].x, c.wantFirstX);
        // At most 699 steps can come out of the ring, even with a count of 700, so the first entry
        // that has to be clear is 5 for the short cases and 699 for the others.
        const U32 n = std::min<U32>(c.wantCount, 699);
        EXPECT_EQ(t->aDelta[n].x, 0);
        // The very last entry must be clear as well, so the conversion has to clear the whole rest
        // of the array and not just the next entry.
        EXPECT_EQ(t->aDelta[MAX_TRACK_DELTAS - 1].u16Depth, 0);
    }
}

TEST_F(NavItems, ADamagedStreamKeepsTheStore) {
    // Fills the store first. The damaged streams below never carry the whole track, so a partial
    // replacement would show as track 7 missing.
    ASSERT_TRUE(receive(big));
    const Bytes slots(big.begin() + NAV_ITEM_TRACK_SIZE, big.end());
    // Puts intact items in front and a header with the wrong size behind them. The intake has
    // therefore accepted several items by the time it meets the bad one, and must still leave the
    // store as it was.
    auto withHeader = [&](U8 type, U8 version, U16 size) {
        Bytes b = slots;
        // Written by hand in big-endian order, since the converter counts the items it understands
        // and these are not meant to be understood.
        const U8 h[8] = {type, version, (U8)(size >> 8), (U8)size, 0, 1, 0, 0};
        b.insert(b.end(), h, h + 8);
        b.resize(b.size() + 200, 0x33);
        return b;
    };
    // A cut track: the padding cannot complete it (a short item can be, a transport matter).
    Bytes cut = slots;
    cut.insert(cut.end(), big.begin(), big.begin() + 5000);
    // Sizes 1 and 7 are smaller than the 8-byte header they are supposed to include. The next
    // three do not fit the record of their type and version. The last stream is intact but is
    // never completed.
    const struct {
        const char* name;
        Bytes stream;
        bool complete;
    } cases[] = {
        {"Size1", withHeader(2, 3, 1), true},
        {"Size7", withHeader(3, 3, 7), true},
        {"SlotOf40", withHeader(2, 3, 40), true},
        {"RouteV3Of76", withHeader(3, 3, 76), true},
        {"TrackV2Of100", withHeader(1, 2, 100), true},
        {"CutTrack", cut, true},
        {"TransportFailed", slots, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal must not wear out the store either: the same content is checked after each
        // case in turn, without filling it again.
        EXPECT_FALSE(receive(c.stream, c.complete));
        expectStored();
    }
}

TEST_F(NavItems, CardItemsAreReadByTheirShape) {
    WAYPOINT tk = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "TKNOT");
    // Both waypoints get icon 31 and differ in their name. The one beginning with TK comes back
    // with icon 71, the other keeps 31, so the name takes part in the conversion of version 2
    // waypoints.
    tk.u8Icon = 31;
    WAYPOINT ntk = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "NOTK");
    ntk.u8Icon = 31;
    WENDLE_V1 wendle;
    memset(&wendle, 0, sizeof wendle);
    Bytes items;
    addItem(&items, 2, 2, NAV_ITEM_WAYPOINT_SIZE, 8, &tk, sizeof tk);
    addItem(&items, 2, 2, NAV_ITEM_WAYPOINT_SIZE, 9, &ntk, sizeof ntk);
    const Bytes file = convert(items, "--to-big", 2);
    Bytes withWendle = file;
    // Type 4, version 1, with the size 3080 split by hand into high and low byte.
    const U8 wh[8] = {4, 1, 3080 >> 8, 3080 & 255, 0, 0, 0, 0};
    withWendle.insert(withWendle.end(), wh, wh + 8);
    withWendle.insert(withWendle.end(), (const U8*)&wendle, (const U8*)&wendle + sizeof wendle);
    // 20 bytes leave a complete item header and 12 bytes of the record, so the header can still be
    // read and the record cannot.
    withWendle.insert(withWendle.end(), file.begin(), file.begin() + 20);  // cut short

    tessix_test::TempDir dir;
    std::ofstream(dir.file("DATA.QNV"), std::ios::binary)
        .write((const char*)withWendle.data(), (std::streamsize)withWendle.size());
    FILE* f = fopen(dir.file("DATA.QNV").c_str(), "rb");
    std::vector<std::pair<U8, U8>> got;  // type, icon
    // Header and record are separate allocations that the caller frees. The loop ends when there
    // is no further header or when a record comes back null.
    while (NAV_DATA_STRUCTURE_HEADER* h = T_NAV_DATA_pheaderReadHeader(f)) {
        void* rec = T_NAV_DATA_pvReadItem(f, h);
        if (rec) got.push_back({h->u8Type, h->u8Type == 2 ? ((WAYPOINT*)rec)->u8Icon : (U8)0});
        if (rec && h->u8Type == 2) {
            // The record was converted while being read, and the header handed back says so: the
            // file had version 2.
            EXPECT_EQ(h->u8Version, 3);
        }
        // Freed before the break below, so the pass that ends the loop gives back its header too.
        // free accepts the null record.
        free(rec);
        free(h);
        if (!rec) break;
    }
    fclose(f);
    // The type 4 item does yield a record, but its header comes back with type 0, so a caller that
    // goes by type passes over it. The cut item adds nothing.
    EXPECT_EQ(got, (std::vector<std::pair<U8, U8>>{{2, 71}, {2, 31}, {0, 0}}));

    // A current track is read only as the whole of its file.
    for (long extra : {0L, -1L, 1L}) {
        SCOPED_TRACE(extra);
        // Hides the fixture's member of the same name, hence this->track in the lines below.
        Bytes track;
        addItem(&track, 1, 3, 0, 0, this->track.get(), sizeof(TRACK));
        track = convert(track, "--to-big", 1);
        // Gives files of 131,080, 131,079 and 131,081 bytes. The size field of a current track is
        // 0, so the length of the file is what such a track can be checked against.
        track.resize(track.size() + extra, 0);
        std::ofstream(dir.file("000.ZJ"), std::ios::binary)
            .write((const char*)track.data(), (std::streamsize)track.size());
        f = fopen(dir.file("000.ZJ").c_str(), "rb");
        NAV_DATA_STRUCTURE_HEADER* h = T_NAV_DATA_pheaderReadHeader(f);
        // The header is readable in all three cases. It is the record that is refused when the
        // file is a byte short or a byte long.
        ASSERT_NE(h, nullptr);
        void* rec = T_NAV_DATA_pvReadItem(f, h);
        EXPECT_EQ(rec != nullptr, extra == 0);
        if (rec) {
            EXPECT_EQ(memcmp(rec, this->track.get(), sizeof(TRACK)), 0);
        }
        free(rec);
        free(h);
        fclose(f);
    }
}

}  // namespace

namespace {

// The card of slot 0 under the unit's device root: its "TESSIX" folder, the card in service.
std::string cardFolder(const std::string& root) {
    // The folder is made before the card is put in service, so the unit finds it in place from the
    // start.
    const std::string folder = root + "/mnt/mmc0/TESSIX";
    std::filesystem::create_directories(folder);
    cardInService();
    return folder;
}

void writeBytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

std::set<std::string> namesIn(const std::string& folder) {
    // Directory entries come in no particular order. The set makes the comparison independent of
    // it.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
}

// The notes the navigation popups mailed to the alarm task since the last call.
std::vector<std::string> notes() {
    std::vector<std::string> out;
    // Empties the mailbox, which is why tests also call this to discard earlier notes. Mail with
    // another command is released without being reported.
    while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
        auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
        if (g->Cmd == CMD_ID_SET_ALARM) {
            auto* m = reinterpret_cast<ALARM_SET_MESSAGE*>(h);
            // The text is copied into a string here, before the mail it came with is released
            // below.
            out.push_back(m->pMessageString ? m->pMessageString : "");
        }
        H_MEMORY_vDumpMail(h);
    }
    return out;
}

class NavExport : public NavItems {
protected:
    void SetUp() override {
        NavItems::SetUp();
        // Directs updates of this database entry to the mailbox that notes() empties.
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        folder = cardFolder(m_root->path());
        // Leftovers of an earlier export: a track the store does not have, a data file with a
        // lower-case extension, and 007.ZJ, which has the name of the fixture's track. The text
        // file belongs to nobody and must survive. Each has its own length and fill byte, so old
        // content can be told from new.
        writeBytes(folder + "/012.ZJ", Bytes(100, 1));
        writeBytes(folder + "/old.qnv", Bytes(10, 2));
        writeBytes(folder + "/notes.txt", Bytes(3, 3));
        writeBytes(folder + "/007.ZJ", Bytes(5, 4));
    }
    // DATA.QNV as the format has it for the store: its slots, then its routes.
    Bytes expectedData() {
        // Expects a store filled by receive(big): six used slots and the route make the 7 items.
        // Tracks are missing here because each one goes into a file of its own.
        Bytes host;
        for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
            const WAYPOINT* w = T_NAV_pGetWaypoint(i);
            if (w->u8Status != WPT_STATUS_FREE) addItem(&host, 2, 3, NAV_ITEM_WAYPOINT_SIZE, i, w, sizeof *w);
        }
        addItem(&host, 3, 3, NAV_ITEM_ROUTE_SIZE, 2, &route, sizeof route);
        return convert(host, "--to-big", 7);
    }
    std::string folder;
};

TEST_F(NavExport, TheStoreGoesToTheCardFolderAndReplacesTheOldExport) {
    ASSERT_TRUE(receive(big));
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    // Track slot 7 becomes 007.ZJ. The old track 012.ZJ and old.qnv are gone, whatever the case of
    // their extension, and the text file stays.
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"DATA.QNV", "007.ZJ", "notes.txt"}));
    EXPECT_TRUE(readBytes(folder + "/DATA.QNV") == expectedData());
    // A track file is the complete big-endian item, header included, the same bytes that start the
    // transfer stream.
    EXPECT_TRUE(readBytes(folder + "/007.ZJ") == Bytes(big.begin(), big.begin() + NAV_ITEM_TRACK_SIZE));
}

TEST_F(NavExport, AnEmptyStoreWritesAnEmptyDataFile) {
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    // Old track files go even when the store has no track to put in their place, so the card shows
    // what the store holds.
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"DATA.QNV", "notes.txt"}));
    EXPECT_TRUE(readBytes(folder + "/DATA.QNV").empty());
}

// Runs in a process of its own because the file size limit applies to a whole process and would
// hit the other tests. The DISABLED_ prefix keeps it out of a normal run; the next test starts it
// by name and passes its paths through the environment.
TEST(NavExportChild, DISABLED_ExportOntoAFullCard) {
    vSetUpUnit(getenv("CARD_ROOT"), getenv("TESSIX_CWD"));
    cardInService();
    T_NAV_vInitTracksWaypointsRoutes();
    ASSERT_TRUE(receive(readBytes(getenv("STREAM"))));
    // Room for the data file, not for a track file.
    signal(SIGXFSZ, SIG_IGN);
    // The limit holds per file: 100,000 bytes are less than the 131,080 of a track file and more
    // than the data file needs.
    const rlimit limit = {100000, 100000};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
}

TEST_F(NavExport, ACardThatFillsUpKeepsTheOldTrackFiles) {
    tessix_test::TempDir work;
    // The child has its own store, so the items reach it as a file and are received there again.
    writeBytes(work.file("stream"), big);
    const pid_t pid = spawnChild("NavExportChild.DISABLED_ExportOntoAFullCard",
                                 {{"CARD_ROOT", m_root->path()}, {"STREAM", work.file("stream")}});
    ASSERT_EQ(waitChild(pid), 0);
    // The data file was written in full, the track file was not. Since old.qnv and 012.ZJ are
    // still there, old files are removed only after the new ones have succeeded, and no temporary
    // name is left behind.
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{"DATA.QNV", "007.ZJ", "012.ZJ", "old.qnv", "notes.txt"}))
        << "nothing half-written, nothing old removed";
    // Still the 5 bytes from SetUp: the track is written under another name and would replace this
    // file only when complete.
    EXPECT_TRUE(readBytes(folder + "/007.ZJ") == Bytes(5, 4));
    EXPECT_EQ(readBytes(folder + "/DATA.QNV").size(), 6 * NAV_ITEM_WAYPOINT_SIZE + NAV_ITEM_ROUTE_SIZE);
}

TEST_F(NavExport, NothingIsWrittenOrRemovedOffTheCard) {
    ASSERT_TRUE(receive(big));
    tessix_test::TempDir outside;
    writeBytes(outside.file("003.ZJ"), Bytes(5, 7));
    writeBytes(outside.file("KEEP.QNV"), Bytes(3, 8));
    // Taken before the cases run, to show afterwards that nothing was added to or removed from the
    // directory the links lead to.
    const std::set<std::string> outsideBefore = namesIn(outside.path());
    struct Case {
        const char* what;
        std::function<void()> make;
        std::set<std::string> after;  // the card folder's names, none when it is the link
    };
    // The FIFO would block an export that simply opened it for writing, as nobody reads from it.
    // In the third case DATA.QNV is among the names because the data file is written before the
    // tracks, while 007.ZJ remains the old one.
    const Case cases[] = {
        {"the folder is a link off the card",
         [&] {
             std::filesystem::remove_all(folder);
             ASSERT_EQ(symlink(outside.path().c_str(), folder.c_str()), 0);
         },
         {}},
        {"a FIFO under the data file's temporary name",
         [&] { ASSERT_EQ(mkfifo((folder + "/DATA.QNV.new").c_str(), 0644), 0); },
         {"007.ZJ", "DATA.QNV.new", "notes.txt", "012.ZJ", "old.qnv"}},
        {"a link off the card under a track's temporary name",
         [&] { ASSERT_EQ(symlink(outside.file("003.ZJ").c_str(), (folder + "/007.ZJ.new").c_str()), 0); },
         {"007.ZJ", "007.ZJ.new", "DATA.QNV", "notes.txt", "012.ZJ", "old.qnv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After the first case the folder is a link. remove_all takes away the link itself and
        // does not follow it, so the outside directory stays as it is.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        writeBytes(folder + "/012.ZJ", Bytes(100, 1));
        writeBytes(folder + "/old.qnv", Bytes(10, 2));
        writeBytes(folder + "/notes.txt", Bytes(3, 3));
        writeBytes(folder + "/007.ZJ", Bytes(5, 4));
        c.make();
        // Discards earlier notes, so that the comparison below sees exactly what this export
        // reported.
        notes();
        ::testing::internal::CaptureStdout();
        T_NAV_DATA_vExportAllTracksWaypointsRoutes();
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(notes(), (std::vector<std::string>{"Export to MMC/SD card failed."}));
        // The card task finds no folder behind a link: nothing for the export to refuse.
        if (!c.after.empty()) {
            EXPECT_NE(log.find("refused"), std::string::npos) << log;
        }
        EXPECT_EQ(namesIn(outside.path()), outsideBefore);
        // The names alone would not show a write through the link to 003.ZJ, so the content is
        // compared as well.
        EXPECT_TRUE(readBytes(outside.file("003.ZJ")) == Bytes(5, 7));
        if (!c.after.empty()) {
            EXPECT_EQ(namesIn(folder), c.after) << "the old export is kept";
        }
    }
}

TEST_F(NavExport, StaleLinksAreRemovedNotWhatTheyLeadTo) {
    tessix_test::TempDir outside;
    writeBytes(outside.file("KEEP.ZJ"), Bytes(5, 7));
    ASSERT_EQ(symlink(outside.file("KEEP.ZJ").c_str(), (folder + "/031.ZJ").c_str()), 0);
    // A directory that is named like a track file. The clean-up leaves it in place and the export
    // still counts as successful.
    std::filesystem::create_directories(folder + "/040.ZJ");
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    EXPECT_EQ(notes(), (std::vector<std::string>{"Nav data successfully exported to MMC/SD card."}));
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"040.ZJ", "DATA.QNV", "notes.txt"}));
    // The link 031.ZJ is gone from the card while the file it pointed to still has its content.
    EXPECT_TRUE(readBytes(outside.file("KEEP.ZJ")) == Bytes(5, 7));
}

// ---- Card import ----------------------------------------------------------------------------

std::string nameOf(const char* field, size_t size) {
    // A name that fills its field has no terminating zero, so the length is bounded by the field.
    return std::string(field, strnlen(field, size));
}

// The store as a user sees it: items by content, each group with the names of what it holds.
std::vector<std::string> describe() {
    // Lines name what an item links to and leave out slot numbers, so the store before an export
    // equals the store after an import even if items land in other slots. The first letter gives
    // the kind: W, G, R or T.
    std::vector<std::string> out;
    auto itemName = [](U16 link) -> std::string {
        if (NAV_bIsWaypointLink(link)) {
            const WAYPOINT* w = T_NAV_pGetWaypoint(link);
            return "W" + nameOf(w->sName, sizeof w->sName);
        }
        if (NAV_bIsGroupLink(link) && link != NAV_LINK_ROOT_LOCKED_BODY) {
            const GROUP_SLOT* s = T_NAV_pGetGroupSlot(link);
            // A link to a slot that is not a group gives G? and not a crash, so a broken link
            // shows up in the comparison.
            return s ? "G" + nameOf(s->header.sName, sizeof s->header.sName) : "G?";
        }
        if (NAV_bIsRouteLink(link)) return "R" + nameOf(T_NAV_pGetRoute(NAV_u16RouteIndex(link))->sName, 16);
        // The mask keeps the bits that mark a track link and drops the rest, among them the unit
        // ID that vFillUnit adds. The slot is in the low six bits, 0 to 63.
        if ((link & 0xC800) == NAV_LINK_TRACK)
            return "T" + nameOf(T_NAV_pGetTrackHeader(link & 0x3F)->sName, NAV_TRACK_NAME_SIZE);
        return "?";
    };
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const WAYPOINT* w = T_NAV_pGetWaypoint(i);
        if (w->u8Status == WPT_STATUS_WAYPOINT || w->u8Status == WPT_STATUS_MOB) {
            out.push_back("W" + nameOf(w->sName, sizeof w->sName) + " " + std::to_string(w->pt.x) + " " +
                          std::to_string(w->bWpNotShared));
        } else if (w->u8Status == WPT_STATUS_GROUP_HEADER) {
            const GROUP_SLOT* g = T_NAV_pGetGroupSlot((U16)(NAV_LINK_GROUP | i));
            std::string line = "G" + nameOf(g->header.sName, sizeof g->header.sName) + ":";
            std::vector<std::string> items;
            U16 next = g->header.u16FirstBodyIndex;
            // The guard ends the walk after 100 bodies, so a chain that leads back to itself
            // cannot hang the test.
            for (int guard = 0; next != NAV_NO_INDEX && guard < 100; guard++) {
                const GROUP_SLOT* b = T_NAV_pGetGroupSlot(next);
                if (!b) break;
                for (U16 item : b->body.u16Item)
                    if (item != NAV_NO_INDEX) items.push_back(itemName(item));
                next = b->body.u16NextIndex;
            }
            // The places of items within a body are not compared, just which items the group
            // holds.
            std::sort(items.begin(), items.end());
            for (const std::string& it : items) line += " " + it;
            out.push_back(line);
        }
    }
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        const ROUTE* r = T_NAV_pGetRoute(i);
        // A slot without points counts as empty only if it has no date either. A dated route
        // without points is still listed.
        if (r->nCount == 0 && r->u32DateTime == 0) continue;
        std::string line = "R" + nameOf(r->sName, sizeof r->sName);
        for (U32 p = 0; p < r->nCount; p++) line += " " + itemName(r->anWaypoint[p]);
        out.push_back(line);
    }
    for (U16 i = 0; i < MAX_TRACKS; i++) {
        const TRACK_HEADER* t = T_NAV_pGetTrackHeader(i);
        if (t->u16Count == 0) continue;
        TRACK* full = T_NAV_NVRAM_pLoadTrack(i);
        // A checksum over the steps in use that depends on their order: each step multiplies the
        // sum so far by 31. A first step with x 1, y 2 and depth 3 gives 7 + 6 + 3 = 16, and the
        // next one starts from 16 * 31 = 496. Overflow wraps, as the sum is unsigned.
        const U32 sum = std::accumulate(full->aDelta, full->aDelta + t->u16Count, 0u,
                                        [](U32 a, const TRACK_DELTA_DEPTH_TRIPLE& d) {
                                            return a * 31 + (U16)d.x * 7 + (U16)d.y * 3 + d.u16Depth;
                                        });
        T_NAV_NVRAM_vReleaseTrack();
        out.push_back("T" + nameOf(t->sName, sizeof t->sName) + " " + std::to_string(t->u16Count) + " " +
                      std::to_string(t->u32DateTime) + " " + std::to_string(sum));
    }
    // The final sort removes the last trace of slot order from the list.
    std::sort(out.begin(), out.end());
    return out;
}

U32 s_u32Waited = 0;
std::function<void(U32)> s_onWait;
// Stands in for the import's waiting: it adds up the time and returns at once. It is passed as a
// plain function without context, so the sum and the hook live at file scope. The hook receives
// the total so far, not the single wait.
void countWait(U32 ms) {
    s_u32Waited += ms;
    if (s_onWait) s_onWait(s_u32Waited);
}

class NavImport : public NavTree {
protected:
    static const GROUP_HEADER& headerNamed(const char* name) {
        // Static, so the reference stays valid after the return. The next call overwrites the
        // header, so two results cannot be used side by side.
        static GROUP_HEADER h;
        h = makeGroup(name);
        return h;
    }
    void SetUp() override {
        NavTree::SetUp();
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        folder = cardFolder(m_root->path());
        // Sum and hook outlive a single test and are set back before the wait function is
        // installed.
        s_u32Waited = 0;
        s_onWait = nullptr;
        T_NAV_DATA_vSetImportWait(countWait);
    }
    void TearDown() override {
        T_NAV_DATA_vSetImportWait(nullptr);
        // A hook may capture the fixture, so it must be gone before the fixture is.
        s_onWait = nullptr;
        notes();
        NavTree::TearDown();
    }
    // Groups two deep in both zones, a route over both zones, a track in a group.
    void vFillUnit() {
        // Builds a root with FISH, PERCH, the locked TENCH and the route RUN. FISH holds PIKE and
        // the group DEEP, and DEEP holds CARP and the track TROLL. The totals in the notes below
        // follow from this: 1 track, 4 waypoints, 1 route, and 2 groups, as the root is not
        // counted.
        const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
        const U16 fish = newGroup(root, "FISH");
        const U16 deep = newGroup(fish, "DEEP");
        const U16 pike = newWaypoint(fish, 1000, "PIKE");
        newWaypoint(deep, 2000, "CARP");
        const U16 perch = newWaypoint(root, 3000, "PERCH");
        newWaypoint(root, 4000, "TENCH", true);
        ROUTE r = makeRoute({pike, perch}, "RUN");
        const U16 ri = T_NAV_nAddRoute(&r);
        ASSERT_NE(ri, NAV_NO_INDEX);
        // Storing a route gives it a slot but no place in a group. The link makes it appear under
        // the root, and the track below is linked in the same way.
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, (U16)(NAV_LINK_ROUTE | ri)));
        std::unique_ptr<TRACK> t = makeTrack({{1000, 2000}, {1500, 2600}, {900, 2400}});
        const U16 ti = T_NAV_nAddTrack(t.get(), 777, "TROLL", FALSE);
        ASSERT_NE(ti, NAV_NO_INDEX);
        ASSERT_TRUE(
            T_NAV_GROUP_DATA_bAddLink(deep, (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | ti)));
    }
    std::string folder;
};

TEST_F(NavImport, AnExportComesBackWholeAndASecondImportAddsNothing) {
    vFillUnit();
    const std::vector<std::string> before = describe();
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    // Drops the note of the export, so that the next check sees the import's alone.
    notes();
    T_NAV_DATA_vDoImportFromMMC();
    EXPECT_EQ(describe(), before);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Loaded 1 tracks, 4 waypoints 1 routes and 2 groups."}));
    // The loading flag must be cleared at the end, or the unit would go on reporting an import in
    // progress.
    EXPECT_FALSE(T_NAV_DATA_vGetMMCLoading());
    // The same files again: every item is recognised as already held, so nothing is added and the
    // note says so.
    T_NAV_DATA_vDoImportFromMMC();
    EXPECT_EQ(describe(), before);
    EXPECT_EQ(notes(), (std::vector<std::string>{"No new nav data found."}));
}

TEST_F(NavImport, WhatTheUnitHoldsIsLinkedNotCopied) {
    vFillUnit();
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    // Same position and name as the PIKE on the card, but in another group. The import has to
    // recognise it and link it into FISH, so that one waypoint ends up in two groups.
    newWaypoint(newGroup(root, "OTHER"), 1000, "PIKE");
    T_NAV_DATA_vDoImportFromMMC();
    const std::vector<std::string> got = describe();
    EXPECT_EQ(
        std::count_if(got.begin(), got.end(), [](const std::string& l) { return l.rfind("WPIKE ", 0) == 0; }),
        1);
    EXPECT_NE(std::find(got.begin(), got.end(), "GOTHER: WPIKE"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "GFISH: GDEEP WPIKE"), got.end());
}

TEST_F(NavImport, ACardRemovedBeforeItsTracksAreReadKeepsTheRest) {
    vFillUnit();
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    // The reading waits 600 ms once; the next wait is the track's scan.
    notes();
    s_onWait = [this](U32 waited) {
        // The data file has been read by the time the total goes past 600, so its items are kept,
        // and the folder vanishes just before the track file is looked at.
        if (waited > 600) std::filesystem::remove_all(folder);
    };
    T_NAV_DATA_vDoImportFromMMC();
    EXPECT_EQ(notes(), (std::vector<std::string>{"Loaded 0 tracks, 4 waypoints 1 routes and 2 groups."}));
    EXPECT_EQ(T_NAV_nGetTracksCount(), 0);
}

TEST_F(NavImport, ASelectionExportCarriesTheSelectedItemsWithWhatTheyHold) {
    vFillUnit();
    const U16 fish = T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, &headerNamed("FISH"),
                                          T_NAV_GROUP_DATA_nGetRootGroup());
    ASSERT_NE(fish, NAV_NO_INDEX);
    // The slot numbers are looked up by name, since newWaypoint and T_NAV_nAddRoute choose them.
    U16 tench = NAV_NO_INDEX, run = NAV_NO_INDEX;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        if (strncmp(T_NAV_pGetWaypoint(i)->sName, "TENCH", 12) == 0) tench = i;
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (strncmp(T_NAV_pGetRoute(i)->sName, "RUN", 20) == 0) run = i;
    // A waypoint is selected by its bare slot number, while a route needs its link bits. CARP and
    // TROLL are not selected but come along inside FISH and DEEP, and PERCH comes along as a point
    // of RUN. PERCH therefore is in the result without being listed under Home.
    const U16 selection[] = {(U16)(NAV_LINK_ROUTE | run), fish, tench};
    T_NAV_GROUP_vSetSelectedDataItems(selection, 3);
    T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
    // Takes back the selection, which points to a local array of this test.
    T_NAV_GROUP_vSetSelectedDataItems(nullptr, 0);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Nav data successfully exported to MMC/SD card."}));
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    T_NAV_DATA_vDoImportFromMMC();
    notes();
    EXPECT_EQ(describe(), (std::vector<std::string>{"GDEEP: TTROLL WCARP", "GFISH: GDEEP WPIKE",
                                                    "GHome: GFISH RRUN WTENCH", "RRUN WPIKE WPERCH",
                                                    "TTROLL 3 777 25270890", "WCARP 2000 0", "WPERCH 3000 0",
                                                    "WPIKE 1000 0", "WTENCH 4000 0"}))
        << "the locked waypoint goes out shared";
}

// Card files written item by item (by the independent converter), merged flat without a root.
TEST_F(NavImport, DamagedCardFilesAreBoundedAndTheRestIsKept) {
    const WAYPOINT a = makeWaypoint(WPT_STATUS_WAYPOINT, 100, 100, "A");
    const WAYPOINT b = makeWaypoint(WPT_STATUS_WAYPOINT, 200, 200, "B");
    ROUTE ab = makeRoute({4, 5}, "AB");
    ROUTE missing = makeRoute({4, 9, 5}, "MISS");  // slot 9 is not on the card
    ROUTE undated = makeRoute({4, 9}, "NODATE", false, 0);
    ROUTE wild = makeRoute({4, 0xFFFE, 5}, "WILD");
    ROUTE sixty = makeRoute({4, 5}, "SIXTY");
    // Set after makeRoute, so the count claims 60 points while two are filled in.
    sixty.nCount = 60;
    GROUP_HEADER foreign = makeGroup("Heim");  // another language's root: merged flat
    const GROUP_SLOT foreignBody = makeBody({4, 5});
    foreign.u16FirstBodyIndex = NAV_LINK_GROUP | 1;
    GROUP_HEADER home = makeGroup("Home");
    home.u16FirstBodyIndex = NAV_LINK_GROUP | 1;
    // Built to be circular: the body names itself as the next body. In the same way LOOP's body
    // names itself as the next one and lists LOOP among its own items. An import that followed
    // these links unchecked would not end.
    const GROUP_SLOT homeBody = makeBody({4, NAV_LINK_GROUP | 2}, NAV_LINK_GROUP | 1);
    GROUP_HEADER loop = makeGroup("LOOP", false, NAV_LINK_GROUP);
    loop.u16FirstBodyIndex = NAV_LINK_GROUP | 3;
    const GROUP_SLOT loopBody = makeBody({5, NAV_LINK_GROUP | 2}, NAV_LINK_GROUP | 3);
    // The count is what the converter must recognise before the damage. The cut is applied to its
    // finished output, so the file can end in the middle of an item.
    struct Case {
        const char* what;
        std::function<void(Bytes*)> items;
        int count;
        size_t cut;  // bytes taken off the end
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"index 3000 and a route of 60 points are left out",
         [&](Bytes* o) {
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 4, &a, sizeof a);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 3000, &b, sizeof b);
             addItem(o, 3, 3, NAV_ITEM_ROUTE_SIZE, 1, &sixty, sizeof sixty);
         },
         3,
         0,
         {"GHome: WA", "WA 100 0"}},
        {"route points the card lacks are left out, an undated such route dropped",
         [&](Bytes* o) {
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 4, &a, sizeof a);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 5, &b, sizeof b);
             addItem(o, 3, 3, NAV_ITEM_ROUTE_SIZE, 0, &missing, sizeof missing);
             addItem(o, 3, 3, NAV_ITEM_ROUTE_SIZE, 1, &undated, sizeof undated);
             addItem(o, 3, 3, NAV_ITEM_ROUTE_SIZE, 2, &wild, sizeof wild);
             addItem(o, 3, 3, NAV_ITEM_ROUTE_SIZE, 3, &ab, sizeof ab);
         },
         6,
         0,
         {"GHome: RAB RMISS RWILD WA WB", "RAB WA WB", "RMISS WA WB", "RWILD WA WB", "WA 100 0", "WB 200 0"}},
        {"a cut item ends the file, what came before stays",
         [&](Bytes* o) {
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 4, &a, sizeof a);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 5, &b, sizeof b);
         },
         2,
         5,
         {"GHome: WA", "WA 100 0"}},
        {"a root of another language merges flat",
         [&](Bytes* o) {
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 0, &foreign, sizeof foreign);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 1, &foreignBody, sizeof foreignBody);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 4, &a, sizeof a);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 5, &b, sizeof b);
         },
         4,
         0,
         {"GHome: WA WB", "WA 100 0", "WB 200 0"}},
        {"group chains and groups that hold themselves end",
         [&](Bytes* o) {
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 0, &home, sizeof home);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 1, &homeBody, sizeof homeBody);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 2, &loop, sizeof loop);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 3, &loopBody, sizeof loopBody);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 4, &a, sizeof a);
             addItem(o, 2, 3, NAV_ITEM_WAYPOINT_SIZE, 5, &b, sizeof b);
         },
         6,
         0,
         {"GHome: GLOOP WA", "GLOOP: WB", "WA 100 0", "WB 200 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty store, because the import adds to what is there and
        // would mix the cases.
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        Bytes host;
        c.items(&host);
        Bytes big = convert(host, "--to-big", c.count);
        // A cut of 5 bytes shortens the record of B, the last item, so A is kept and B is not.
        big.resize(big.size() - c.cut);
        writeBytes(folder + "/DATA.QNV", big);
        T_NAV_DATA_vDoImportFromMMC();
        EXPECT_EQ(describe(), c.expected);
    }
}

TEST_F(NavImport, DamagedTrackFilesAreIgnored) {
    std::unique_ptr<TRACK> t = makeTrack({{1000, 2000}, {1500, 2600}, {900, 2400}});
    t->sHeader.u32DateTime = 5;
    Bytes host;
    addItem(&host, 1, 3, 0, 3, t.get(), sizeof(TRACK));
    const Bytes good = convert(host, "--to-big", 1);
    writeBytes(folder + "/003.ZJ", Bytes(good.begin(), good.end() - 1));  // 131,079 bytes
    // The file has the right length this time, and just the count inside the record is out of
    // range. The length check alone cannot catch this one.
    t->sHeader.u16Count = 30000;
    host.clear();
    addItem(&host, 1, 3, 0, 4, t.get(), sizeof(TRACK));
    writeBytes(folder + "/004.ZJ", convert(host, "--to-big", 1));
    // Seven bytes are one short of an item header.
    writeBytes(folder + "/005.ZJ", Bytes(7, 1));
    T_NAV_DATA_vDoImportFromMMC();
    EXPECT_EQ(notes(), (std::vector<std::string>{"No new nav data found."}));
    EXPECT_EQ(T_NAV_nGetTracksCount(), 0);
    // The complete form of the bytes that were refused as 003.ZJ. It loads although the three bad
    // files are still beside it, so they do not stop the search.
    writeBytes(folder + "/006.ZJ", good);
    T_NAV_DATA_vDoImportFromMMC();
    EXPECT_EQ(notes(), (std::vector<std::string>{"Loaded 1 tracks."}));
}

// What the card holds under the names of its files is outside input: only regular files of the
// folder are opened, so nothing blocks the import or leads it off the card.
TEST_F(NavImport, CardEntriesThatAreNoRegularFilesAreRefused) {
    vFillUnit();
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    std::string track;
    // Which slot the track was given is not known here, so its file is found by the shape of its
    // name, three characters and the extension.
    for (const std::string& name : namesIn(folder))
        if (name.size() == 6 && name.substr(3) == ".ZJ") track = name;
    ASSERT_FALSE(track.empty());
    tessix_test::TempDir saved, outside;
    std::filesystem::copy(folder, saved.path(), std::filesystem::copy_options::recursive);
    // The outside directory holds a complete, valid export. If the import followed a link there,
    // it would load items and the counts in the note would give it away.
    std::filesystem::copy(folder, outside.path(), std::filesystem::copy_options::recursive);
    const std::string all = "Loaded 1 tracks, 4 waypoints 1 routes and 2 groups.";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* refused;  // what the log names
        std::string note;
    };
    const Case cases[] = {
        {"a FIFO as the data file",
         [&] {
             std::filesystem::remove(folder + "/DATA.QNV");
             ASSERT_EQ(mkfifo((folder + "/DATA.QNV").c_str(), 0644), 0);
         },
         "DATA.QNV", "Loaded 1 tracks."},
        {"a FIFO as a track file beside the export",
         [&] { ASSERT_EQ(mkfifo((folder + "/001.ZJ").c_str(), 0644), 0); }, "001.ZJ", all},
        {"the data file a link to a device",
         [&] {
             std::filesystem::remove(folder + "/DATA.QNV");
             ASSERT_EQ(symlink("/dev/zero", (folder + "/DATA.QNV").c_str()), 0);
         },
         "DATA.QNV", "Loaded 1 tracks."},
        {"a track file a link off the card",
         [&] {
             std::filesystem::remove(folder + "/" + track);
             ASSERT_EQ(symlink((outside.path() + "/" + track).c_str(), (folder + "/" + track).c_str()), 0);
         },
         track.c_str(), "Loaded 0 tracks, 4 waypoints 1 routes and 2 groups."},
        {"the folder a link off the card",
         [&] {
             std::filesystem::remove_all(folder);
             ASSERT_EQ(symlink(outside.path().c_str(), folder.c_str()), 0);
         },
         "TESSIX", "No new nav data found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the untouched export first, since each case damages the folder. If the folder
        // has become a link, the link alone is removed.
        std::filesystem::remove_all(folder);
        std::filesystem::copy(saved.path(), folder, std::filesystem::copy_options::recursive);
        c.make();
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        notes();
        // Takes a bad click that may be left from an earlier case, so the wait after the import
        // can succeed only through a new one.
        L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1);
        ::testing::internal::CaptureStdout();
        T_NAV_DATA_vDoImportFromMMC();
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(notes(), (std::vector<std::string>{c.note}));
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1), lsSUCCESS) << "the bad click";
        // The log must name the entry that was refused, so a failed import can be traced to the
        // file that caused it.
        EXPECT_NE(log.find(std::string(c.refused) + " refused"), std::string::npos) << log;
    }
}

TEST_F(NavImport, TheNoteCountsWhatWasLoaded) {
    const struct {
        U32 groups, waypoints, routes, tracks;
        bool full;
        const char* note;
    } cases[] = {
        {0, 0, 0, 0, false, "No new nav data found."},
        {0, 0, 0, 3, false, "Loaded 3 tracks."},
        {0, 2, 0, 0, false, "Loaded 0 tracks, 2 waypoints and 0 routes."},
        {1, 0, 0, 0, false, "Loaded 0 tracks, 0 waypoints 0 routes and 1 groups."},
        {0, 12, 1, 2, true,
         "Loaded 2 tracks, 12 waypoints and 1 routes. Not enough memory to load all nav data."},
    };
    for (const auto& c : cases) {
        // The arguments start with groups and end with tracks, while the text starts with tracks.
        // Tracks alone give the short form, and groups are mentioned when there is at least one.
        T_NAV_DATA_vShowImportStatus(c.groups, c.waypoints, c.routes, c.tracks, c.full);
        EXPECT_EQ(notes(), (std::vector<std::string>{c.note}));
    }
    // The second number limits how many characters are searched for a separator, the third how
    // many parts are made. With a limit of 2, a#b#c is split at position 1 but not at position 3,
    // leaving b#c. With two parts allowed, the last one keeps the remaining separators.
    const struct {
        const char* text;
        int maxMessage, maxStrings, markers;
        const char* last;
    } splits[] = {
        {"", 254, 5, 1, ""},       {"a#b#c", 254, 1, 1, "a#b#c"},   {"a#b#c", 0, 5, 1, "a#b#c"},
        {"a#b#c", 254, 5, 3, "c"}, {"a#b#c#d", 254, 2, 2, "b#c#d"}, {"a#b#c", 2, 5, 2, "b#c"},
    };
    for (const auto& c : splits) {
        // A writable copy for each case, as the function takes a non-const buffer and the results
        // point to the separated text.
        char buf[32];
        snprintf(buf, sizeof buf, "%s", c.text);
        char* m[6];
        EXPECT_EQ(T_NAV_DATA_nSplitString(buf, m, c.maxMessage, c.maxStrings), c.markers) << c.text;
        EXPECT_STREQ(m[c.markers - 1], c.last) << c.text;
    }
}

TEST_F(NavImport, ACardWithNavDataIsOfferedOnceMounted) {
    const struct {
        const char* file;
        U32 navigating;
        U32 offers;
    } cases[] = {
        {"notes.txt", 0, 0},
        {"DATA.QNV", 1, 0},  // refused while navigating
        {"DATA.QNV", 0, 1},
        {"001.zj", 0, 1},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Eight zero bytes are no valid item in either kind of file, so the offer is made on the
        // names. The lower-case 001.zj counts as well.
        writeBytes(folder + "/" + c.file, Bytes(8, 0));
        // The check below uses the difference, so boxes queued by something else do not matter.
        const U32 before = T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF);
        H_DATABASE_bUpdateValueU32(FCC("INIP"), c.navigating, P_NORMAL);
        T_MMC_vOfferNavImport(0);
        EXPECT_EQ(T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF) - before, c.offers) << c.file << c.navigating;
        if (c.offers) {
            char head[128];
            T_MESSAGEBOX_bHeadStatement(MESSAGEBOX_QUEUE_CONF, head, sizeof head);
            EXPECT_STREQ(head, "Upload Nav Data from SD card?");
            // Removes the offer again, so that the next case and later tests find the queue as it
            // was.
            T_MESSAGEBOX_vRemoveAllMatching("Upload Nav Data from SD card?");
        }
    }
}

// ---- The shared zone as one buffer --------------------------------------------------------------

U32 be32(const U8* p) {
    // Each byte is widened to U32 before the shift. Without the cast a first byte of 0x80 or more
    // would be shifted into the sign bit of an int.
    return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}

// zlib's CRC-32 of a file, as python computes it.
U32 pythonCrc(const Bytes& b) {
    tessix_test::TempDir dir;
    writeBytes(dir.file("in"), b);
    const std::string cmd =
        "/usr/bin/python3 -c \"import sys, zlib; print(zlib.crc32(open(sys.argv[1], 'rb').read()))\" " +
        dir.file("in");
    FILE* p = popen(cmd.c_str(), "r");
    char line[32] = {};
    EXPECT_TRUE(fgets(line, sizeof line, p));
    pclose(p);
    // strtoul and not atoi, because about half of all CRC values are too large for a signed 32-bit
    // int.
    return (U32)strtoul(line, nullptr, 10);
}

class NavSharedZone : public NavTree {
protected:
    // The shared zone's records as the independent converter writes them (item headers dropped).
    Bytes expectedRecords() {
        Bytes host;
        int items = 0;
        // The bound is the last shared index, inclusive, so a bound of -1 gives no items. Free
        // slots below the bound are included, unlike in an export, because the zone is transferred
        // as an unbroken array.
        for (S32 i = 0; i <= T_NAV_s16GetMaxShareWaypointIndex(); i++, items++)
            addItem(&host, 2, 3, NAV_ITEM_WAYPOINT_SIZE, (U16)i, T_NAV_pGetWaypoint((U16)i),
                    sizeof(WAYPOINT));
        for (S32 i = 0; i <= T_NAV_s16GetMaxShareRouteIndex(); i++, items++)
            addItem(&host, 3, 3, NAV_ITEM_ROUTE_SIZE, (U16)i, T_NAV_pGetRoute((U16)i), sizeof(ROUTE));
        const Bytes big = convert(host, "--to-big", items);
        Bytes out;
        for (size_t at = 0; at < big.size();) {
            const size_t size = (size_t)big[at + 2] << 8 | big[at + 3];
            // Steps over the 8 header bytes and copies the record. The size read above includes
            // the header, so adding it reaches the next item.
            out.insert(out.end(), big.begin() + (long)at + 8, big.begin() + (long)(at + size));
            at += size;
        }
        return out;
    }
    // Brings the shared zone's bounds up to date with the items just created. The route part is
    // called with the navigation data locked, the waypoint part without the lock.
    void vStatistics() {
        T_NAV_TWR_vStatisticWaypointStore(TRUE);
        L_MUTEX_LockWait(RES_NAV_DATA);
        T_NAV_TWR_vStatisticRouteStore(TRUE);
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    Bytes buffer = Bytes(12 + MAX_WAYPOINTS * sizeof(WAYPOINT) + MAX_ROUTES * sizeof(ROUTE));
};

TEST_F(NavSharedZone, TheBufferHoldsTheSharedZoneWithZlibsCrc) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 a = newWaypoint(root, 100, "A");
    const U16 b = newWaypoint(root, 200, "B");
    newWaypoint(root, 300, "LOCKED", true);
    ROUTE r = makeRoute({a, b}, "AB");
    ASSERT_NE(T_NAV_nAddRoute(&r), NAV_NO_INDEX);
    vStatistics();
    // The function returns the position behind the last byte written, which gives the length. The
    // buffer is sized for both arrays at full length.
    const U8* end = T_NAV_pBufferSendSyncedGroupNavDataToTandrel(buffer.data());
    const Bytes records = expectedRecords();
    ASSERT_EQ((size_t)(end - buffer.data()), 12 + records.size());
    // The head of the buffer is big-endian: the CRC in bytes 0 to 3, the number of slots in 4 and
    // 5, the number of routes in 6 and 7. The records start at 12.
    EXPECT_EQ(buffer[4] << 8 | buffer[5], T_NAV_s16GetMaxShareWaypointIndex() + 1);
    EXPECT_EQ(buffer[6] << 8 | buffer[7], T_NAV_s16GetMaxShareRouteIndex() + 1);
    EXPECT_TRUE(Bytes(buffer.begin() + 12, buffer.begin() + 12 + (long)records.size()) == records);
    const U32 crc = be32(buffer.data());
    // The CRC covers the records and not the 12 bytes before them, and the value must agree with
    // the one computed from the store and the one computed from the buffer.
    EXPECT_EQ(crc, pythonCrc(records));
    EXPECT_EQ(crc, T_NAV_u32HashAllSharedNavData());
    EXPECT_EQ(crc, T_NAV_u32HashAllSharedNavDataInBuffer(buffer.data() + 12));
    EXPECT_NE(T_NAV_u32HashAllNavData(), crc) << "the locked zone counts there";
    // A buffer of a peer with a smaller zone is hashed by its own counts.
    buffer[5] = 1;
    // The hash function is given the start of the records but takes the counts from the bytes
    // before it. The pointer must therefore lie inside a buffer with its head in place. With one
    // slot and no route, it covers a single record.
    buffer[7] = 0;
    EXPECT_EQ(T_NAV_u32HashAllSharedNavDataInBuffer(buffer.data() + 12),
              pythonCrc(Bytes(records.begin(), records.begin() + sizeof(WAYPOINT))));
}

class NavSharedZoneEmpty : public NavStore {};

TEST_F(NavSharedZoneEmpty, AnEmptyZoneIsTwelveBytesWithTheCrcOfNothing) {
    // Filled with a pattern, so that the zeros in the head must have been written and byte 12
    // shows that nothing was written behind it. The CRC of no data is 0.
    std::vector<U8> b(64, 0xEE);
    EXPECT_EQ(T_NAV_pGetGroupNavData(b.data()) - b.data(), 12);
    EXPECT_TRUE(std::all_of(b.begin(), b.begin() + 12, [](U8 v) { return v == 0; }));
    EXPECT_EQ(b[12], 0xEE);
}

TEST_F(NavSharedZone, AReceivedZoneReplacesTheSharedOneButNeverTheLockedOne) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    for (int i = 0; i < 6; i++) newWaypoint(root, 100 * i, ("W" + std::to_string(i)).c_str());
    const U16 locked = newWaypoint(root, 999, "LOCKED", true);
    vStatistics();
    // Remembered before the exchange, because the slots from 5 up to this one are no longer in the
    // zone afterwards and have to be cleared.
    const S32 oldBound = T_NAV_s16GetMaxShareWaypointIndex();
    ASSERT_GE(oldBound, 7);
    // A peer's zone of five slots: its root, body and three waypoints, and one route.
    WAYPOINT slots[5];
    // The peer's slots are copies of this unit's first five. What the test looks for is the fate
    // of the slots behind them and of the locked waypoint.
    for (int i = 0; i < 5; i++) slots[i] = *T_NAV_pGetWaypoint((U16)i);
    Bytes host;
    for (int i = 0; i < 5; i++)
        addItem(&host, 2, 3, NAV_ITEM_WAYPOINT_SIZE, (U16)i, &slots[i], sizeof slots[i]);
    ROUTE r = makeRoute({2, 3}, "PEER");
    ROUTE wild = makeRoute({2}, "WILD");
    wild.nCount = 60;
    addItem(&host, 3, 3, NAV_ITEM_ROUTE_SIZE, 0, &r, sizeof r);
    addItem(&host, 3, 3, NAV_ITEM_ROUTE_SIZE, 1, &wild, sizeof wild);
    const Bytes big = convert(host, "--to-big", 7);
    Bytes slotBytes, routeBytes;
    // The function takes bare arrays of records, so the item headers are dropped here and for the
    // routes below.
    for (int i = 0; i < 5; i++)
        slotBytes.insert(slotBytes.end(), big.begin() + (long)(i * NAV_ITEM_WAYPOINT_SIZE + 8),
                         big.begin() + (long)((i + 1) * NAV_ITEM_WAYPOINT_SIZE));
    for (int i = 0; i < 2; i++) {
        const long at = 5 * NAV_ITEM_WAYPOINT_SIZE + i * NAV_ITEM_ROUTE_SIZE;
        routeBytes.insert(routeBytes.end(), big.begin() + at + 8, big.begin() + at + NAV_ITEM_ROUTE_SIZE);
    }
    // The call claims MAX_WAYPOINTS slots although the buffer has five. The claim must be refused
    // by its number, before a record is read.
    EXPECT_FALSE(
        T_NAV_vStoreAllSyncedGroupNavDataReceived(slotBytes.data(), MAX_WAYPOINTS, routeBytes.data(), 1))
        << "a zone reaching the locked slots";
    EXPECT_STREQ(T_NAV_pGetWaypoint(locked)->sName, "LOCKED");
    EXPECT_TRUE(T_NAV_vStoreAllSyncedGroupNavDataReceived(slotBytes.data(), 5, routeBytes.data(), 2));
    for (int i = 0; i < 5; i++) EXPECT_EQ(memcmp(T_NAV_pGetWaypoint((U16)i), &slots[i], sizeof(WAYPOINT)), 0);
    // Slots the peer does not have are freed in memory, and their stored files are removed too.
    // Otherwise they would be back after a restart.
    for (S32 i = 5; i <= oldBound; i++) {
        EXPECT_EQ(T_NAV_pGetWaypoint((U16)i)->u8Status, WPT_STATUS_FREE) << i;
        EXPECT_FALSE(exists("wpts", (U32)i)) << i;
    }
    EXPECT_EQ(memcmp(T_NAV_pGetRoute(0), &r, sizeof r), 0);
    EXPECT_TRUE(exists("routes", 0));
    // The overlong route is dropped on its own. The rest of the zone is still taken, and the call
    // above reports success.
    EXPECT_EQ(T_NAV_pGetRoute(1)->nCount, 0u) << "a route of 60 points is not taken";
    EXPECT_STREQ(T_NAV_pGetWaypoint(locked)->sName, "LOCKED");
}

TEST_F(NavSharedZone, ADataSpaceReplacesTheZoneWhenItStaysBelowTheLockedOne) {
    newWaypoint(T_NAV_GROUP_DATA_nGetRootGroup(), 999, "LOCKED", true);
    vStatistics();
    // The buffer has to be set up before a data space can be selected from it, and it is given
    // back at the end of the test.
    T_NAV_vInitializeNavDataBuffer();
    NAV_DATA_SPACE* space = T_NAV_nGetSelectNavDataSpace();
    // The fresh space still has its full slot count, which would overwrite the locked waypoint.
    // The same space is accepted further down, once its count is 4.
    EXPECT_FALSE(T_NAV_bReplaceSharedNavDataSpace(space)) << "3000 slots reach the locked one";
    EXPECT_FALSE(T_NAV_bReplaceSharedNavDataSpace(nullptr));
    space->pWaypoint[0] = makeWaypoint(WPT_STATUS_WAYPOINT, 5, 5, "S");
    space->pRoute[0] = makeRoute({0}, "SR");
    space->u16WaypointCount = 4;
    space->u16RouteCount = 1;
    EXPECT_TRUE(T_NAV_bReplaceSharedNavDataSpace(space));
    EXPECT_STREQ(T_NAV_pGetWaypoint(0)->sName, "S");
    EXPECT_TRUE(exists("wpts", 0));
    // The bound follows the count given, 4 slots meaning a last index of 3, although slot 0 alone
    // was filled in here.
    EXPECT_EQ(T_NAV_s16GetMaxShareWaypointIndex(), 3);
    EXPECT_TRUE(exists("routes", 0));
    T_NAV_vFreeNavDataBuffer();
}

}  // namespace

/*
 * Exercises a recorded track that keeps its first point in the header and later points as 16-bit
 * offsets with a depth in a ring of MAX_TRACK_DELTAS slots. A gap is written as two marker slots,
 * (0x7FFF, 0x7FFF) and (0x8000, 0x8000), ahead of its offset, and u16Count is one for the first
 * point plus the slots in use. Points are added at the new end, dropped from the old end when the
 * ring is full, and cut back from the new end. Most tests add points, then check both the header
 * and what the scan helper reads back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_nav.h"

static bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}
static void PrintTo(const POINT& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

// One decoded point. TRACKPOINT_GAP means that the stretch leading to this point was not recorded.
struct Scanned {
    POINT pt;
    U16 depth;
    TRACKPOINT_TYPE type;
};

class TrackStore : public ::testing::Test {
protected:
    // Fills everything with 0x55 and then clears only the header, so a slot never written still
    // reads 0x5555. Tests also call this to start again with an empty track.
    void SetUp() override {
        track = std::make_unique<TRACK>();
        std::memset(track.get(), 0x55, sizeof(TRACK));
        U_NAV_vClearTrack(&track->sHeader);
    }

    TRACK_HEADER& h() { return track->sHeader; }
    // k counts from the oldest offset, wherever in the ring that lies. Direct use of aDelta counts
    // physical slots instead.
    const TRACK_DELTA_DEPTH_TRIPLE& slot(U32 k) {
        return track->aDelta[(h().u16FirstDelta + k) % MAX_TRACK_DELTAS];
    }

    void add(S32 x, S32 y, U16 depth = 0, bool gap = false) {
        U_NAV_vAddTrackPoint(track.get(), {x, y}, depth, gap);
    }

    // Decodes the track point by point, then reads it again in blocks of three sizes and compares,
    // so each test that scans checks both readers.
    std::vector<Scanned> scan() {
        std::vector<Scanned> out;
        U16 it = 0, depth = 0;
        POINT pt{};
        for (;;) {
            TRACKPOINT_TYPE t = U_NAV_eScanTrack(track.get(), &it, &pt, &depth);
            if (t == TRACKPOINT_INVALID) break;
            out.push_back({pt, depth, t});
        }
        // The block scan must give the same points, also when a block ends inside a gap.
        for (U32 block : {1u, 3u, 256u}) {
            std::vector<POINT> pts(block);
            std::vector<TRACKPOINT_TYPE> types(block);
            // Iterator and last point are carried from call to call; each block continues from
            // where the previous one stopped.
            U16 bit = 0;
            POINT last{};
            size_t k = 0;
            for (U32 n; (n = U_NAV_u32ScanTrackPoints(track.get(), &bit, &last, pts.data(), types.data(),
                                                      block)) > 0;) {
                for (U32 j = 0; j < n; j++, k++) {
                    if (k >= out.size()) break;
                    EXPECT_EQ(pts[j], out[k].pt) << "block " << block << " point " << k;
                    EXPECT_EQ(types[j], out[k].type) << "block " << block << " point " << k;
                }
                // A short block counts as the end, so a reader that stops too early leaves k below
                // the expected size.
                if (n < block) break;
            }
            EXPECT_EQ(k, out.size()) << "block " << block;
        }
        return out;
    }

    // n points one metre apart going north-east from (0, 0).
    void fill(int n) {
        // Starts at (0, 0) whatever was added before, so on a track that already has points the
        // first step leads back there.
        for (int i = 0; i < n; i++) add(i, i, (U16)i);
    }

    std::unique_ptr<TRACK> track;
};

// The first point lives in the header alone, so n plain points use n - 1 slots.
TEST_F(TrackStore, FirstPointStoresNoOffsetSecondStoresOne) {
    add(1000, -2000, 77);
    EXPECT_EQ(h().u16Count, 1);
    EXPECT_EQ(h().ptFirst, (POINT{1000, -2000}));
    EXPECT_EQ(h().ptLast, (POINT{1000, -2000}));
    EXPECT_EQ(track->aDelta[0].x, 0x5555);  // untouched

    add(1010, -1990, 42);
    EXPECT_EQ(h().u16Count, 2);
    EXPECT_EQ(track->aDelta[0].x, 10);
    EXPECT_EQ(track->aDelta[0].y, 10);
    EXPECT_EQ(track->aDelta[0].u16Depth, 42);
    EXPECT_EQ(h().ptLowerLeft, (POINT{1000, -2000}));
    EXPECT_EQ(h().ptUpperRight, (POINT{1010, -1990}));

    auto pts = scan();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].depth, 0);  // the first point's depth is not kept
    EXPECT_EQ(pts[1].pt, (POINT{1010, -1990}));
    EXPECT_EQ(pts[1].depth, 42);
}

TEST_F(TrackStore, FirstPointIsKeptAsGiven) {
    // Only later points are brought onto the plane.
    add(NV_MAX_X + 5, NV_MAX_Y_INVERSE + 5);
    EXPECT_EQ(h().ptFirst, (POINT{NV_MAX_X + 5, NV_MAX_Y_INVERSE + 5}));
    EXPECT_EQ(h().ptLast, h().ptFirst);
}

// The plane is 40076600 m round. From 20038290 to -20038290 the plain difference is -40076580; one
// full circle added gives 20.
TEST_F(TrackStore, OffsetsTakeTheShortWayRound) {
    const struct {
        S32 x0, x1, dx;
        S32 last;
    } kCases[] = {
        {-5, 7, 12, 7},                           // Greenwich
        {20038290, -20038290, 20, -20038290},     // antimeridian eastwards
        {-20038290, 20038290, -20, 20038290},     // and westwards
        {0, 40000, 20000, 40000},                 // split once
        {20030000, -20006600, 20000, -20006600},  // split across the antimeridian
    };
    for (const auto& c : kCases) {
        SetUp();
        add(c.x0, 100);
        add(c.x1, 100);
        auto pts = scan();
        ASSERT_GE(pts.size(), 2u);
        // A split jump consists of equal parts, so each stored offset must equal the dx of its
        // row.
        for (size_t i = 1; i < pts.size(); i++) EXPECT_EQ(slot(i - 1).x, c.dx) << c.x0 << "->" << c.x1;
        EXPECT_EQ(h().ptLast.x, c.last);
        EXPECT_EQ(pts.back().pt.x, c.last);
    }
}

// An offset must fit in 16 signed bits. 40000 is halved once into 20000; 100000 gives 50000, still
// too long, then 25000, which makes four offsets and a count of 5.
TEST_F(TrackStore, LongJumpsAreHalvedUntilTheyFit) {
    add(0, 0);
    add(0, 40000);
    ASSERT_EQ(h().u16Count, 3);
    EXPECT_EQ(slot(0).y, 20000);
    EXPECT_EQ(slot(1).y, 20000);

    // 100000 m south-west: quarters (the first half is halved again) of -25000.
    SetUp();
    add(0, 0, 5);
    add(-100000, -100000, 9);
    ASSERT_EQ(h().u16Count, 5);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(slot(k).x, -25000);
        EXPECT_EQ(slot(k).y, -25000);
        // The added points all take the depth of the point that caused the split.
        EXPECT_EQ(slot(k).u16Depth, 9);
    }
    EXPECT_EQ(h().ptLowerLeft, (POINT{-100000, -100000}));
    EXPECT_EQ(h().ptUpperRight, (POINT{0, 0}));
}

// Each half needs its own marker, or the second half would be drawn as a recorded stretch: 1 + 2 *
// (2 + 1) = 7.
TEST_F(TrackStore, SplitGapPointsCarryAMarkerEach) {
    add(0, 0);
    add(40000, 0, 3, true);
    // Marker, 20000, marker, 20000.
    ASSERT_EQ(h().u16Count, 7);
    auto pts = scan();
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].type, TRACKPOINT_GAP);
    EXPECT_EQ(pts[1].pt, (POINT{20000, 0}));
    EXPECT_EQ(pts[2].type, TRACKPOINT_GAP);
    EXPECT_EQ(pts[2].pt, (POINT{40000, 0}));
}

TEST_F(TrackStore, PointsOffThePlaneStillEnd) {
    add(0, 0);
    add(100000000, 2000000000);
    // Eastwards the point wraps, 100000000 - 2 * 40076600 = 19846800; northwards it is held at the
    // edge of the plane.
    EXPECT_EQ(h().ptLast.x, 100000000 - 2 * NV_FULL_CIRCLE_X);
    EXPECT_EQ(h().ptLast.y, NV_MAX_Y_INVERSE);
    auto pts = scan();
    EXPECT_EQ(pts.back().pt, h().ptLast);
}

TEST_F(TrackStore, ScanStepsOverGapMarkers) {
    add(100, 200, 0);
    add(110, 210, 11);
    add(500, 900, 22, true);
    add(505, 905, 33);
    EXPECT_EQ(h().u16Count, 6);
    auto pts = scan();
    ASSERT_EQ(pts.size(), 4u);
    const Scanned kExpect[] = {{{100, 200}, 0, TRACKPOINT_NORMAL},
                               {{110, 210}, 11, TRACKPOINT_NORMAL},
                               {{500, 900}, 22, TRACKPOINT_GAP},
                               {{505, 905}, 33, TRACKPOINT_NORMAL}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(pts[i].pt, kExpect[i].pt) << i;
        EXPECT_EQ(pts[i].depth, kExpect[i].depth) << i;
        EXPECT_EQ(pts[i].type, kExpect[i].type) << i;
    }

    // Past the end the iterator keeps moving and the point stays.
    U16 it = 6, depth = 0;
    POINT pt{1, 2};
    EXPECT_EQ(U_NAV_eScanTrack(track.get(), &it, &pt, &depth), TRACKPOINT_INVALID);
    EXPECT_EQ(it, 7);
    EXPECT_EQ(pt, (POINT{1, 2}));
}

// A marker is taken as one only if an offset follows. Here both halves are read as ordinary steps:
// 10 + 32767 - 32768 = 9 and 0 + 32767 - 32768 = -1.
TEST_F(TrackStore, ScanTakesAMarkerAtTheVeryEndAsOffsets) {
    add(0, 0);
    add(10, 0);
    // A record whose marker lost its offset.
    track->aDelta[1] = {0x7FFF, 0x7FFF, 0};
    track->aDelta[2] = {(S16)0x8000, (S16)0x8000, 0};
    // One first point, one real offset and the two marker slots.
    h().u16Count = 4;
    auto pts = scan();
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[2].type, TRACKPOINT_NORMAL);
    EXPECT_EQ(pts[3].pt, (POINT{9, -1}));
}

// The start is moved while no offset is stored yet, so the first goes to the last slot and the
// second to slot 0.
TEST_F(TrackStore, RingWrapsFromTheLastSlot) {
    add(0, 0);
    h().u16FirstDelta = MAX_TRACK_DELTAS - 1;
    add(1, 2, 1);
    add(3, 5, 2);
    EXPECT_EQ(track->aDelta[MAX_TRACK_DELTAS - 1].y, 2);
    EXPECT_EQ(track->aDelta[0].y, 3);
    EXPECT_EQ(scan().back().pt, (POINT{3, 5}));
}

// A full ring holds MAX_TRACK_DELTAS offsets and the header point. The next point folds the oldest
// offset into ptFirst, (0, 0) to (1, 1), and reuses its slot, so the count stays the same.
TEST_F(TrackStore, FullRingDropsTheOldestPoint) {
    fill(MAX_TRACK_DELTAS + 1);
    ASSERT_EQ(h().u16Count, MAX_TRACK_DELTAS + 1);
    EXPECT_EQ(h().u16FirstDelta, 0);

    add(MAX_TRACK_DELTAS + 1, MAX_TRACK_DELTAS + 1, 7);
    EXPECT_EQ(h().u16Count, MAX_TRACK_DELTAS + 1);
    EXPECT_EQ(h().u16FirstDelta, 1);
    EXPECT_EQ(h().ptFirst, (POINT{1, 1}));
    auto pts = scan();
    ASSERT_EQ(pts.size(), (size_t)MAX_TRACK_DELTAS + 1);
    for (size_t i = 0; i < pts.size(); i++) ASSERT_EQ(pts[i].pt, (POINT{(S32)i + 1, (S32)i + 1}));
}

// Dropping only one slot would leave half a marker at the start. Three go, marker and offset, and
// one is added: MAX_TRACK_DELTAS + 1 - 3 + 1.
TEST_F(TrackStore, FullRingDropsAGapMarkerWithItsPoint) {
    add(0, 0);
    add(50, 50, 0, true);  // marker, offset
    fill(MAX_TRACK_DELTAS - 3);
    ASSERT_EQ(h().u16Count, MAX_TRACK_DELTAS + 1);
    add(5000, 5000);
    EXPECT_EQ(h().u16Count, MAX_TRACK_DELTAS - 1);
    EXPECT_EQ(h().u16FirstDelta, 3);
    EXPECT_EQ(h().ptFirst, (POINT{50, 50}));
    // The point after the gap is now the first of the track and has nothing before it to be
    // separated from.
    EXPECT_EQ(scan().front().type, TRACKPOINT_NORMAL);
}

// A gap point needs three slots at once. From a count of MAX_TRACK_DELTAS - 2 they fit exactly;
// with one point more, the oldest has to go first.
TEST_F(TrackStore, GapAppendMakesRoomForThreeEntries) {
    fill(MAX_TRACK_DELTAS - 2);  // count 21833
    add(30000, 30000, 1, true);
    EXPECT_EQ(h().u16Count, MAX_TRACK_DELTAS + 1);
    EXPECT_EQ(h().ptFirst, (POINT{0, 0}));

    SetUp();
    fill(MAX_TRACK_DELTAS - 1);  // count 21834
    add(30000, 30000, 1, true);
    EXPECT_EQ(h().u16Count, MAX_TRACK_DELTAS + 1);
    EXPECT_EQ(h().ptFirst, (POINT{1, 1}));
    auto pts = scan();
    EXPECT_EQ(pts.back().type, TRACKPOINT_GAP);
    EXPECT_EQ(pts.back().pt, (POINT{30000, 30000}));
}

// Cutting at a stored point keeps that point as the new end. The bounding box cannot simply be
// shrunk, so it must be worked out again from the points left.
TEST_F(TrackStore, CutBackToTheSecondNewestPoint) {
    fill(5);
    add(100, 50);
    EXPECT_EQ(h().ptUpperRight, (POINT{100, 50}));
    EXPECT_TRUE(U_NAV_bRemoveTrackPoint(track.get(), {4, 4}));
    EXPECT_EQ(h().u16Count, 5);
    EXPECT_EQ(h().ptLast, (POINT{4, 4}));
    EXPECT_EQ(h().ptUpperRight, (POINT{4, 4}));  // box made again
    EXPECT_EQ(h().ptLowerLeft, (POINT{0, 0}));
}

// (150, 200) lies halfway between (100, 100) and (200, 300). The track then ends at the start of
// that segment; no new point is made at the given place.
TEST_F(TrackStore, CutBackInsideASegment) {
    add(0, 0);
    add(100, 100);
    add(200, 300);
    add(300, 400);
    EXPECT_TRUE(U_NAV_bRemoveTrackPoint(track.get(), {150, 200}));
    EXPECT_EQ(h().u16Count, 2);
    EXPECT_EQ(h().ptLast, (POINT{100, 100}));
}

TEST_F(TrackStore, CutBackOffTheTrackChangesNothing) {
    fill(4);
    EXPECT_FALSE(U_NAV_bRemoveTrackPoint(track.get(), {-50, 70}));
    EXPECT_EQ(h().u16Count, 4);
    EXPECT_EQ(h().ptLast, (POINT{3, 3}));

    SetUp();
    // An empty track has nothing to cut, and a single point is removed only on an exact match,
    // which empties the track.
    EXPECT_FALSE(U_NAV_bRemoveTrackPoint(track.get(), {0, 0}));
    add(9, 9);
    EXPECT_FALSE(U_NAV_bRemoveTrackPoint(track.get(), {9, 8}));
    EXPECT_EQ(h().u16Count, 1);
    EXPECT_TRUE(U_NAV_bRemoveTrackPoint(track.get(), {9, 9}));
    EXPECT_EQ(h().u16Count, 0);
}

// The two marker slots add up to (-1, -1), so a backward walk that subtracted them would place
// each older point one metre too far along both axes.
TEST_F(TrackStore, CutBackWalksOverGapsWithoutTakingMarkersAsOffsets) {
    add(0, 0);
    add(10, 10);
    add(20, 20);
    add(1000, 1000, 0, true);
    add(1010, 1010);
    add(1020, 1020);
    // Taking the markers as offsets would cut at (11, 11).
    EXPECT_TRUE(U_NAV_bRemoveTrackPoint(track.get(), {15, 15}));
    EXPECT_EQ(h().u16Count, 2);
    EXPECT_EQ(h().ptLast, (POINT{10, 10}));
    auto pts = scan();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].pt, (POINT{10, 10}));
}

// The cut lies on the unrecorded stretch from (10, 10) to (1000, 1000). Its marker has to go with
// its offset, because a marker left at the end would be read as two steps; the count falls from 6
// to 2.
TEST_F(TrackStore, CutOnTheFirstSegmentAfterAGapTakesTheMarker) {
    add(0, 0);
    add(10, 10);
    add(1000, 1000, 0, true);
    add(1010, 1010);
    EXPECT_TRUE(U_NAV_bRemoveTrackPoint(track.get(), {500, 500}));
    EXPECT_EQ(h().u16Count, 2);
    EXPECT_EQ(h().ptLast, (POINT{10, 10}));
    EXPECT_EQ(h().ptUpperRight, (POINT{10, 10}));
    auto pts = scan();
    ASSERT_EQ(pts.size(), 2u);
    for (const auto& p : pts) EXPECT_EQ(p.type, TRACKPOINT_NORMAL);

    // Recording goes on joined to the point before the cut.
    add(20, 20);
    EXPECT_EQ(scan().back().type, TRACKPOINT_NORMAL);
}

TEST_F(TrackStore, CutBackPastTheOldestSegment) {
    add(10, 10);
    add(5, 5);  // the oldest segment runs west: its start fails the x test
    // The given place is the first point itself, and here nothing is kept, not even that point.
    EXPECT_TRUE(U_NAV_bRemoveTrackPoint(track.get(), {10, 10}));
    EXPECT_EQ(h().u16Count, 0);
}

// The index is a slot of the ring. Only the first slot of a marker pair answers true, the second
// does not, and an index past the ring gives false.
TEST_F(TrackStore, GapTest) {
    add(0, 0);
    add(10, 10);
    add(1000, 1000, 0, true);  // marker in slots 1 and 2, offset in 3
    EXPECT_FALSE(U_NAV_bTrackDeltaIsGapPoint(track.get(), 0));
    EXPECT_TRUE(U_NAV_bTrackDeltaIsGapPoint(track.get(), 1));
    EXPECT_FALSE(U_NAV_bTrackDeltaIsGapPoint(track.get(), 2));
    EXPECT_FALSE(U_NAV_bTrackDeltaIsGapPoint(track.get(), MAX_TRACK_DELTAS));

    SetUp();
    add(0, 0);  // no offsets yet
    EXPECT_FALSE(U_NAV_bTrackDeltaIsGapPoint(track.get(), 0));
}

}  // namespace

// 200 points with 12 gaps take 199 + 24 = 223 slots, so starting 40 slots before the end the ring
// wraps.
TEST_F(TrackStore, RunScanMatchesThePointByPointScan) {
    // Gaps, a damaged marker at the very end and the ring wrapping, read in runs of every size.
    h().u16FirstDelta = MAX_TRACK_DELTAS - 40;
    for (int i = 0; i < 200; i++) add(i * 7, -i * 3, 0, i % 17 == 5);
    // The last two slots in use, at count - 3 and count - 2 from the start, become a marker
    // without an offset.
    track->aDelta[(h().u16FirstDelta + h().u16Count - 3) % MAX_TRACK_DELTAS] = {0x7FFF, 0x7FFF, 0};
    track->aDelta[(h().u16FirstDelta + h().u16Count - 2) % MAX_TRACK_DELTAS] = {(S16)0x8000, (S16)0x8000, 0};
    const auto expected = scan();
    // Sizes count points, not slots. 1000 takes the whole track in one call, the small ones stop
    // and resume around the gaps and the wrap.
    for (const U32 size : {1u, 2u, 3u, 32u, 1000u}) {
        U16 it = 0;
        POINT pt{}, run[1000];
        TRACKPOINT_TYPE type[1000];
        std::vector<Scanned> got;
        // Goes on until a run is empty, unlike the block check in scan(), which stops at the first
        // short one.
        while (const U32 n = U_NAV_u32ScanTrackPoints(track.get(), &it, &pt, run, type, size)) {
            ASSERT_LE(n, size);
            // The run scan returns no depth, so 0 is stored and depth is left out of the
            // comparison.
            for (U32 i = 0; i < n; i++) got.push_back({run[i], 0, type[i]});
        }
        ASSERT_EQ(got.size(), expected.size()) << size;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].pt, expected[i].pt) << size << " " << i;
            EXPECT_EQ(got[i].type, expected[i].type) << size << " " << i;
        }
    }
}

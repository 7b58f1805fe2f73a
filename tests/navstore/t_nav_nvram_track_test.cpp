// Current-track log: the bytes it writes, its rotation, its replay (checked against the ring and
// against the independent reader tools/crtrack.py) and what a power cut leaves behind.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "base/u_nav.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_util.h"
#include "nav/t_nav.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_nvram.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"

namespace navtest {
namespace {

using tessix_test::appendLE16;

// The equality compares depth and gap as well as position, so expected lists must carry depth 0
// for a track's first point, as pointsOf() returns it.
struct Point {
    S32 x, y;
    U16 depth;
    bool gap;
    bool operator==(const Point& o) const { return x == o.x && y == o.y && depth == o.depth && gap == o.gap; }
};

// GoogleTest prints failed comparisons through this operator, which it finds because it stands in
// the same namespace as Point.
std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << ", " << p.y << ", " << p.depth << (p.gap ? ", gap)" : ")");
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A missing file and an empty one both give an empty vector, so tests that care about the
// difference ask fileExists() as well.
std::vector<U8> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<U8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file starts with this 10-byte record: x and y as two 16-bit words each, low word first, then
// the depth. For x = -5 the words are 0xFFFB and 0xFFFF; the cast to U32 makes the shift bring in
// zeros instead of sign bits.
std::vector<U8> base(S32 x, S32 y, U16 d) {
    std::vector<U8> v;
    appendLE16(v, (U16)x);
    appendLE16(v, (U16)((U32)x >> 16));
    appendLE16(v, (U16)y);
    appendLE16(v, (U16)((U32)y >> 16));
    appendLE16(v, d);
    return v;
}

// A 6-byte record: the offset from the previous point and the depth. Returning v lets calls nest,
// and the inner call appends first, so rec(rec(v, A), B) writes A and then B.
std::vector<U8>& rec(std::vector<U8>& v, S16 x, S16 y, U16 d) {
    appendLE16(v, (U16)x);
    appendLE16(v, (U16)y);
    appendLE16(v, d);
    return v;
}

// ASSERT_NE needs a function returning void, and its failure leaves only this helper, not the
// calling test. Empty input still creates or truncates the file, which the "empty" replay case
// relies on.
void writeBytes(const std::string& path, const std::vector<U8>& b) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!b.empty()) fwrite(b.data(), b.size(), 1, f);
    fclose(f);
}

// The points of a ring in order; the first point's depth is not kept by the ring.
std::vector<Point> pointsOf(const TRACK* t) {
    std::vector<Point> out;
    // The scan keeps its place in it and hands back each depth through the other variable, so both
    // must live across the calls and it must start at 0.
    U16 it = 0, depth = 0;
    POINT pt = {0, 0};
    TRACKPOINT_TYPE e;
    while ((e = U_NAV_eScanTrack(t, &it, &pt, &depth)) != TRACKPOINT_INVALID)
        out.push_back(Point{pt.x, pt.y, out.empty() ? (U16)0 : depth, e == TRACKPOINT_GAP});
    return out;
}

// What the independent reader finds in the data folder's log.
std::vector<Point> readerPoints(const std::string& data) {
    const std::string cmd = std::string("/usr/bin/python3 ") + tessix_test::kSourceDir +
                            "/tests/navstore/tools/crtrack.py " + data;
    FILE* p = popen(cmd.c_str(), "r");
    std::vector<Point> out;
    char tag;
    long x, y, d, g;
    // Each line holds a tag and four numbers. The tag is read but not checked, and the loop ends
    // at the first line that does not fit, so the exit status below is what tells a crashed reader
    // from a short log.
    while (fscanf(p, " %c %ld %ld %ld %ld", &tag, &x, &y, &d, &g) == 5)
        out.push_back(Point{(S32)x, (S32)y, (U16)d, g != 0});
    EXPECT_EQ(pclose(p), 0);
    return out;
}

class CurrentTrackLog : public NavStore {
protected:
    void SetUp() override {
        NavStore::SetUp();
        T_NAV_NVRAM_vInit();
        L_MUTEX_LockWait(RES_NAV_DATA);
        // s_CurrentTrack outlives a single test, so points left by an earlier one would turn the
        // first recorded point into an offset instead of a base.
        U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    std::string log(const char* name) const { return data() + "/cr_track/" + name; }
    // Records a point as the navigation task does: into the ring, then into the log.
    static void record(S32 x, S32 y, U16 depth, bool gap = false) {
        L_MUTEX_LockWait(RES_NAV_DATA);
        const TRACK_HEADER& h = s_CurrentTrack.sHeader;
        // Must be taken before the point is added, since adding changes the header that h refers
        // to. It is the slot of the newest delta so far: first delta 0 and count 3 give 2, and a
        // sum that reaches MAX_TRACK_DELTAS wraps to 0. An empty ring gives the first delta
        // itself.
        const U32 first =
            h.u16Count ? ((U32)h.u16FirstDelta + h.u16Count - 1) % MAX_TRACK_DELTAS : h.u16FirstDelta;
        U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{x, y}, depth, gap);
        T_NAV_vAddCurrentTrackPointsToNVRAM((U16)first);
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    static std::vector<Point> replay() {
        static TRACK t;
        T_NAV_NVRAM_vScanCurrentTrack(&t);
        return pointsOf(&t);
    }
};

TEST_F(CurrentTrackLog, BytesOfAFileStartAGapAndDeltas) {
    record(1000, 2000, 150, false);
    EXPECT_EQ(bytesOf(log("track.2")), base(1000, 2000, 0)) << "the ring keeps no depth for its first point";
    record(1100, 1950, 160);
    // A gap in the middle of a file: both markers with depth 0, then the point's offset.
    record(5100, 2950, 170, true);
    // The offsets follow from the recorded points: 1100 - 1000 = 100 and 1950 - 2000 = -50, then
    // across the gap 5100 - 1100 = 4000 and 2950 - 1950 = 1000.
    std::vector<U8> want = base(1000, 2000, 0);
    rec(want, 100, -50, 160);
    rec(want, 32767, 32767, 0);
    rec(rec(want, -32768, -32768, 0), 4000, 1000, 170);
    EXPECT_EQ(bytesOf(log("track.2")), want);
    EXPECT_FALSE(fileExists(log("track.1")));

    // A point after a gap that starts a new file: base, markers and flag with the base's depth.
    T_NAV_NVRAM_vEraseCurrentTrack();
    record(6000, 3000, 180, true);
    want = base(6000, 3000, 180);
    rec(want, 32767, 32767, 180);
    rec(want, -32768, -32768, 180);
    rec(want, 1, 1, 180);
    EXPECT_EQ(bytesOf(log("track.2")), want);
    static TRACK t;
    U_NAV_vClearTrack(&t.sHeader);
    // The ring gets a point first because a break needs something before it. The file then adds
    // one point: its closing (1, 1) record only flags the gap and does not move the position to
    // 6001, 3001.
    U_NAV_vAddTrackPoint(&t, POINT{0, 0}, 0, FALSE);
    EXPECT_EQ(T_NAV_NVRAM_vScanCurrentTrackFile(&t, log("track.2").c_str()), want.size());
    const std::vector<Point> got = pointsOf(&t);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (Point{6000, 3000, 180, true})) << "one point, after a break";
}

TEST_F(CurrentTrackLog, ReplayRulesOnHandMadeFiles) {
    // consumed is the number of bytes the scan accepts as whole records, and kept says whether the
    // file still exists after the scan.
    struct Case {
        const char* what;
        std::vector<U8> bytes;
        U32 consumed;
        std::vector<Point> points;
        bool kept;
    };
    // 20038000 + 200 = 20038200 is still on the plane; another 200 gives 20038400, past the edge
    // at 20038300, and taking off the full width of 40076600 leaves -20038200.
    std::vector<U8> wrap = base(20038000, 100, 5);
    rec(rec(wrap, 200, 1, 6), 200, 1, 7);
    std::vector<U8> cut = base(10, 20, 3);
    // 10 + 6 bytes are whole and the 17th is a stray, so the scan should stop at 16.
    rec(cut, 5, 5, 4).push_back(0x12);
    std::vector<U8> cutGap = base(10, 20, 3);
    // Both markers are complete here, but the offset that should follow them is absent. The scan
    // must drop the markers too, going back from 28 bytes to 16.
    rec(rec(rec(cutGap, 5, 5, 4), 32767, 32767, 0), -32768, -32768, 0);
    // Read as 16-bit words this base is 0x7FFF twice and 0x8000 twice, the values of the two gap
    // markers.
    std::vector<U8> gapBase = base(0x7FFF7FFF, (S32)0x80008000, 0);
    rec(gapBase, 0, 0, 0);
    std::vector<U8> lone = base(10, 20, 3);
    // Without its -32768 partner the first marker counts as a plain offset: 10 + 32767 = 32777 and
    // 20 + 32767 = 32787. Its depth 9 comes back as 0, while the next record adds 7 and keeps its
    // depth 8.
    rec(rec(lone, 32767, 32767, 9), 7, 7, 8);
    const Case cases[] = {
        {"empty", {}, 0, {}, true},
        {"base only", base(-5, 7, 12), 10, {{-5, 7, 0, false}}, true},
        {"off the plane", base(0, 20000000, 1), 0, {}, false},
        {"gap marker as base", gapBase, 0, {}, false},
        {"shorter than a base", {1, 2, 3}, 0, {}, false},
        {"x wraps",
         wrap,
         22,
         {{20038000, 100, 0, false}, {20038200, 101, 6, false}, {-20038200, 102, 7, false}},
         true},
        {"cut record", cut, 16, {{10, 20, 0, false}, {15, 25, 4, false}}, true},
        {"cut gap", cutGap, 16, {{10, 20, 0, false}, {15, 25, 4, false}}, true},
        {"marker without its pair",
         lone,
         22,
         {{10, 20, 0, false}, {32777, 32787, 0, false}, {32784, 32794, 8, false}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(log("track.2"), c.bytes);
        static TRACK t;
        // The static track keeps the previous case's points, so it has to be emptied before each
        // scan.
        U_NAV_vClearTrack(&t.sHeader);
        EXPECT_EQ(T_NAV_NVRAM_vScanCurrentTrackFile(&t, log("track.2").c_str()), c.consumed);
        EXPECT_EQ(pointsOf(&t), c.points);
        EXPECT_EQ(fileExists(log("track.2")), c.kept);
        if (c.kept && !c.bytes.empty()) {
            EXPECT_EQ(bytesOf(log("track.2")).size(), c.consumed) << "cut back to its whole records";
            std::vector<Point> seen = readerPoints(data());
            // The reader reports the depth stored in the base, for example 12 in "base only",
            // while the ring has none for its first point.
            if (!seen.empty()) seen[0].depth = 0;
            EXPECT_EQ(seen, c.points) << "the independent reader";
        }
    }
}

TEST_F(CurrentTrackLog, RejectedLogStartsANewFileAtTheNextPoint) {
    // y = 20000000 lies off the plane, so the replay below yields no points and deletes the file.
    writeBytes(log("track.2"), base(0, 20000000, 1));
    EXPECT_TRUE(replay().empty());
    EXPECT_FALSE(fileExists(log("track.2")));
    record(300, 400, 0);
    EXPECT_EQ(bytesOf(log("track.2")), base(300, 400, 0));
}

TEST_F(CurrentTrackLog, RotationKeepsAtLeastOneRing) {
    record(0, 0, 0);
    // With the point above this makes one base and MAX_TRACK_DELTAS offsets, which fills track.2
    // exactly without rotating it.
    for (U32 i = 0; i < MAX_TRACK_DELTAS; i++) record((S32)(i + 1) * 10, (S32)(i % 7), (U16)i);
    EXPECT_EQ(bytesOf(log("track.2")).size(), 10u + MAX_TRACK_DELTAS * 6u);
    EXPECT_FALSE(fileExists(log("track.1")));
    const std::vector<U8> full = bytesOf(log("track.2"));
    const S32 x = (S32)MAX_TRACK_DELTAS * 10 + 5;
    record(x, 3, 77);
    EXPECT_EQ(bytesOf(log("track.1")), full) << "the full file became the older half";
    EXPECT_EQ(bytesOf(log("track.2")), base(x, 3, 77)) << "a new file starting at the newest point";
    // Now track.2 holds two points, so the replay can only match the ring by reading track.1
    // before it.
    record(x + 5, 5, 78);
    EXPECT_EQ(replay(), pointsOf(&s_CurrentTrack));
}

// A long recording with breaks and jumps too big for one offset, past two rotations: the
// rebuilt ring equals the ring, and the independent reader finds the same points.
TEST_F(CurrentTrackLog, ReplayEqualsTheRing) {
    // A fixed seed makes a failing walk repeatable.
    std::mt19937 rng(7);
    S32 x = 20030000, y = -15000000;
    for (U32 i = 0; i < 50000; i++) {
        const U32 kind = rng() % 100;
        S32 dx = (S32)(rng() % 201) - 100, dy = (S32)(rng() % 201) - 100;
        // An offset holds at most 32767, so 90000 needs at least three of them.
        if (kind == 0) dx = 90000;                   // split into several offsets
        // The sign turns the jump towards y = 0, so repeated jumps cannot carry the walk off the
        // plane.
        if (kind == 1) dy = y < 0 ? 70000 : -70000;  // the same, north or south
        x += dx;
        // 40076600 is twice 20038300, one full turn: 20038350 becomes -20038250. The start lies
        // 8300 short of the edge, so the first eastward jump already crosses it.
        if (x > 20038300) x -= 40076600;
        y += dy;
        record(x, y, (U16)(rng() % 60000), kind == 2 || i == 0);
    }
    const std::vector<Point> ring = pointsOf(&s_CurrentTrack);
    ASSERT_EQ(replay(), ring);
    const std::vector<Point> all = readerPoints(data());
    ASSERT_GE(all.size(), ring.size());
    // The files may reach further back than the ring, so only the newest points are compared. The
    // ring keeps neither depth nor gap for its first point, hence the two resets.
    std::vector<Point> tail(all.end() - (long)ring.size(), all.end());
    tail[0].depth = 0;
    tail[0].gap = false;
    EXPECT_EQ(tail, ring);
}

TEST_F(CurrentTrackLog, OnlyTheNormalRunTouchesTheLog) {
    record(100, 100, 0);
    record(200, 100, 0);
    const std::vector<U8> before = bytesOf(log("track.2"));
    // In each of these states the scan must leave the track empty and the erase must leave the
    // file alone.
    for (U32 state : {STATE_SIMULATION, STATE_PLAYBACK, STATE_POINT_OF_SALE}) {
        H_DATABASE_bUpdateValueU32(FCC("CCST"), state, P_NORMAL);
        static TRACK t;
        U_NAV_vClearTrack(&t.sHeader);
        T_NAV_NVRAM_vScanCurrentTrack(&t);
        EXPECT_EQ(t.sHeader.u16Count, 0u) << state;
        T_NAV_NVRAM_vEraseCurrentTrack();
        EXPECT_EQ(bytesOf(log("track.2")), before) << state;
    }
    // The same erase works once the state is normal again, which shows that the state alone held
    // it back.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    T_NAV_NVRAM_vEraseCurrentTrack();
    EXPECT_FALSE(fileExists(log("track.2")));
}

// The child records point i at (10 i, 3 i) for ever, telling the parent each point it logged;
// with a preset start it begins just before a rotation.
TEST(CurrentTrackLogChild, DISABLED_Record) {
    // The DISABLED_ prefix keeps this endless test out of ordinary runs; the parent starts it by
    // name and passes both folders through the environment.
    vSetUpUnit(getenv("CHILD_ROOT"), getenv("CHILD_DATA"));
    T_NAV_NVRAM_vScanCurrentTrack(&s_CurrentTrack);
    const TRACK_HEADER& h0 = s_CurrentTrack.sHeader;
    // Recording resumes after the last replayed point: x = 70 is point 7, so the next is 8. This
    // lets successive children extend one log.
    U32 i = h0.u16Count ? (U32)(h0.ptLast.x / 10) + 1 : 0;
    for (;; i++) {
        L_MUTEX_LockWait(RES_NAV_DATA);
        const TRACK_HEADER& h = s_CurrentTrack.sHeader;
        const U32 first =
            h.u16Count ? ((U32)h.u16FirstDelta + h.u16Count - 1) % MAX_TRACK_DELTAS : h.u16FirstDelta;
        U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{(S32)i * 10, (S32)i * 3}, (U16)i, FALSE);
        T_NAV_vAddCurrentTrackPointsToNVRAM((U16)first);
        L_MUTEX_Unlock(RES_NAV_DATA);
        // Reported only after the log call returns, so the number is a lower bound: a kill just
        // before this line leaves one more point in the log than the parent knows of.
        reportToParent(&i, sizeof i);
    }
}

class CurrentTrackLogKill : public CurrentTrackLog, public ::testing::WithParamInterface<U32> {};

TEST_P(CurrentTrackLogKill, ReplayIsAPrefixOfWhatWasRecorded) {
    const U32 preset = GetParam();
    if (preset) {
        // A full track.2 of points 0 .. preset - 1: the next point rotates.
        std::vector<U8> b = base(0, 0, 0);
        // Steps of (10, 3) with depth i are what the child would have recorded, so the same checks
        // hold for preset and recorded points.
        for (U32 i = 1; i < preset; i++) rec(b, 10, 3, (U16)i);
        writeBytes(log("track.2"), b);
    }
    // The log is not reset between rounds, so each later child first replays what the killed one
    // left.
    for (U32 stopAfter : {1u, 7u, 40u}) {
        SCOPED_TRACE(stopAfter);
        int fd = -1;
        const pid_t pid = spawnChild("CurrentTrackLogChild.DISABLED_Record",
                                     {{"CHILD_ROOT", m_root->path()}, {"CHILD_DATA", data()}}, &fd);
        ASSERT_GT(pid, 0);
        U32 seen = 0, last = 0;
        while (seen < stopAfter && read(fd, &last, sizeof last) == (ssize_t)sizeof last) seen++;
        // SIGKILL cannot be caught, so the child gets no chance to finish a write or clean up.
        kill(pid, SIGKILL);
        close(fd);
        waitChild(pid);
        static TRACK t;
        // The scan ignores the log outside the normal run, so the parent's own database must hold
        // that state.
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        T_NAV_NVRAM_vScanCurrentTrack(&t);
        const std::vector<Point> got = pointsOf(&t);
        ASSERT_GE(got.size(), 1u);
        // Every point replayed is the recorded one of its number, in order, up to the last
        // one the child reported or later.
        const U32 firstIndex = (U32)(got.front().x / 10);
        for (size_t k = 0; k < got.size(); k++) {
            const U32 i = firstIndex + (U32)k;
            ASSERT_EQ(got[k].x, (S32)i * 10) << k;
            ASSERT_EQ(got[k].y, (S32)i * 3) << k;
            // The ring keeps no depth for its first point, so the check starts at the second.
            if (k > 0) {
                ASSERT_EQ(got[k].depth, (U16)i) << k;
            }
        }
        // Points logged after the last number the parent read may survive too, hence "at least".
        EXPECT_GE(firstIndex + got.size() - 1, last);
    }
}

// 0 starts from an empty log and tests plain appending; MAX_TRACK_DELTAS + 1 points fill track.2,
// so the child's first point rotates it.
INSTANTIATE_TEST_SUITE_P(AppendAndRotation, CurrentTrackLogKill,
                         ::testing::Values(0u, MAX_TRACK_DELTAS + 1u));

}  // namespace
}  // namespace navtest

// The 16-bit CRC (checked against Python's binascii), the waypoint hash table and the declutter
// tables: pair rules, zoom limits, incremental updates against a full recompute.

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <sstream>

#include "base/u_crc16.h"
#include "graphics/g_icon.h"
#include "nav/t_nav_icons.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"

using namespace navtest;

namespace {

// With init TRUE the register starts afresh; with FALSE it goes on from start, so a long input can
// be fed in pieces. The length is cast to U16, which limits one call to 65535 bytes.
U16 crc(const std::string& bytes, BOOLEAN init = TRUE, U16 start = 0) {
    U16 r = start;
    U_CRC16_vCrc16(&r, reinterpret_cast<const U8*>(bytes.data()), (U16)bytes.size(), init);
    return r;
}

TEST(Crc16, TheRegisterHasTheKnownValues) {
    EXPECT_EQ(crc("abc"), 0x1EE4);
    EXPECT_EQ(crc("123456789"), 0xBEEF);
    // The explicit length 11 is needed: built from the bare literal, the string would end before
    // the zero bytes.
    EXPECT_EQ(crc(std::string("123456789\0\0", 11)), 0x31C3) << "two zero bytes more give XMODEM";
    EXPECT_EQ(crc(""), 0);
    EXPECT_EQ(crc("", FALSE, 0x1234), 0x1234);
    EXPECT_EQ(crc("456789", FALSE, crc("123")), 0xBEEF) << "a register continues";
    // From a zero register a single byte just moves in; no bit has reached the top yet, so the
    // polynomial plays no part.
    EXPECT_EQ(U_CRC16_u16CrcByte('a', 0), 'a');
}

// The register over data and two zero bytes is CRC-16/XMODEM, which binascii.crc_hqx computes.
TEST(Crc16, MatchesPythonsXmodemCrc) {
    std::mt19937 rng(7);
    std::ostringstream script;
    std::vector<U16> ours;
    script << "import binascii\n";
    for (int n = 0; n < 40; n++) {
        // Lengths run from 0 to 63, so empty input can occur too; it gives 0 on both sides.
        std::string data((size_t)(rng() % 64), '\0');
        for (char& c : data) c = (char)rng();
        ours.push_back(crc(data + std::string(2, '\0')));
        script << "print(binascii.crc_hqx(bytes.fromhex('" << hexOf(data.data(), data.size()) << "'), 0))\n";
    }
    tessix_test::TempDir dir;
    const std::string path = dir.file("crc.py");
    FILE* f = fopen(path.c_str(), "w");
    fputs(script.str().c_str(), f);
    // Closing flushes the script to disk, which must happen before Python opens it.
    fclose(f);
    FILE* p = popen(("/usr/bin/python3 " + path).c_str(), "r");
    std::vector<U16> theirs;
    unsigned v;
    while (fscanf(p, "%u", &v) == 1) theirs.push_back((U16)v);
    EXPECT_EQ(pclose(p), 0);
    // Comparing whole vectors also catches a script that stopped early and printed too few values.
    EXPECT_EQ(theirs, ours);
}

class NavDeclutter : public NavStore {
protected:
    void SetUp() override {
        NavStore::SetUp();
        // SNCS sets the zoom of the main table and SNCL that of the left one. Both are set before
        // the first scan, which depends on them.
        zoom("SNCS", 12);
        zoom("SNCL", 12);
        T_NAV_TWR_vInitialScan();
    }
    static void zoom(const char* key, S32 z) {
        H_DATABASE_bUpdateValueS32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), z, P_NORMAL);
    }
    static U16 add(S32 x, S32 y, U32 time = 1000, U8 status = WPT_STATUS_WAYPOINT) {
        WAYPOINT w = makeWaypoint(status, x, y, "D", false, time);
        return T_NAV_nAddWaypoint(&w, TRUE);
    }
    // An entry is DCLTR_FREE, DCLTR_OVERLAP or the distance in metres that a label may take up
    // before it meets a neighbour to the east.
    static S32 main(U16 slot) { return T_NAV_TWR_pGetDeclutterWaypointTable(FALSE)[slot]; }
    static S32 left(U16 slot) { return T_NAV_TWR_pGetDeclutterWaypointTable(TRUE)[slot]; }
};

TEST_F(NavDeclutter, HashesAreTheCrcOfEachWaypointSlot) {
    const U16 a = add(1, 2);
    const U16* hash = T_NAV_TWR_pu16GetWaypointsHash();
    // The hash covers the raw slot, sizeof(WAYPOINT) bytes, so a change to any byte of the record
    // counts, not just to its position or name.
    std::string bytes(reinterpret_cast<const char*>(T_NAV_pGetWaypoint(a)), sizeof(WAYPOINT));
    EXPECT_EQ(hash[a], crc(bytes));
    EXPECT_EQ(T_NAV_TWR_u16HashWaypoint(T_NAV_pGetWaypoint(a)), hash[a]);
    GROUP_BODY body;
    memset(&body, 0xFF, sizeof body);
    body.u8Status = WPT_STATUS_GROUP_BODY;
    T_NAV_vSaveWaypoint(40, reinterpret_cast<WAYPOINT*>(&body), FALSE, FALSE);  // saved as status 1
    // Copied straight into the table because saving would change the status, as it does for slot
    // 40. The store does not notice such a write, so the hashes are recomputed by hand below.
    memcpy(T_NAV_pGetWaypoint(41), &body, sizeof body);
    T_NAV_TWR_vHashWaypoints();
    EXPECT_EQ(hash[41], 0) << "group slots have none";
    EXPECT_NE(hash[40], 0);
    // The count is the highest used index plus one: slot 40 gives 41, and the group body in slot
    // 41 does not make it 42.
    EXPECT_EQ(T_NAV_nGetWaypointsCount(), 41) << "group slots do not raise the highest index";
    memset(T_NAV_pGetWaypoint(40), 0, sizeof(WAYPOINT));
    memset(T_NAV_pGetWaypoint(a), 0, sizeof(WAYPOINT));
    T_NAV_TWR_vHashWaypoints();
    EXPECT_EQ(T_NAV_nGetWaypointsCount(), 1) << "an empty table leaves 1";
}

TEST_F(NavDeclutter, PairsLimitLabelsAndMarkOverlappingIcons) {
    const U16 a = add(0, 0);
    const U16 b = add(500, 0);   // east of a, clear of its icon at zoom 12 (1 px per metre)
    const U16 c = add(0, 5000);  // far north
    const U16 d = add(0, 5010);  // on top of c
    const U16 e = add(0, -30);   // south of a: another label band, icons apart
    // No time: ignored. The store dates what it adds, so the record comes in undated.
    const U16 f = add(100, 0);
    // Were f counted, the limit of a would be 100 instead of 500. The field is changed behind the
    // store's back, so a full scan has to follow.
    T_NAV_pGetWaypoint(f)->u32DateTime = 0;
    T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
    EXPECT_EQ(main(a), 500);
    EXPECT_EQ(main(b), DCLTR_FREE);
    // c and d are 10 m apart, which is 10 pixels at this zoom, so their icons cover each other and
    // both slots are marked, not just one.
    EXPECT_EQ(main(c), DCLTR_OVERLAP);
    EXPECT_EQ(main(d), DCLTR_OVERLAP);
    EXPECT_EQ(main(e), DCLTR_FREE);
    EXPECT_EQ(main(f), DCLTR_FREE);
    for (U16 s : {a, b, c, d, e, f}) EXPECT_EQ(left(s), main(s)) << s;
}

TEST_F(NavDeclutter, TheZoomSetsTheClipDistance) {
    // Zoom 17: 32 m per pixel and a clip distance of 25,600 m.
    zoom("SNCS", 17);
    const U16 a = add(0, 0);
    // One metre inside the clip distance, while d lies exactly on it and no longer limits c. The
    // second pair sits 100000 m north so that the pairs cannot affect each other.
    const U16 b = add(25599, 0);
    const U16 c = add(0, 100000);
    const U16 d = add(25600, 100000);
    // Only the main table is asked for; the left one stays at zoom 12, where 25599 m is far too
    // distant to matter.
    T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_RIGHT);
    EXPECT_EQ(main(a), 25599);
    EXPECT_EQ(main(c), DCLTR_FREE);
    EXPECT_EQ(left(a), DCLTR_FREE) << "the left table follows its own key";
    EXPECT_EQ(main(b), DCLTR_FREE);
    EXPECT_EQ(main(d), DCLTR_FREE);
}

TEST_F(NavDeclutter, ZoomKeysOutsideTheirRangeAreClamped) {
    const U16 a = add(0, 0);
    const U16 b = add(500, 0);
    // Values below 1 act as zoom 1, where 500 m is about a million pixels and the neighbour is out
    // of reach. Values above 32 act as zoom 32, where a pixel spans 2^20 m and both icons fall on
    // one spot.
    struct {
        S32 zoom;
        S32 wantA;
    } const cases[] = {{0, DCLTR_FREE}, {-5, DCLTR_FREE}, {33, DCLTR_OVERLAP}, {1000, DCLTR_OVERLAP}};
    for (const auto& k : cases) {
        zoom("SNCS", k.zoom);
        ::testing::internal::CaptureStdout();
        T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
        // Fetching the text also ends the capture, so it comes before the checks; their failure
        // messages then reach the real output.
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(main(a), k.wantA) << k.zoom;
        EXPECT_NE(log.find("outside 1-32"), std::string::npos) << log;
        EXPECT_EQ(left(a), 500) << "the left pane keeps zoom 12";
    }
    (void)b;
}

TEST_F(NavDeclutter, BulkWorkAndTheDisableFlagHoldRecomputesBack) {
    const U16 a = add(0, 0);
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    const U16 b = add(200, 0);
    EXPECT_EQ(main(a), DCLTR_FREE) << "held back";
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    // No scan is called here: clearing the flag itself brings the table up to date.
    EXPECT_EQ(main(a), 200);
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(1);
    EXPECT_TRUE(T_NAV_bDeleteWaypoint(b, FALSE));
    T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
    // The entry is stale on purpose: b is gone, but neither the delete nor the requested scan may
    // touch the table while the disable is in force.
    EXPECT_EQ(main(a), 200) << "no full scan while disabled";
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(0);
    T_NAV_TWR_vInitialScan();
    EXPECT_EQ(main(a), DCLTR_FREE);
}

// A full recompute gives what the pairwise update gives over every pair (lower slot first), at
// every zoom: scattered waypoints, pairs across the meridian, pairs right at the edges of the
// label band and of the icon box.
class NavDeclutterZoom : public NavDeclutter, public ::testing::WithParamInterface<S32> {};

TEST_P(NavDeclutterZoom, AFullRecomputeIsThePairwiseUpdateOverEveryPair) {
    const S32 z = GetParam();
    zoom("SNCS", z);
    zoom("SNCL", z + 1);
    const ICON* icon = g_NAV_Icons_Large[0];
    // Each zoom step doubles the scale: zoom 8 gives 1/16 m per pixel, 12 gives 1 and 17 gives 32.
    const double metresPerPixel = (double)(1u << 20) / (double)(1u << (32 - z));
    const S32 band = (S32)(1.5 * G_ICON_u32GetHeight(icon) * metresPerPixel);
    const S32 box = (S32)(1.5 * G_ICON_u32GetWidth(icon) * metresPerPixel);
    // Scaling the area with the label band keeps the points about equally crowded at each zoom;
    // the extra 200 keeps it from shrinking too far at the small ones.
    const S32 spread = band * 40 + 200;
    std::mt19937 rng((unsigned)z);
    // Held back during the adds and released after them, so the tables under test come from one
    // full recompute and not from 250 small updates.
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    for (int n = 0; n < 150; n++) {
        // Each seventh point is moved next to the edge of the plane at 20038300, where distances
        // have to wrap round.
        const S32 x = (S32)(rng() % (U32)spread) - spread / 2 + (n % 7 == 0 ? 20038000 : 0);
        const S32 y = (S32)(rng() % (U32)spread);
        add(x, y, rng() % 9 ? 1000 : 0);
        // A neighbour at the edge of the band or of the icon box, one way or the other.
        const S32 edge = (rng() % 2 ? band : box) + (S32)(rng() % 5) - 2;
        if (n % 3 == 0) add(x + (S32)(rng() % 3) - 1, y + (rng() % 2 ? edge : -edge));
        if (n % 3 == 1) add(x + (rng() % 2 ? edge : -edge), y + (S32)(rng() % 3) - 1);
    }
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    for (const auto& [pane, key] : {std::make_pair(FALSE, z), std::make_pair(TRUE, z + 1)}) {
        std::vector<S32> want(MAX_WAYPOINTS, DCLTR_FREE);
        // Starting each row at i + 1 visits a pair once, with the lower slot first. Empty and
        // undated slots start no row.
        for (U16 i = 0; i < T_NAV_nGetWaypointsCount(); i++) {
            const WAYPOINT* w = T_NAV_pGetWaypoint(i);
            if (w->u8Status != 0 && w->u32DateTime != 0)
                T_NAV_TWR_vSetDeclutterFlag(i, i + 1, key, want.data());
        }
        const S32* got = T_NAV_TWR_pGetDeclutterWaypointTable(pane);
        int wrong = 0, overlaps = 0, limited = 0;
        for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
            overlaps += got[i] == DCLTR_OVERLAP;
            limited += got[i] >= 0 && got[i] != DCLTR_FREE;
            // Order matters: wrong goes up only on a mismatch, and after five reports the rest are
            // skipped to keep the output short.
            if (got[i] == want[i] || ++wrong > 5) continue;
            ADD_FAILURE() << "slot " << i << (pane ? " left" : " main") << ": " << got[i] << ", pairwise "
                          << want[i];
        }
        // Two tables full of DCLTR_FREE would agree as well, so the data must have produced both
        // overlaps and real distances.
        EXPECT_GT(overlaps, 0);
        EXPECT_GT(limited, 0);
    }
}

// The left pane runs one step higher, so zooms 9 to 25 are covered there, still inside the valid 1
// to 32.
INSTANTIATE_TEST_SUITE_P(Zoom, NavDeclutterZoom, ::testing::Values(8, 12, 14, 17, 20, 24));

}  // namespace

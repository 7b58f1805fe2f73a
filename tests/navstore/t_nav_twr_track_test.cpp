// The saved-track store: fifty slots with their files, default names, the style, colour and
// visibility keys, renames, deletes and the scan for visible tracks near a point.

#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/u_nav.h"
#include "fixtures/test_util.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"

using namespace navtest;

namespace {

// The helpers reach the database keys directly, so a test can check the packed bits of a whole
// word and not just what the getters say.
class NavTracks : public NavStore {
protected:
    static U32 key(const char* k) {
        // The fetch result is ignored on purpose: a missing key leaves v as it was, so 0xDEADBEEF
        // in a check means the key was never written.
        U32 v = 0xDEADBEEF;
        H_DATABASE_bFetchU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), &v);
        return v;
    }
    static void setKey(const char* k, U32 v) {
        H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v, P_NORMAL);
    }
    // Returns the slot taken, or NAV_NO_INDEX on refusal. A null name asks for the numbered
    // default name, and the fixed time 1234 is what the listing test later reads back.
    static U16 add(const char* name = nullptr, std::vector<POINT> points = {{0, 0}, {100, 100}}) {
        auto t = makeTrack(points);
        return T_NAV_nAddTrack(t.get(), 1234, name, FALSE);
    }
};

TEST_F(NavTracks, FiftyTracksFitAndTheNextIsRefused) {
    // Each add must take the lowest free slot, so the returned index equals i until all fifty are
    // used.
    for (U16 i = 0; i < MAX_TRACKS; i++) ASSERT_EQ(add(), i);
    EXPECT_EQ(add(), NAV_NO_INDEX);
    EXPECT_FALSE(exists("tracks", 50));
    EXPECT_EQ(readFiles(data()).size(), 50u);
    char name[24];
    T_NAV_vCopyTrackInfo(4, name, sizeof name, nullptr, nullptr);
    EXPECT_STREQ(name, "05") << "unnamed tracks are numbered from 1";
}

TEST_F(NavTracks, TracksWithDamagedCountsAreRefused) {
    auto t = makeTrack({{0, 0}, {5, 5}});
    t->sHeader.u16FirstDelta = MAX_TRACK_DELTAS;
    EXPECT_EQ(T_NAV_nAddTrack(t.get(), 1, "X", FALSE), NAV_NO_INDEX);
    // Back to a valid start, so that only the count can cause the second refusal.
    t->sHeader.u16FirstDelta = 0;
    t->sHeader.u16Count = MAX_TRACK_DELTAS + 2;
    EXPECT_EQ(T_NAV_nAddTrack(t.get(), 1, "X", FALSE), NAV_NO_INDEX);
    // Slot 0 is where an accepted track would have gone, so a file there would mean a refused add
    // had still written something.
    EXPECT_FALSE(exists("tracks", 0));
}

TEST_F(NavTracks, Track37UsesItsOwnBitsOfTheSharedKeys) {
    // A style or colour word holds eight tracks of four bits: 37 = 4 * 8 + 5, so word 5 (counted
    // from 1), nibble 5. Visibility takes one bit per track: 37 - 32 = 5, so bit 5 of the second
    // word. The repeated digits would show any change to a neighbour.
    setKey("SNS5", 0x11111111);
    setKey("SNC5", 0x22222222);
    setKey("SNV2", 0);
    T_NAV_bSetTrackStyle(37, 0xA);
    T_NAV_bSetTrackColor(37, 0xB);
    T_NAV_vSetTrackVisibility(37, TRUE);
    EXPECT_EQ(key("SNS5"), 0x11A11111u) << "bits 20-23";
    EXPECT_EQ(key("SNC5"), 0x22B22222u);
    EXPECT_EQ(key("SNV2"), 1u << 5);
    EXPECT_EQ(T_NAV_nGetTrackStyle(37), 0xA);
    EXPECT_EQ(T_NAV_nGetTrackColor(37), 0xB);
    EXPECT_TRUE(T_NAV_bGetTrackVisibility(37));
    EXPECT_FALSE(T_NAV_bGetTrackVisibility(36));
    // Track 5 belongs to the first visibility word, which nothing has written yet. The store
    // starts from all ones and clears bit 5, giving 0xFFFFFFDF.
    T_NAV_vSetTrackVisibility(5, FALSE);
    EXPECT_EQ(key("SNTV"), ~(1u << 5)) << "a missing key counts as all visible";
}

TEST_F(NavTracks, MissingKeysAndSlotsOutsideTheTableReadTheDefaults) {
    EXPECT_EQ(T_NAV_nGetTrackStyle(0), 4);
    // A nibble holds at most 15, so 16 cannot be a stored colour and can only be the default.
    EXPECT_EQ(T_NAV_nGetTrackColor(0), 16);
    EXPECT_TRUE(T_NAV_bGetTrackVisibility(0));
    setKey("SNS1", 0x12345678);
    setKey("SNC1", 0x12345678);
    // If 0x8005 were cut down to slot 5, it would read nibble 5 of 0x12345678, which is 3 and not
    // the default 4. Visibility differs from a missing key here: a slot outside the table counts
    // as hidden.
    for (U16 slot : {(U16)50, (U16)0x8005, NAV_NO_INDEX}) {
        EXPECT_EQ(T_NAV_nGetTrackStyle(slot), 4);
        EXPECT_EQ(T_NAV_nGetTrackColor(slot), 16);
        EXPECT_FALSE(T_NAV_bGetTrackVisibility(slot));
        T_NAV_bSetTrackStyle(slot, 1);
        T_NAV_vSetTrackVisibility(slot, FALSE);
    }
    // The setters must ignore such slots too: the existing word keeps its value and no missing key
    // is created.
    EXPECT_EQ(key("SNS1"), 0x12345678u);
    EXPECT_EQ(key("SNS8"), 0xDEADBEEFu);
    EXPECT_EQ(key("SNTV"), 0xDEADBEEFu);
    // A style set while its key is missing clears the other tracks' nibbles.
    T_NAV_bSetTrackStyle(9, 3);
    // Track 9 is nibble 1 of the second word, so style 3 lands in bits 4-7 as 0x30.
    EXPECT_EQ(key("SNS2"), 0x30u);
}

TEST_F(NavTracks, ANewTrackTakesTheDefaultStyleColourAndVisibility) {
    // Adding copies these defaults into the slot's own bits. With style 2 for slot 0, just the
    // lowest nibble of 0x99999999 changes.
    setKey("SNDS", 2);
    setKey("SNRC", 7);
    setKey("SNDV", 0);
    setKey("SNS1", 0x99999999);
    const U16 a = add();
    EXPECT_EQ(key("SNS1"), 0x99999992u);
    EXPECT_EQ(T_NAV_nGetTrackColor(a), 7);
    EXPECT_FALSE(T_NAV_bGetTrackVisibility(a));
    EXPECT_TRUE(T_NAV_bGetTrackVisibility(a + 1)) << "the other bits start as all ones";
    // A random colour 0-14, whatever rand gives.
    setKey("SNRC", 16);
    // Each pass deletes its track, so the draws repeat on one slot. If 15 were as likely as the
    // rest, forty draws would miss it only about 8% of the time.
    for (int n = 0; n < 40; n++) {
        const U16 t = add();
        EXPECT_LE(T_NAV_nGetTrackColor(t), 14);
        T_NAV_vDeleteTrack(t, FALSE);
    }
}

TEST_F(NavTracks, DeletingAHiddenTrackMakesItsSlotVisible) {
    const U16 a = add();
    T_NAV_vSetTrackVisibility(a, FALSE);
    T_NAV_vDeleteTrack(a, FALSE);
    // The visibility bit belongs to the slot and outlives the track, so the delete has to set it
    // again.
    EXPECT_TRUE(T_NAV_bGetTrackVisibility(a));
    EXPECT_FALSE(exists("tracks", a));
    // A count of 0 is what marks a slot as free, and the next add takes it again.
    EXPECT_EQ(T_NAV_pGetTrackHeader(a)->u16Count, 0);
    EXPECT_EQ(add(), a);
}

TEST_F(NavTracks, ARenameRewritesTheWholeTrack) {
    const U16 a = add("Before", {{0, 0}, {100, 100}, {300, 50}});
    EXPECT_TRUE(T_NAV_vRenameTrack(a, "A name longer than twenty bytes"));
    const auto files = readFiles(data(), true);
    // The name field is 20 bytes with its final zero, so 19 characters survive, the last of them a
    // space.
    EXPECT_EQ(files.at("tracks/0").at("namehex"), hexOf("A name longer than \0", 20));
    // The rename must carry over every point with its extra values, not just the header.
    EXPECT_EQ(files.at("tracks/0#points").at("list"), "0 0 0 0;100 100 10 0;300 50 20 0");
    EXPECT_EQ(memcmp(T_NAV_pGetTrackHeader(a)->sName, "A name longer than \0", 20), 0);
}

// The points live only in the file: a rename that cannot read them writes nothing and says so,
// where an empty track written under the new name would lose them for good.
TEST_F(NavTracks, ARenameThatCannotReadTheTrackChangesNothing) {
    // spoil is a plain function pointer, so the lambdas cannot capture and get the path as an
    // argument. They return void because ASSERT macros need that.
    struct Case {
        const char* name;
        void (*spoil)(const std::string& path);
    };
    const Case cases[] = {
        {"FileGone", [](const std::string& path) { ASSERT_EQ(remove(path.c_str()), 0); }},
        {"FileCutShort", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 4000), 0); }},
        {"NotAFile",
         [](const std::string& path) {
             ASSERT_EQ(remove(path.c_str()), 0);
             ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const U16 a = add("Before", {{0, 0}, {100, 100}});
        const std::string path = file("tracks", a);
        c.spoil(path);
        // What lies at the path: a folder, or the bytes of a file.
        auto content = [&path] {
            // A folder has no bytes to compare, so it is stood for by a single 'd'.
            struct stat st;
            if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::vector<U8>{'d'};
            return tessix_test::readBytes(path);
        };
        const std::vector<U8> before = content();
        // A copy, since the pointer leads into the store's own table, where a wrong rename would
        // change both sides of the comparison.
        const TRACK_HEADER header = *T_NAV_pGetTrackHeader(a);
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(T_NAV_vRenameTrack(a, "After"));
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("cannot be renamed"), std::string::npos) << log;
        EXPECT_EQ(content(), before);
        EXPECT_EQ(memcmp(T_NAV_pGetTrackHeader(a), &header, sizeof header), 0);
        T_NAV_vDeleteTrack(a, TRUE);
        // Clears a folder still lying at the path before the next case. Elsewhere it fails, and
        // the result is ignored.
        rmdir(path.c_str());
    }
    EXPECT_FALSE(T_NAV_vRenameTrack(7, "Free")) << "a free slot";
    EXPECT_FALSE(exists("tracks", 7));
}

TEST_F(NavTracks, TracksAreListedByNameAndCounted) {
    add("Mid");
    add("Alpha");
    add("Zulu");
    T_NAV_vSetTrackVisibility(2, FALSE);
    S32 n = 0;
    U16 order[MAX_TRACKS];
    T_NAV_vGetTracks(&n, order);
    // The hidden track 2 is still listed, while the count below leaves it out.
    EXPECT_EQ(std::vector<U16>(order, order + n), (std::vector<U16>{1, 0, 2}));
    EXPECT_EQ(T_NAV_nGetTracksCount(), 2);
    char name[4];
    U16 count = 0;
    U32 time = 0;
    T_NAV_vCopyTrackInfo(1, name, sizeof name, &count, &time);
    // A buffer of four holds three letters and the terminating zero.
    EXPECT_STREQ(name, "Alp");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(time, 1234u);
}

// Which used slots the scan yields for a centre and clip distance.
std::vector<S32> scan(POINT centre, S32 clip) {
    std::vector<S32> out;
    // The scan keeps its place in slot, so it has to start at -1 and stay untouched between calls.
    // It ends at 50, the table size.
    S32 slot = -1;
    TRACK_HEADER* h = nullptr;
    while (T_NAV_bScanVisibleTracks(&centre, clip, &slot, &h)) {
        EXPECT_EQ(h, T_NAV_pGetTrackHeader((U16)slot));
        // Free slots are filtered out here by their zero count.
        if (h->u16Count) out.push_back(slot);
    }
    EXPECT_EQ(slot, 50);
    return out;
}

TEST_F(NavTracks, TheScanFindsVisibleTracksNearTheCentreAcrossTheMeridian) {
    // The box ends at 1010000, so a centre at 1020000 is exactly 10000 away: a clip of 9999 misses
    // it and 10000 finds it.
    add(nullptr, {{1000000, 1000000}, {1010000, 1010000}});
    // x jumps from 20038200 to -20038100 at the edge of the plane, while y stays within 0 to 300,
    // so the centres near y 1000000 do not reach this track.
    add(nullptr, {{20037000, 0}, {20038200, 100}, {-20038100, 200}, {-20037000, 300}});
    add(nullptr, {{1000000, 1000000}, {1000100, 1000100}});
    T_NAV_vSetTrackVisibility(2, FALSE);
    struct {
        POINT centre;
        S32 clip;
        std::vector<S32> want;
    } const cases[] = {
        {{1005000, 1005000}, 1000, {0}},
        {{1020000, 1020000}, 9999, {}},
        {{1020000, 1020000}, 10000, {0}},
        {{20030000, 0}, 100000, {1}},
        {{-20030000, 0}, 100000, {1}},
        {{0, 0}, 100000, {1}},  // the box of a meridian crossing spans the plane
    };
    for (const auto& k : cases) EXPECT_EQ(scan(k.centre, k.clip), k.want) << k.centre.x << " " << k.clip;
}

}  // namespace

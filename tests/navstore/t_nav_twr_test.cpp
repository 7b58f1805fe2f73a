// The waypoint store: adds and their names, temporary and permanent waypoints, deletes and the
// keys that name a deleted waypoint, searches, the name counter, accessors outside the table,
// wide names and the nearby-AIS search.

#include "navstore/t_nav_twr.h"

#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "nav/t_nav.h"
#include "nav_store_fixture.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "sensors/t_nmea_ais.h"

using namespace navtest;

namespace {

// Adds short access to the database keys, an add by status and position, and a slot's name as
// text. The add goes in as an import, so a given name is stored as it is.
class NavWaypoints : public NavStore {
protected:
    static U32 key(const char (&k)[5]) {
        // A key that cannot be fetched comes back as this value, which no test expects, instead of
        // as 0.
        U32 v = 0xDEADBEEF;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    static void setKey(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    U16 add(U8 status, S32 x, S32 y, const char* name = "W", bool locked = false) {
        WAYPOINT w = makeWaypoint(status, x, y, name, locked);
        return T_NAV_nAddWaypoint(&w, TRUE);
    }
    static std::string nameOf(U16 slot) {
        char text[NAV_WAYPOINT_NAME_SIZE + 2];
        T_NAV_vNameText(text, T_NAV_pGetWaypoint(slot)->sName, NAV_WAYPOINT_NAME_SIZE);
        return text;
    }
};

TEST_F(NavWaypoints, OnlyWaypointStatusesAreAdded) {
    for (U8 status : {0, 4, 16, 17, 63}) {
        EXPECT_EQ(add(status, 1, 1), NAV_NO_INDEX) << (int)status;
    }
    EXPECT_EQ(T_NAV_nGetWaypointsCount(), 1) << "unchanged since the start";
    EXPECT_FALSE(T_NAV_bWaypointsExist());
    EXPECT_FALSE(exists("wpts", 0));
    for (U8 status : {1, 2, 3}) {
        EXPECT_NE(add(status, 1, 1), NAV_NO_INDEX) << (int)status;
    }
    EXPECT_TRUE(T_NAV_bWaypointsExist());
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 2) << "the temporary one does not count";
}

TEST_F(NavWaypoints, AnAddStampsTheTimeAndGivesTheNextDefaultName) {
    setKey("IDTM", 5000);
    // The counter stands at 41, so the next default name takes 42, padded to three digits, and the
    // new value is stored back.
    H_DATABASE_bUpdateValueS32(FCC("SWID"), 41, P_NORMAL);
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 10, 20, "", false, 0);
    const U16 a = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_EQ(T_NAV_pGetWaypoint(a)->u32DateTime, 5000u);
    EXPECT_EQ(nameOf(a), "WP042");
    S32 swid = 0;
    H_DATABASE_bFetchS32(FCC("SWID"), &swid);
    EXPECT_EQ(swid, 42);

    // This key changes the prefix to IC; both prefixes draw on one counter, which goes on to 43.
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
    const U16 b = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_EQ(nameOf(b), "IC043");
    // An import keeps what it brings.
    const U16 c = T_NAV_nAddWaypoint(&w, TRUE);
    EXPECT_EQ(nameOf(c), "");
    EXPECT_EQ(T_NAV_pGetWaypoint(c)->u32DateTime, 5000u);
}

TEST_F(NavWaypoints, LastWaypointKeyIsPublishedOnlyWhileEnabled) {
    // 77 is a value that no slot in this test gets, so finding it again proves that the first add
    // left the key alone.
    setKey("CLWC", 77);
    const U16 a = add(WPT_STATUS_WAYPOINT, 1, 1);
    EXPECT_EQ(key("CLWC"), 77u);
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(1);
    const U16 b = add(WPT_STATUS_WAYPOINT, 2, 2);
    EXPECT_EQ(key("CLWC"), b);
    add(WPT_STATUS_TEMPORARY, 3, 3);
    EXPECT_EQ(key("CLWC"), b) << "temporary waypoints are not published";
    (void)a;
}

TEST_F(NavWaypoints, TemporaryWaypointsStayInRamUntilMadePermanent) {
    const U16 t = add(WPT_STATUS_TEMPORARY, 1, 1);
    EXPECT_FALSE(exists("wpts", t));
    // Becoming permanent does three things at once: the status changes, the file is written and
    // the hash entry is filled.
    T_NAV_vMakeWaypointPermanent(t);
    EXPECT_EQ(T_NAV_pGetWaypoint(t)->u8Status, WPT_STATUS_WAYPOINT);
    EXPECT_TRUE(exists("wpts", t));
    EXPECT_NE(T_NAV_TWR_pu16GetWaypointsHash()[t], 0);

    const U16 u = add(WPT_STATUS_TEMPORARY, 2, 2);
    EXPECT_FALSE(T_NAV_bDeleteTemporaryWaypoint(t)) << "not temporary any more";
    EXPECT_TRUE(T_NAV_bClearTemporaryWaypoint(u));
    static const WAYPOINT kZero = {};
    EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(u), &kZero, sizeof kZero), 0);
}

TEST_F(NavWaypoints, SavingMakesAWaypointPermanentButKeepsManOverboard) {
    struct {
        U8 in, stored;
    } const cases[] = {{WPT_STATUS_TEMPORARY, WPT_STATUS_WAYPOINT},
                       {WPT_STATUS_WAYPOINT, WPT_STATUS_WAYPOINT},
                       {WPT_STATUS_MOB, WPT_STATUS_MOB}};
    // Slots from 100 up lie above all others in use, so each save must raise the count to slot +
    // 1.
    U16 slot = 100;
    for (const auto& c : cases) {
        WAYPOINT w = makeWaypoint(c.in, 1, 2, "S", true);
        w.bHide = 1;
        T_NAV_vSaveWaypoint(slot, &w, FALSE, FALSE);
        const WAYPOINT* got = T_NAV_pGetWaypoint(slot);
        EXPECT_EQ(got->u8Status, c.stored) << (int)c.in;
        EXPECT_TRUE(got->bHide && got->bWpNotShared);
        EXPECT_TRUE(exists("wpts", slot));
        EXPECT_EQ(T_NAV_nGetWaypointsCount(), slot + 1);
        slot++;
    }
}

TEST_F(NavWaypoints, DeletingRemovesTheKeysThatNameTheWaypoint) {
    const U16 a = add(WPT_STATUS_WAYPOINT, 1, 1);
    const U16 b = add(WPT_STATUS_WAYPOINT, 2, 2);
    // All three keys name b. Deleting it resets ITWP and ICWP to NAV_NO_INDEX, while IGWP is reset
    // only when ITWP does not name the same waypoint.
    setKey("ITWP", b);
    setKey("IGWP", b);
    setKey("ICWP", b);
    EXPECT_TRUE(T_NAV_bDeleteWaypoint(b, FALSE));
    EXPECT_EQ(key("ITWP"), NAV_NO_INDEX);
    EXPECT_EQ(key("IGWP"), b) << "only the target goes when it is both";
    EXPECT_EQ(key("ICWP"), NAV_NO_INDEX);
    EXPECT_FALSE(exists("wpts", b));
    EXPECT_EQ(T_NAV_TWR_pu16GetWaypointsHash()[b], 0);
    EXPECT_EQ(T_NAV_nGetWaypointsCount(), a + 1) << "the last used slot went";
    // ITWP no longer names a waypoint, so this time IGWP is the one that is reset.
    setKey("IGWP", a);
    EXPECT_TRUE(T_NAV_bDeleteWaypoint(a, FALSE));
    EXPECT_EQ(key("IGWP"), NAV_NO_INDEX);
    EXPECT_FALSE(T_NAV_bDeleteWaypoint(a, FALSE)) << "free";
    const U16 t = add(WPT_STATUS_TEMPORARY, 3, 3);
    // The answer tells whether a permanent waypoint went. FALSE therefore still leaves the
    // temporary one's slot empty.
    EXPECT_FALSE(T_NAV_bDeleteWaypoint(t, FALSE)) << "not permanent, but freed";
    EXPECT_EQ(T_NAV_pGetWaypoint(t)->u8Status, 0);
}

TEST_F(NavWaypoints, TheNearestWaypointIsFoundInItsBoxAcrossTheMeridian) {
    const U16 a = add(WPT_STATUS_WAYPOINT, 1000, 1000);
    const U16 b = add(WPT_STATUS_WAYPOINT, 1100, 1000);
    const U16 c = add(WPT_STATUS_WAYPOINT, 1000, 1100);
    const U16 east = add(WPT_STATUS_WAYPOINT, 20030000, 0);
    struct {
        POINT at;
        S32 width, length;
        U16 want;
    } const cases[] = {
        {{1050, 1050}, 100, 10, a},  // a, b and c at 100: the lowest slot
        {{1090, 1000}, 10, 20, b},        {{1000, 1200}, 50, 100, c}, {{5000, 5000}, 100, 100, NAV_NO_INDEX},
        {{-20030000, 0}, 30000, 0, east},  // 76,600 m round the other way, not 40,060,000
        {{-20030000, 0}, 0, 30000, east},
    };
    for (const auto& k : cases)
        EXPECT_EQ(T_NAV_nFindNearbyWaypoint(k.at, k.width, k.length), k.want) << k.at.x << "," << k.at.y;
    EXPECT_EQ(T_NAV_nFindWaypointAtPosition({1100, 1000}, FALSE), b);
    EXPECT_EQ(T_NAV_nFindWaypointAtPosition({1100, 1001}, FALSE), NAV_NO_INDEX);
}

// Each name alone in slot 5; the counter it carries ("SWID" 0 before), or none.
TEST_F(NavWaypoints, DefaultNamesCarryTheirCounter) {
    // In these rows WP00012 and IC0042 yield their numbers, 12 and 42, while AB5, 12 and WP10000
    // qualify but count as 1. A letter after the digits disqualifies the name, and the counter
    // stays 0.
    struct {
        const char* name;
        bool qualifies;
        S32 counter;
    } const cases[] = {
        {"WP00012", true, 12}, {"WP12A", false, 0},  {"AB5", true, 1},           {"12", true, 1},
        {"IC0042", true, 42},  {"WP10000", true, 1}, {"WP123456789X", false, 0},
    };
    for (const auto& k : cases) {
        WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, k.name);
        T_NAV_vSaveWaypoint(5, &w, FALSE, FALSE);
        char out[NAV_WAYPOINT_NAME_SIZE + 1] = {};
        EXPECT_EQ(T_NAV_bConvertW2NforWaypointName(out, 5), k.qualifies) << k.name;
        // The stored counter goes to 0 first, so that the result comes from this row's name and
        // not from the row before.
        H_DATABASE_bUpdateValueS32(FCC("SWID"), 0, P_NORMAL);
        EXPECT_EQ(T_NAV_s32GetMaxWayPointCounter(), k.counter) << k.name;
        T_NAV_vUpdateWaypointCounter(5);
        S32 swid = -1;
        H_DATABASE_bFetchS32(FCC("SWID"), &swid);
        EXPECT_EQ(swid, k.counter) << k.name;
    }
}

TEST_F(NavWaypoints, TheCounterIsHeldToTheModelsLimit) {
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "WP5");
    T_NAV_vSaveWaypoint(5, &w, FALSE, FALSE);
    struct {
        U32 model;
        S32 stored, want;
    } const cases[] = {{596, 120000, 9999}, {520, 120000, 99999}, {596, 3, 5}, {596, 9000, 9000}};
    // The stored value is raised to the name's 5 if it is lower, then held to the limit: 3 gives
    // 5, 9000 stays, and 120000 drops to 9999 on model 596 but to 99999 on 520.
    for (const auto& k : cases) {
        setKey("SMDL", k.model);
        H_DATABASE_bUpdateValueS32(FCC("SWID"), k.stored, P_NORMAL);
        T_NAV_vUpdateWaypointCounter(5);
        S32 swid = 0;
        H_DATABASE_bFetchS32(FCC("SWID"), &swid);
        EXPECT_EQ(swid, k.want) << k.model << " " << k.stored;
    }
    // The last row left 9000 in the key; the cancel takes back one step.
    T_NAV_vCancelWaypointCounterIncrease();
    S32 swid = 0;
    H_DATABASE_bFetchS32(FCC("SWID"), &swid);
    EXPECT_EQ(swid, 8999);
}

TEST_F(NavWaypoints, SlotsOutsideTheTableNameNothing) {
    add(WPT_STATUS_WAYPOINT, 1, 1);
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "X");
    const WAYPOINT before = w;
    // 3000 is the first index past the waypoint table. The checks below fill their outputs
    // beforehand, so an accessor that wrote to them would show.
    for (U16 slot : {(U16)3000, (U16)0x1000, (U16)0xFFFE, NAV_NO_INDEX}) {
        EXPECT_EQ(T_NAV_pGetWaypoint(slot), nullptr);
        T_NAV_vCopyWaypoint(slot, &w);
        EXPECT_EQ(memcmp(&w, &before, sizeof w), 0);
        POINT pt = {7, 7};
        T_NAV_vCopyWaypointPoint(slot, &pt);
        EXPECT_EQ(pt.x, 7);
        char name[4] = "abc";
        T_NAV_vCopyWaypointName(slot, name, sizeof name);
        EXPECT_STREQ(name, "abc");
        EXPECT_EQ(T_NAV_u8GetWaypointIcon(slot), 0);
        EXPECT_FALSE(T_NAV_bDeleteWaypoint(slot, TRUE));
        T_NAV_vSaveWaypoint(slot, &w, TRUE, FALSE);
        EXPECT_EQ(T_NAV_u16MoveWaypoint(slot), NAV_NO_INDEX);
        EXPECT_EQ(T_NAV_pGetRoute(slot), nullptr);
        EXPECT_EQ(T_NAV_pGetOldRoute(slot), nullptr);
        EXPECT_EQ(T_NAV_pGetTrackHeader(slot), nullptr);
    }
    // 50 is valid for waypoints but is the first index past the routes, so it needs its own round.
    for (U16 slot : {(U16)50, (U16)0x1000}) {
        EXPECT_EQ(T_NAV_pGetOldRoute(slot), nullptr);
        EXPECT_FALSE(T_NAV_bDeleteRoute(slot, TRUE));
        EXPECT_FALSE(T_NAV_bSaveRoute(slot, T_NAV_pGetRoute(0), TRUE));
    }
    // None of the calls may raise the count; a save that took a bad slot would move it past 1.
    EXPECT_EQ(T_NAV_nGetWaypointsCount(), 1);
}

TEST_F(NavWaypoints, CopiedNamesEndWithinTheirLimit) {
    const U16 slot = add(WPT_STATUS_WAYPOINT, 1, 1, "TWELVECHARSX");
    add(WPT_STATUS_WAYPOINT, 2, 2, "NEXTSLOT");
    char name[20];
    memset(name, 'z', sizeof name);
    T_NAV_vCopyWaypointName(slot, name, sizeof name);
    EXPECT_STREQ(name, "TWELVECHARSX") << "the full field, not the next slot's bytes";
    T_NAV_vCopyWaypointName(slot, name, 6);
    EXPECT_STREQ(name, "TWELV");
}

class NavWideNames : public NavWaypoints {
protected:
    // Key first, then the update: the call has no argument, so it must find the new language in
    // the database.
    void language(U32 lang) {
        setKey("SLNG", lang);
        U_WSTRING_vUpdateCurrentLanguage();
    }
    void TearDown() override {
        // The language goes back to 0 before the fixture is torn down, or later tests in this
        // process could still make wide names.
        language(0);
        NavWaypoints::TearDown();
    }
};

TEST_F(NavWideNames, NamesMadeInKoreanAndChineseCarryTheMarker) {
    language(23);
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "");
    memcpy(w.sName, "\0A\0B\0C\0D\0E\0F", 12);  // six wide characters, the field full
    const U16 a = T_NAV_nAddWaypoint(&w, FALSE);
    // The marker takes one of the six places, so F falls off the end.
    EXPECT_EQ(hexOf(T_NAV_pGetWaypoint(a)->sName, 12), hexOf("\xFD\xFF\0A\0B\0C\0D\0E", 12));
    memcpy(w.sName, "\xFD\xFF\0X\0\0\0\0\0\0\0\0", 12);
    const U16 b = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_EQ(hexOf(T_NAV_pGetWaypoint(b)->sName, 12), hexOf(w.sName, 12)) << "already marked";
    // With an empty name the counter goes from 6 to 7 and the default name is wide: marker, 0, 0,
    // 7, without a letter prefix.
    H_DATABASE_bUpdateValueS32(FCC("SWID"), 6, P_NORMAL);
    memset(w.sName, 0, sizeof w.sName);
    const U16 c = T_NAV_nAddWaypoint(&w, FALSE);
    // The literal is split because a backslash zero followed by a digit would be read as one
    // longer octal escape.
    EXPECT_EQ(hexOf(T_NAV_pGetWaypoint(c)->sName, 12), hexOf("\xFD\xFF\0"
                                                             "0\0"
                                                             "0\0"
                                                             "7\0\0\0\0",
                                                             12));
}

TEST_F(NavWideNames, NarrowNamesAreWidenedWithinTheirField) {
    const U16 a = add(WPT_STATUS_WAYPOINT, 1, 1, "TWELVECHARSX");
    const U16 b = add(WPT_STATUS_WAYPOINT, 2, 2, "NEXT");
    const WAYPOINT next = *T_NAV_pGetWaypoint(b);
    // The language changes after the adds, so the stored names are still narrow when they are next
    // read.
    language(22);
    const WAYPOINT* w = T_NAV_pGetWaypoint(a);
    // Widening doubles each character, so only the first six of twelve fit the 12-byte field.
    EXPECT_EQ(hexOf(w->sName, 12), hexOf("\0T\0W\0E\0L\0V\0E", 12));
    // The neighbour is read through the pointer and not by its own slot, as the getter would widen
    // its name too. This needs b to be a + 1.
    EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(a) + 1, &next, sizeof next), 0) << "the next slot untouched";
    char name[26];
    T_NAV_vCopyWaypointName(b, name, sizeof name);
    EXPECT_EQ(hexOf(name, 10), hexOf("\0N\0E\0X\0T\0\0", 10));
}

// AIS targets at growing distances north of the position, all valid but the first.
void placeTargets() {
    L_MUTEX_LockWait(RES_AIS_DATA);
    s_aAisDB.NumOfTargets = 4;
    const double lats[] = {0.01, 0.05, 0.02, 0.02};
    for (U32 i = 0; i < 4; i++) {
        aisTargetINFO& t = s_aAisDB.TargetStruct[i].aisInfo;
        memset(&t, 0, sizeof t);
        // The first target is the nearest at 0.01 but not valid, so the search has to pass over
        // it.
        t.validTarget = i != 0;
        t.validityFlag[7] = TRUE;
        t.Latitude = lats[i];
        t.Longitude = 0;
    }
    L_MUTEX_Unlock(RES_AIS_DATA);
}

TEST_F(NavWaypoints, TheNearestAisTargetIsFoundWithinItsDistance) {
    placeTargets();
    POINT at = {0, 0};
    // A junk pointer, never followed, shows that the search sets found to null even when AIS is
    // off.
    ais_DeviceInfo* found = reinterpret_cast<ais_DeviceInfo*>(1);
    EXPECT_FALSE(T_NAV_bFindNearbyAisTarget(&at, 0, &found)) << "AIS off";
    EXPECT_EQ(found, nullptr);
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    // A distance of 0 means no limit.
    ASSERT_TRUE(T_NAV_bFindNearbyAisTarget(&at, 0, &found));
    EXPECT_EQ(found, &s_aAisDB.TargetStruct[3]) << "of two at the same distance the later";
    // 0.02 degrees times 60 is 1.2 miles, inside 1.3 and outside 1.0.
    EXPECT_TRUE(T_NAV_bFindNearbyAisTarget(&at, 1.3, &found));
    EXPECT_FALSE(T_NAV_bFindNearbyAisTarget(&at, 1.0, &found)) << "1.2 miles away";
    POINT pole = {0, 40000000};
    EXPECT_FALSE(T_NAV_bFindNearbyAisTarget(&pole, 0, &found)) << "no position";
}

// The search reads the pool under its mutex while the NMEA task changes it.
TEST_F(NavWaypoints, TheAisSearchReadsThePoolUnderItsMutex) {
    placeTargets();
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (U32 n = 0; !stop; n++) {
            L_MUTEX_LockWait(RES_AIS_DATA);
            s_aAisDB.TargetStruct[2].aisInfo.Latitude = n % 2 ? 0.02 : 0.03;
            // The count swings between 3 and 4, so targets 1 and 2 stay within it and every search
            // has something to find.
            s_aAisDB.NumOfTargets = 3 + n % 2;
            L_MUTEX_Unlock(RES_AIS_DATA);
        }
    });
    POINT at = {0, 0};
    ais_DeviceInfo* found = nullptr;
    // EXPECT and not ASSERT: leaving the test early would destroy the thread while it is joinable,
    // which ends the process.
    for (int i = 0; i < 200; i++) EXPECT_TRUE(T_NAV_bFindNearbyAisTarget(&at, 0, &found));
    // Must come before the join, or the writer would loop for ever.
    stop = true;
    writer.join();
}

}  // namespace

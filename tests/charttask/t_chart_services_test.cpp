// The chart task's small services: the GPS check and its notes, the chart rotation, the speed
// ranges of auto zoom, the auto-range level, the declutter hot action, and the chart availability
// queries.

#include "charttask/t_chart_services.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "charttask/t_chart_queries.h"
#include "fixtures/chart_cards.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "nav/t_nav_alarm.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sensors/t_alarm.h"
#include "sensors/t_nmea.h"

// Drives the chart task's small services from outside: a test writes the four-letter database keys
// a service reads, calls it, then looks at the result, the mail it sent or the semaphore it
// signalled. The services remember check counts, headings, speed ranges and timers between calls,
// so the fixture resets them before a test and the order of calls inside a test matters. Time-outs
// and the declutter timer are reached by moving the test clock. The auto-range level is checked
// both by fixed cases and against the same formula computed in Python.
TESSIX_PROCESS_PER_TEST(ChartServices);

namespace {

using tessix_test::TestClock;

// The notes mailed to the alarm task since the last call: the text of a note, "clear" for a clear.
std::vector<std::string> notes() {
    // Receiving until the mailbox is empty also discards what earlier steps left, so a later call
    // sees just the new notes. The text is copied before its message is freed, and a null text is
    // kept as an empty string so that the note still counts.
    std::vector<std::string> out;
    while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
        auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
        if (g->Cmd == CMD_ID_SET_ALARM) {
            const char* s = reinterpret_cast<ALARM_SET_MESSAGE*>(h)->pMessageString;
            out.push_back(s ? s : "");
        } else {
            out.push_back("clear");
        }
        H_MEMORY_vDumpMail(h);
    }
    return out;
}

// The put helpers with valid = FALSE leave an entry that exists but has timed out. That is a
// different input from an entry never written: the GPS check returns TRUE for a timed-out fix
// indicator and FALSE for an absent one.
class ChartServices : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        // Ties the entry TALR to M_ALARM, the same mailbox that notes() drains.
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        T_CHART_vResetServices();
    }
    void TearDown() override {
        // Takes out and frees mail that a failed test may have left behind.
        notes();
        unsetenv("TESSIX_ROOT");
    }
    static void putU32(const char (&k)[5], U32 v, BOOLEAN valid = TRUE) {
        H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, valid ? DB_NO_TIMEOUT : 1);
        // The clock moves for the whole unit, so an invalid write also adds two seconds to any
        // running timer. Entries written with DB_NO_TIMEOUT stay valid through it.
        if (!valid) expire();
    }
    // Past the one-second time-out of the values written invalid.
    static void expire() { TestClock::advance(2000); }
    static void putS32(const char (&k)[5], S32 v) {
        H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    static void putFloat(const char (&k)[5], float v, BOOLEAN valid = TRUE) {
        H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, valid ? DB_NO_TIMEOUT : 1);
        if (!valid) expire();
    }
    // ISOG is in metres per second: 7 mph is 11.27 km/h, stored as 3.13.
    static void speedMph(float mph) { putFloat("ISOG", (float)(dGenericConvert(mph, U_MPH, U_KPH) / 3.6)); }
    static bool check() {
        // The position and heading are dropped here; GPSSequences checks them with a direct call.
        S32 lat = 0, lon = 0;
        float heading = 0;
        return T_CHART_bCheckErrorConditions(&lat, &lon, &heading) != FALSE;
    }
    TestClock m_clock;
    tessix_test::TempDir m_root;
};

// The missing receiver has to be seen nine times in a row before the note goes out, and the state
// then holds so that the tenth check stays silent.
TEST_F(ChartServices, WithoutAReceiverTheNoteComesOnTheNinthCheck) {
    for (int i = 1; i <= 8; i++) {
        EXPECT_FALSE(check());
        EXPECT_TRUE(notes().empty()) << i;
    }
    EXPECT_FALSE(check());
    EXPECT_EQ(notes(), std::vector<std::string>{"No GPS Receiver Connected"});
    EXPECT_EQ(T_CHART_eGPSState(), GPS_STATE_NO_RECEIVER);
    EXPECT_FALSE(check());
    EXPECT_TRUE(notes().empty()) << "once";
}

// While the unit still looks for its receiver, a missing or invalid fix indicator says nothing;
// the count towards the note starts once the search is over.
TEST_F(ChartServices, NoReceiverIsSaidMissingWhileTheUnitLooksForIt) {
    // Static, so that the hook can be a lambda without captures and still see the flag change.
    static std::atomic<bool> s_searching{true};
    T_CHART_vSetReceiverSearchHook([]() -> BOOLEAN { return s_searching ? TRUE : FALSE; });
    // Forty checks are far more than the nine that bring the note, so a count running during the
    // search would show up here.
    for (int i = 0; i < 40; i++) EXPECT_FALSE(check());
    // From here the indicator exists but has expired, which turns the result of the check to TRUE
    // while the note is still held back.
    putU32("IPFI", 0, FALSE);
    for (int i = 0; i < 40; i++) EXPECT_TRUE(check());
    EXPECT_TRUE(notes().empty()) << "an invalid indicator is not a missing receiver either, meanwhile";
    EXPECT_EQ(T_CHART_eGPSState(), GPS_STATE_NONE);
    s_searching = false;
    // The eighty checks made during the search count for nothing: eight more stay silent and the
    // ninth sends the note.
    for (int i = 1; i <= 8; i++) EXPECT_TRUE(check());
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(check());
    EXPECT_EQ(notes(), std::vector<std::string>{"No GPS Receiver Connected"}) << "the ninth once it looked";
    // Puts the real search query back, since the hook is not tied to this test's lifetime.
    T_CHART_vSetReceiverSearchHook(T_NMEA_bSearchingForReceiver);
}

TEST_F(ChartServices, GPSSequences) {
    // A fix clears the note at once; bad samples with the indicator present then keep the fix.
    putU32("IPFI", 1);
    putS32("ILAT", 100);
    putS32("ILON", 200);
    putFloat("IHDG", 10.0f);
    S32 lat = 0, lon = 0;
    float heading = 0;
    EXPECT_TRUE(T_CHART_bCheckErrorConditions(&lat, &lon, &heading));
    EXPECT_EQ(lat, 100);
    EXPECT_EQ(lon, 200);
    EXPECT_EQ(heading, 10.0f);
    EXPECT_EQ(T_CHART_eGPSState(), GPS_STATE_FIX);
    EXPECT_EQ(notes(), std::vector<std::string>{"clear"});
    // Twenty checks would be enough for a note if no fix had been seen. Once a check has found a
    // fix, a present indicator of 0 no longer starts the count, and neither does an expired one
    // below.
    putU32("IPFI", 0);
    for (int i = 0; i < 20; i++) EXPECT_TRUE(check());
    EXPECT_EQ(T_CHART_eGPSState(), GPS_STATE_FIX);
    EXPECT_TRUE(notes().empty());
    putU32("IPFI", 0, FALSE);
    for (int i = 0; i < 20; i++) EXPECT_TRUE(check());
    EXPECT_EQ(T_CHART_eGPSState(), GPS_STATE_FIX) << "an invalid indicator keeps the fix too";
    EXPECT_TRUE(notes().empty());
}

TEST_F(ChartServices, PositionWithoutAValidHeadingIsNoFix) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* note;
        GPS_STATE state;
    };
    // The faults are set before the first check after a reset, so no fix is ever held and the
    // count to nine runs. Heading faults count as a missing fix, while an expired indicator counts
    // as a missing receiver.
    const Case cases[] = {
        {"no fix", [] { putU32("IPFI", 0); }, "No GPS Position Fix", GPS_STATE_NO_FIX},
        {"heading invalid", [] { putFloat("IHDG", 5.0f, FALSE); }, "No GPS Position Fix", GPS_STATE_NO_FIX},
        {"no heading", [] { H_DATABASE_vDeleteEntry(FCC("IHDG")); }, "No GPS Position Fix", GPS_STATE_NO_FIX},
        {"indicator invalid", [] { putU32("IPFI", 1, FALSE); }, "No GPS Receiver Connected",
         GPS_STATE_NO_RECEIVER},
    };
    for (const Case& c : cases) {
        // Count, state and held error all have to go before the next case, or its note would come
        // early or not at all. The notes() call then throws away any mail the clearing produced.
        T_CHART_vResetServices();
        T_NAV_vClearNavUIError();
        notes();
        // Writes a complete good fix first, so that the one fault made by the case is the only
        // difference, and a heading deleted or expired by the case before is back.
        putU32("IPFI", 1);
        putS32("ILAT", 1);
        putS32("ILON", 2);
        putFloat("IHDG", 3.0f);
        c.make();
        for (int i = 1; i <= 8; i++) EXPECT_TRUE(check()) << c.name;
        EXPECT_TRUE(notes().empty()) << c.name;
        EXPECT_TRUE(check());
        EXPECT_EQ(notes(), std::vector<std::string>{c.note}) << c.name;
        EXPECT_EQ(T_CHART_eGPSState(), c.state) << c.name;
    }
}

// The query answers from the current entries at once, without the count of nine. No indicator at
// all is not "no fix", because then there is no receiver to lack one.
TEST_F(ChartServices, GPSNoFixQuery) {
    EXPECT_FALSE(T_CHART_bGPSNoFix()) << "no receiver";
    putU32("IPFI", 1);
    putS32("ILAT", 1);
    putS32("ILON", 2);
    putFloat("IHDG", 3.0f, FALSE);
    EXPECT_TRUE(T_CHART_bGPSNoFix()) << "position without a valid heading";
    putFloat("IHDG", 3.0f);
    EXPECT_FALSE(T_CHART_bGPSNoFix());
    putU32("IPFI", 0);
    EXPECT_TRUE(T_CHART_bGPSNoFix());
}

TEST_F(ChartServices, RotationFollowsTheOrientation) {
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 0) << "no orientation";
    // TRUE asks for the cursor's heading from ICHH, which works although SCOR has not been written
    // yet.
    putFloat("ICHH", 33.6f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(TRUE), 34) << "the cursor's heading";
    putU32("SCOR", 0);
    putFloat("IHDG", 45.5f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 0) << "north up";
    putU32("SCOR", 1);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 46) << "45.5 to even";
    // IHDC wins over IHDG while it is valid: 50.4 gives 50 although IHDG still says 45.5.
    putFloat("IHDC", 50.4f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 50) << "the compass first";
    // Both headings have to expire before heading up falls back to 0; with IHDC alone gone, IHDG
    // would take over.
    putFloat("IHDC", 50.4f, FALSE);
    putFloat("IHDG", 45.5f, FALSE);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 0);
}

// At rest, the first heading outside the dead band around 0 is captured and then kept, so that the
// chart does not turn with a boat that is lying still. Under way the live heading is used, but it
// does not replace the captured one.
TEST_F(ChartServices, CourseUpCapturesAHeadingOnceWithoutNavigation) {
    putU32("SCOR", 2);
    putFloat("IHDG", 0.0f);
    putFloat("ISOG", 0.0f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 0) << "at rest with heading 0";
    putFloat("IHDG", 0.04f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 0) << "within the dead band";
    putFloat("IHDG", 120.0f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 120);
    putFloat("IHDG", 200.0f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 120) << "kept while at rest";
    putFloat("ISOG", 0.7f);  // 2.52 km/h
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 200) << "under way: the heading";
    // The answer goes back to 120, not to the 200 shown last, which proves that the live heading
    // left the capture alone.
    putFloat("IHDG", 210.0f, FALSE);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 120) << "an invalid heading: the captured one";
}

// During navigation the track angle replaces any capture: 271.6 gives 272, not the heading of 90.
// When INIP falls to 0 the last angle, 10, is held and the new ITRK of 50 is ignored.
TEST_F(ChartServices, CourseUpFollowsTheTrackDuringNavigationAndKeepsItAfter) {
    putU32("SCOR", 2);
    putFloat("IHDG", 90.0f);
    putU32("INIP", 1);
    putFloat("ITRK", 271.6f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 272);
    putFloat("ITRK", 10.0f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 10);
    putU32("INIP", 0);
    putFloat("ITRK", 50.0f);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), 10) << "the last track angle stays";
}

TEST_F(ChartServices, SpeedRanges) {
    struct Case {
        float mph;
        S32 range;
    };
    // The limits are not symmetric: 6 already belongs to range 1, while 20 and 49 still belong to
    // the lower range. This gives below 6, 6 to 20, above 20 to 49, and above 49.
    for (const Case& c : {Case{0, 0}, Case{5.99f, 0}, Case{6, 1}, Case{20, 1}, Case{20.01f, 2}, Case{49, 2},
                          Case{49.01f, 3}, Case{100, 3}})
        EXPECT_EQ(T_CHART_s32GetSpeedRange(c.mph), c.range) << c.mph;
}

TEST_F(ChartServices, ACrossingIsReportedOnTheThirdTickInTheNewRange) {
    putU32("SAZM", 1);
    struct Tick {
        float mph;
        bool crossed;
        S32 zoom;
    };
    // The zoom follows the range at once, while the crossing waits for three ticks in a row in the
    // new range and is then reported a single time. Going from 60 back to 5 mph changes the zoom
    // to 0 but reports no crossing, even on the third tick.
    const Tick ticks[] = {{5, false, 0},   {7, false, 13},  {7, false, 13}, {7, true, 13},   {7, false, 13},
                          {30, false, 14}, {30, false, 14}, {30, true, 14}, {60, false, 15}, {60, false, 15},
                          {60, true, 15},  {5, false, 0},   {5, false, 0},  {5, false, 0}};
    int n = 0;
    // The crossing is asked for before the zoom, once per tick, because the call itself counts the
    // tick.
    for (const Tick& t : ticks) {
        speedMph(t.mph);
        EXPECT_EQ(T_CHART_bCrossSpeedRange() != FALSE, t.crossed) << "tick " << n;
        EXPECT_EQ(T_CHART_s32GetAutoZoomScale(), t.zoom) << "tick " << n;
        n++;
    }
    // Without auto zoom nothing is reported and the history stays.
    T_CHART_vResetServices();
    // The three ticks with auto zoom off must not count. If they did, the crossing would be
    // reported before the third tick after it is switched on.
    putU32("SAZM", 0);
    speedMph(7);
    for (int i = 0; i < 3; i++) EXPECT_FALSE(T_CHART_bCrossSpeedRange());
    putU32("SAZM", 1);
    EXPECT_FALSE(T_CHART_bCrossSpeedRange());
    EXPECT_FALSE(T_CHART_bCrossSpeedRange());
    EXPECT_TRUE(T_CHART_bCrossSpeedRange());
    // An invalid speed is no sample.
    putFloat("ISOG", 3.0f, FALSE);
    EXPECT_FALSE(T_CHART_bCrossSpeedRange());
}

TEST_F(ChartServices, AutoRange) {
    struct Case {
        POINT boat, waypoint;
        U32 x, y;
        S32 level;
    };
    // For the second case the x axis gives (1024 << 20) / 1048576 = 1024, whose log2 is 10, so the
    // level is 32 - 10 = 22. In the third, 65536 gives 16384 and level 18, and levels 10 to 18 are
    // raised by one, so 19. Equal points end at the lower limit, which becomes 10.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 1024, 768, 10},
        {{0, 0}, {1048576, 0}, 1024, 768, 22},
        {{5, 5}, {5 + 65536, 5}, 1024, 768, 19},
        {{0, 0}, {0, 1 << 22}, 1024, 768, 25},
        // Across longitude 180 the boat and the waypoint are 100 m apart.
        {{20038250, 0}, {-20038250, 0}, 1024, 768, 10},
    };
    for (const Case& c : cases) {
        POINT b = c.boat, w = c.waypoint;
        EXPECT_EQ(T_CHART_sGetAutoRangeScale(&b, &w, c.x, c.y), c.level)
            << c.waypoint.x << " " << c.waypoint.y;
    }
}

// The formula recomputed by Python (math.log2) for random boats, waypoints and panes.
TEST_F(ChartServices, AutoRangeAgreesWithPython) {
    std::mt19937 rng(1106);
    std::uniform_int_distribution<S32> place(-15000000, 15000000);
    // Shifting the offset right by 0 to 24 bits spreads the distances over many powers of two,
    // from millions down to 0 or -1, so that near levels are tried as well as far ones.
    std::uniform_int_distribution<int> shift(0, 24);
    std::uniform_int_distribution<U32> size(1, 1400);
    struct Case {
        POINT b, w;
        U32 x, y;
    };
    std::vector<Case> cases;
    std::string input;
    for (int i = 0; i < 300; i++) {
        Case c{{place(rng), place(rng)}, {0, 0}, size(rng), size(rng)};
        c.w = {c.b.x + (place(rng) >> shift(rng)), c.b.y + (place(rng) >> shift(rng))};
        cases.push_back(c);
        input += std::to_string(c.b.x) + " " + std::to_string(c.b.y) + " " + std::to_string(c.w.x) + " " +
                 std::to_string(c.w.y) + " " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    }
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::writeFile(dir.file("in.txt"), input));
    // A quotient below 2 returns 32 without a logarithm, because it can be 0: one pixel over a
    // distance of 2000000 gives 1048576 // 2000000 = 0. The limit of 25 is applied after that. The
    // larger of the two axis levels decides.
    ASSERT_TRUE(
        tessix_test::writeFile(dir.file("range.py"),
                               "import math,sys\n"
                               "def level(d,s):\n"
                               "    q=((s<<20)&0xFFFFFFFF)//max(1,abs(d))\n"
                               "    return 32 if q<2 else 32-math.floor(math.log2(q))\n"
                               "for l in open(sys.argv[1]):\n"
                               "    bx,by,wx,wy,x,y=map(int,l.split())\n"
                               "    dx=wx-bx\n"
                               "    dx=dx-40076600 if dx>20038300 else dx+40076600 if dx<-20038300 else dx\n"
                               "    z=min(25,max(8,level(dx,x),level(wy-by,y)))\n"
                               "    print(10 if z<10 else z+1 if z<=18 else z)\n"));
    const std::string cmd =
        "python3 " + dir.file("range.py") + " " + dir.file("in.txt") + " > " + dir.file("out.txt");
    ASSERT_EQ(system(cmd.c_str()), 0);
    FILE* f = fopen(dir.file("out.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    // The script prints one level per input line, so the results are read back in the order of the
    // cases.
    for (Case& c : cases) {
        int want = 0;
        ASSERT_EQ(fscanf(f, "%d", &want), 1);
        EXPECT_EQ(T_CHART_sGetAutoRangeScale(&c.b, &c.w, c.x, c.y), want)
            << c.b.x << " " << c.w.x << " " << c.x;
    }
    fclose(f);
}

TEST_F(ChartServices, DeclutterTwiceWithinTenSecondsKeepsTheFirstTimer) {
    T_CHART_vChartDeclutter();
    EXPECT_TRUE(T_CHART_bChartDeclutterActive());
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0), 0);
    TestClock::advance(6000);
    T_CHART_vChartDeclutter();
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0), 0) << "the second press clicks too";
    // This is 9.9 seconds after the first press but only 3.9 after the second. The semaphore 0.1
    // seconds later shows that the second press did not restart the timer.
    TestClock::advance(3900);
    EXPECT_NE(L_SEMA_WaitTicks(SEMA_CHART_CHART_DECLUTTER, 0), 0);
    TestClock::advance(100);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CHART_CHART_DECLUTTER, 0), 0) << "ten seconds after the first press";
    // A zoom ends it early; its timer does not fire.
    T_CHART_vChartDeclutterHandleZoom();
    EXPECT_FALSE(T_CHART_bChartDeclutterActive());
    T_CHART_vChartDeclutter();
    T_CHART_vChartDeclutterHandleZoom();
    EXPECT_FALSE(T_CHART_bChartDeclutterActive());
    // Eleven seconds is past the full time of the press that the zoom cancelled, so a timer left
    // running would have signalled by now.
    TestClock::advance(11000);
    EXPECT_NE(L_SEMA_WaitTicks(SEMA_CHART_CHART_DECLUTTER, 0), 0);
}

// The panes keep separate flags: setting one leaves the other alone, and the last two calls move
// the registration from one pane to the other.
TEST_F(ChartServices, TransparencyRegistrationPerPane) {
    T_CHART_bSetTransparencyRegister(TRUE, TRUE);
    EXPECT_TRUE(T_CHART_bTransparencyRegistered(TRUE));
    EXPECT_FALSE(T_CHART_bTransparencyRegistered(FALSE));
    T_CHART_bSetTransparencyRegister(TRUE, FALSE);
    T_CHART_bSetTransparencyRegister(FALSE, TRUE);
    EXPECT_FALSE(T_CHART_bTransparencyRegistered(TRUE));
    EXPECT_TRUE(T_CHART_bTransparencyRegistered(FALSE));
}

TEST_F(ChartServices, CardQueries) {
    EXPECT_FALSE(T_CHART_bZVLVectorCardAvailable());
    // An engine detail map only on the card in slot 1.
    tessix_test::setEngineDetailMap(true, 1);
    EXPECT_TRUE(T_CHART_bZVLVectorCardAvailable());
    tessix_test::setEngineDetailMap(false, 1);
    EXPECT_FALSE(T_CHART_bZVLVectorCardAvailable());
    for (S32 type = -1; type <= 7; type++) {
        T_CHART_vSetSlotType(0, type);
        // Slot 1 holds a type from the accepted range 2 to 6 the whole time, so a FALSE for the
        // other types shows that slot 0 alone decides.
        T_CHART_vSetSlotType(1, 4);
        EXPECT_EQ(T_CHART_bZVLLegacyCardAvailable() != FALSE, type >= 2 && type <= 6) << type;
    }
    EXPECT_STREQ(T_CHART_sGetInternalMapString()[0], "Ardentis");
}

}  // namespace

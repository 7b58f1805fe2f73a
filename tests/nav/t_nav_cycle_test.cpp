// The one-second navigation cycle: the values of a preset route against GeographicLib's
// RhumbSolve on the navigation maths' sphere (one nautical mile per arc minute), the alarm flags
// it derives, the simulated boat round its square and the recording rules of the current track.

#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_internal.h"
#include "nav_unit.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sensors/t_alarm.h"

namespace {

TESSIX_PROCESS_PER_TEST(NavCycle);
TESSIX_PROCESS_PER_TEST(NavSimulator);
TESSIX_PROCESS_PER_TEST(NavTrackRecording);

// Half a great circle has 180 * 60 = 10800 arc minutes, so pi * R = 1852 * 10800, and R is about
// 6366707 m.
constexpr double kSphere = 1852.0 * 10800.0 / M_PI;

// The azimuth is in degrees from 0 up to 360, clockwise from north.
struct Rhumb {
    double azimuth, metres;
};

// Runs the RhumbSolve command, which must be on the shell's path. Flattening 0 makes its ellipsoid
// a sphere of the given radius, and -i asks for the inverse problem: two points in, azimuth and
// distance out. Output without two leading numbers fails the test.
Rhumb solve(POSITION a, POSITION b, double radius) {
    char cmd[256];
    snprintf(cmd, sizeof cmd, "echo %.12f %.12f %.12f %.12f | RhumbSolve -e %.10f 0 -i -p 9", a.lat, a.lon,
             b.lat, b.lon, radius);
    FILE* p = popen(cmd, "r");
    Rhumb r{0, 0};
    EXPECT_EQ(fscanf(p, "%lf %lf", &r.azimuth, &r.metres), 2);
    pclose(p);
    // RhumbSolve gives westerly courses as negative angles: -45 becomes 315.
    r.azimuth = fmod(r.azimuth + 360.0, 360.0);
    return r;
}

// GeographicLib's rhumb line between two positions (degrees). The maths' Mercator plane is the
// sphere of the International ellipsoid's major axis carrying geocentric latitudes: bearings are
// its azimuths. Distances count a nautical mile per arc minute of latitude, as on the sphere of
// that size; they differ from the maths' own by the small difference of the two courses.
Rhumb rhumbSolve(POSITION a, POSITION b) {
    auto geocentric = [](POSITION p) {
        // Scaling the tangent pulls a latitude towards the equator and leaves the longitude alone:
        // 34 degrees becomes about 33.82. The lambda changes its own copy, so the second solve
        // below still gets the original latitudes.
        p.lat = atan(0.9932811555305968 * tan(p.lat * M_PI / 180)) * 180 / M_PI;
        return p;
    };
    Rhumb r = solve(geocentric(a), geocentric(b), 6378388.0);
    // The two solves serve different fields: the azimuth stays from the geocentric one, while its
    // distance is replaced by that of the nautical-mile sphere.
    r.metres = solve(a, b, kSphere).metres;
    return r;
}

POSITION degOf(POINT p) {
    POSITION pos;
    nv_MeterToDegr(&p, &pos);
    return pos;
}

POINT pointOf(double lat, double lon) {
    POSITION pos = {lat, lon};
    POINT p;
    nv_DegrToMeter(&pos, &p);
    return p;
}

// Starts as NAN, so a key that the fetch leaves unwritten fails every EXPECT_NEAR instead of
// passing for 0. The parameter type takes four-character literals, the length of a database key.
float fval(const char (&key)[5]) {
    float f = NAN;
    H_DATABASE_bFetchFloat(FCC(key), &f);
    return f;
}

// The start value is one that no test expects. Unsigned keys are read through here too and cast
// back by the caller, such as IETA with its 0xFFFFFFFF.
S32 sval(const char (&key)[5]) {
    S32 v = 0x7FFFFFFF;
    H_DATABASE_bFetchS32(FCC(key), &v);
    return v;
}

bool has(const char (&key)[5]) {
    return H_DATABASE_bFetch(FCC(key), nullptr);
}

// The alarm ids set since the last call (clears are dropped).
std::vector<ALARM_PRIORITY> raised() {
    std::vector<ALARM_PRIORITY> out;
    // Empties the whole mailbox, and hands each message back to the memory pool once its command
    // and priority have been read. Tests also call this just to discard earlier alarms before the
    // part they check.
    while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
        auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
        if (g->Cmd == CMD_ID_SET_ALARM) out.push_back(reinterpret_cast<ALARM_SET_MESSAGE*>(h)->Priority);
        H_MEMORY_vDumpMail(h);
    }
    return out;
}

class NavUnit : public navtest::NavUnit {
protected:
    // Frees the alarm messages that a test has left unread.
    void TearDown() override { raised(); }
    static void runCycle() {
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] { T_NAV_vHandleUpdateTimer(); });
    }
    // POINT has x for the easting and y for the northing, so y goes to the latitude key and x to
    // the longitude key.
    static void boatAt(POINT p) {
        H_DATABASE_bUpdateValueS32(FCC("ILAT"), p.y, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("ILON"), p.x, P_NORMAL);
    }
};

// Sets up a route A, B, C with navigation under way on its first leg, from A to B. Tests place the
// boat with boatAt() and steer(), run a cycle and compare the database keys it writes with values
// worked out from pt and leg.
class NavCycle : public NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        const double corners[3][2] = {{34.0, -84.0}, {34.05, -83.95}, {34.10, -83.95}};
        for (int i = 0; i < 3; i++) {
            WAYPOINT w{};
            w.u8Status = WPT_STATUS_WAYPOINT;
            w.u32DateTime = 1;
            w.pt = pointOf(corners[i][0], corners[i][1]);
            w.sName[0] = (char)('A' + i);
            wp[i] = T_NAV_nAddWaypoint(&w, FALSE);
            pt[i] = w.pt;
        }
        s_CurrentRoute.nCount = 3;
        for (int i = 0; i < 3; i++) s_CurrentRoute.anWaypoint[i] = wp[i];
        leg = rhumbSolve(degOf(pt[0]), degOf(pt[1]));
        H_DATABASE_bUpdateValueU32(FCC("INIP"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("IDWP"), wp[1], P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("IOWP"), wp[0], P_NORMAL);
        // The track must be the bearing of the same leg as IOWP and IDWP, because the expected
        // cross-track error is worked out from its angle to the bearing.
        H_DATABASE_bUpdateValueFloat(FCC("ITRK"), (float)leg.azimuth, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("SNAO"), 100.0f, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("SNAA"), 50.0f, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SNCM"), FALSE, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("CCNC"), FALSE, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("IDTM"), kNow, P_NORMAL);
        // The trip starts at A, 600 seconds before the present time in IDTM. Course and speed made
        // good are measured from this place and time.
        s_ptOWT = pt[0];
        s_u32TimeOWT = kNow - 600;
    }
    void steer(double heading, double sog) {
        H_DATABASE_bUpdateValueFloat(FCC("IHDG"), (float)heading, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("ISOG"), (float)sog, P_NORMAL);
    }
    static constexpr U32 kNow = 1700000000;
    U16 wp[3];
    POINT pt[3];
    Rhumb leg;
};

TEST_F(NavCycle, ValuesMatchRhumbLinesOnTheSphere) {
    struct Case {
        const char* what;
        POINT boat;
        double headingOffset;  // from the bearing to the destination
        double sog;
    };
    const POINT mid = {(pt[0].x + pt[1].x) / 2, (pt[0].y + pt[1].y) / 2};
    const Case cases[] = {
        {"on the leg", mid, 0, 2.5},
        {"right of the course", POINT{mid.x + 3000, mid.y - 3000}, 10, 4.0},
        {"left of the course", POINT{mid.x - 2000, mid.y + 2000}, -30, 1.0},
        {"moving away", mid, 180, 3.0},
        {"due west of it", POINT{pt[1].x - 20000, pt[1].y}, 0, 5.0},
        {"at rest", pt[0], 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rhumb toDest = rhumbSolve(degOf(c.boat), degOf(pt[1]));
        const Rhumb next = rhumbSolve(degOf(pt[1]), degOf(pt[2]));
        // Adding 360 first keeps the argument of fmod positive: a bearing of 20 with offset -30
        // gives 350.
        steer(fmod(toDest.azimuth + c.headingOffset + 360.0, 360.0), c.sog);
        boatAt(c.boat);
        runCycle();
        // Distances may differ by half a percent because the reference uses a slightly different
        // course; bearings must agree to a thousandth of a degree.
        const double tol = 5e-3;
        EXPECT_NEAR(fval("IBRG"), toDest.azimuth, 1e-3);
        EXPECT_NEAR(fval("IDTG"), toDest.metres, toDest.metres * tol + 0.01);
        // Right of the course the bearing to B is smaller than the track, which makes the angle
        // and the error positive. With a track of 40, a bearing of 35 and 1000 m to go, the error
        // is sin(5) * 1000, about 87 m.
        const double A = (leg.azimuth - toDest.azimuth) * M_PI / 180;
        const double xte = sin(A) * toDest.metres;
        EXPECT_NEAR(fval("IXTE"), xte, fabs(xte) * tol + 0.05);
        // The part of the speed that closes on the destination: 4.0 m/s at 10 degrees off gives
        // about 3.94, and moving directly away at 3.0 gives -3.0.
        const double dcv = cos(c.headingOffset * M_PI / 180) * c.sog;
        EXPECT_NEAR(fval("IDCV"), dcv, 1e-4);
        // There is no time to go, written as -1, when the boat is not closing or would need more
        // than 359939 s. The -1 is compared exactly; a real time may differ by one second plus
        // half a percent.
        const S32 ttg = dcv > 0 && toDest.metres / dcv <= 359939 ? (S32)lround(toDest.metres / dcv) : -1;
        EXPECT_NEAR(sval("ITTG"), ttg, ttg == -1 ? 0 : 1 + ttg * tol);
        // Built from the stored ITTG and not from the expected one, so the arrival time must agree
        // with it to the second. Without a time to go it has all bits set.
        EXPECT_EQ((U32)sval("IETA"), ttg == -1 ? 0xFFFFFFFFu : kNow + (U32)sval("ITTG"));
        // The rest of this leg plus the whole leg from B to C.
        EXPECT_NEAR(fval("IDTF"), toDest.metres + next.metres, (toDest.metres + next.metres) * tol + 0.1);
        // At A the boat stands on the trip's origin and has no course made good, so a tolerance of
        // 360 accepts whatever angle is stored.
        EXPECT_NEAR(fval("ICMG"), rhumbSolve(degOf(pt[0]), degOf(c.boat)).azimuth,
                    c.boat.x == pt[0].x ? 360 : 1e-3);
        // Unlike IDCV, this projects the speed on the track of the leg, not on the bearing to the
        // destination.
        EXPECT_NEAR(fval("IVMG"), cos((toDest.azimuth + c.headingOffset - leg.azimuth) * M_PI / 180) * c.sog,
                    1e-3);
        EXPECT_EQ(sval("IETM"), 0) << "navigation began this cycle";
    }
    // Fixes the sign by itself, apart from the formula used in the loop.
    boatAt(POINT{mid.x + 3000, mid.y - 3000});
    runCycle();
    EXPECT_GT(fval("IXTE"), 0) << "right of the course is positive";
}

TEST_F(NavCycle, TimeToGoLimit) {
    const POINT boat = {(pt[0].x + pt[1].x) / 2, (pt[0].y + pt[1].y) / 2};
    boatAt(boat);
    steer(0, 1);
    // A first cycle supplies the bearing and distance as the code itself stores them. Steering
    // along that bearing at distance / seconds then sets the time to go almost exactly.
    runCycle();
    const double bearing = fval("IBRG"), distance = fval("IDTG");
    // The first time rounds to the limit and is kept; the second rounds to 359940 and is refused.
    // The fractions stay well away from one half, since float rounding can shift times of this
    // size by some hundredths of a second.
    for (const auto& [seconds, want] : {std::pair<double, S32>{359939.2, 359939}, {359940.3, -1}}) {
        steer(bearing, distance / seconds);
        runCycle();
        EXPECT_EQ(sval("ITTG"), want);
        EXPECT_EQ((U32)sval("IETA"), want == -1 ? 0xFFFFFFFFu : kNow + (U32)want);
    }
}

TEST_F(NavCycle, OffCourseLimitAndTripSpeed) {
    // Moving east and south from the middle of a north-easterly leg goes straight away from it, by
    // far more than the 100 m limit.
    const POINT farOff = {(pt[0].x + pt[1].x) / 2 + 20000, (pt[0].y + pt[1].y) / 2 - 20000};
    steer(0, 2.0);
    boatAt(farOff);
    raised();
    H_DATABASE_bUpdateValueFloat(FCC("SNAO"), 0.0f, P_NORMAL);
    runCycle();
    EXPECT_TRUE(raised().empty()) << "limit 0: no off-course alarm";
    H_DATABASE_bUpdateValueFloat(FCC("SNAO"), 100.0f, P_NORMAL);
    runCycle();
    EXPECT_EQ(raised(), std::vector<ALARM_PRIORITY>{NAV_OFF_COURSE_ALARM});

    // Speed made good: only from 6 s and 5 m after the trip's origin.
    boatAt(pt[0]);
    runCycle();
    EXPECT_FALSE(has("ISMG")) << "nothing made good at the origin";
    // A tenth of the leg is several hundred metres, well beyond the 5 m minimum, so in the next
    // check the elapsed time alone holds the speed back.
    const POINT ahead = {pt[0].x + (pt[1].x - pt[0].x) / 10, pt[0].y + (pt[1].y - pt[0].y) / 10};
    boatAt(ahead);
    s_u32TimeOWT = kNow - 5;
    runCycle();
    EXPECT_FALSE(has("ISMG")) << "5 s after the origin";
    s_u32TimeOWT = kNow - 600;
    runCycle();
    const double made = rhumbSolve(degOf(pt[0]), degOf(ahead)).metres;
    EXPECT_NEAR(fval("ISMG"), made / 600, made / 600 * 5e-3);
}

TEST_F(NavCycle, ContinuousModeCompletesOnTheLastLeg) {
    // With two waypoints, A to B is the last leg.
    s_CurrentRoute.nCount = 2;
    H_DATABASE_bUpdateValueU32(FCC("SNCM"), TRUE, P_NORMAL);
    // Deleted first, so that has() below can tell whether these cycles wrote it.
    H_DATABASE_vDeleteEntry(FCC("IACE"));
    steer(leg.azimuth, 2.0);
    boatAt(pt[0]);
    runCycle();
    // Starts at 2, which is neither FALSE nor TRUE, so a fetch that delivers nothing cannot pass.
    U32 cnc = 2;
    H_DATABASE_bFetchU32(FCC("CCNC"), &cnc);
    EXPECT_EQ(cnc, (U32)FALSE);
    boatAt(POINT{pt[1].x + 10, pt[1].y - 10});  // inside the arrival circle
    runCycle();
    H_DATABASE_bFetchU32(FCC("CCNC"), &cnc);
    EXPECT_EQ(cnc, (U32)TRUE);
    EXPECT_FALSE(has("IACE")) << "not written on the last leg";
    // The boat leaves the circle again. The cycle reads its own earlier CCNC, so completion holds
    // even though the arrival condition no longer does.
    boatAt(pt[0]);
    runCycle();
    H_DATABASE_bFetchU32(FCC("CCNC"), &cnc);
    EXPECT_EQ(cnc, (U32)TRUE) << "stays complete while read back TRUE";
    EXPECT_TRUE(raised().empty()) << "no arrival alarm in continuous mode";
}

TEST_F(NavCycle, ManOverboardCountsUpWithoutRouteAlarms) {
    s_u16MOBWaypoint = wp[1];
    // The man-overboard time is IDTM minus this origin time: 42, 43 and 44 over the three cycles.
    s_u32TimeOWT = kNow - 42;
    steer(90, 3.0);
    // Far beyond the off-course limit, so an alarm would be due if the route checks still ran.
    boatAt(POINT{(pt[0].x + pt[1].x) / 2 + 20000, (pt[0].y + pt[1].y) / 2});
    raised();
    for (U32 i = 0; i < 3; i++) {
        H_DATABASE_bUpdateValueU32(FCC("IDTM"), kNow + i, P_NORMAL);
        runCycle();
        EXPECT_EQ((U32)sval("MOBT"), 42 + i);
        EXPECT_EQ(fval("IVMG"), 0.0f);
    }
    EXPECT_TRUE(raised().empty());
    // Leaves man-overboard mode again by clearing the waypoint index.
    s_u16MOBWaypoint = NAV_NO_INDEX;
}

// A go-to begun by another task (the menu's) while the cycle runs: the cycle sees the new leg whole
// or not at all. The new destination seen with the last leg's track reads as passed, and the
// past-waypoint alarm that follows at once ends the navigation just begun.
TEST_F(NavCycle, AGoToBegunMeanwhileIsNotPassedAtOnce) {
    WAYPOINT w{};
    w.u8Status = WPT_STATUS_WAYPOINT;
    w.u32DateTime = 1;
    w.pt = pointOf(33.95, -84.05);  // behind the boat on the first leg
    w.sName[0] = 'D';
    const U16 behind = T_NAV_nAddWaypoint(&w, FALSE);
    steer(leg.azimuth, 2.0);
    boatAt(pt[0]);
    raised();
    std::atomic<bool> stop{false};
    // Cycles run without a pause on one task while the loop below starts 300 go-tos from another,
    // so that many of them can overlap. The lambda holds stop by reference, so the runner has to
    // be joined before stop goes out of scope.
    tessix_test::TaskRunner cycles(tessix_test::kTestTasks[0], [&stop] {
        while (!stop) T_NAV_vHandleUpdateTimer();
    });
    std::vector<ALARM_PRIORITY> alarms;
    for (int i = 0; i < 300; i++) {
        // Each go-to turns the track round: ahead to B, back to the point behind.
        const U16 dest = i % 2 ? wp[1] : behind;
        tessix_test::vRunAsTask(tessix_test::kTestTasks[1],
                                [dest, this] { EXPECT_TRUE(T_NAV_bStartRouteWithWayptOrigin(dest, pt[0])); });
        // Alarms are collected after every go-to. NAV_UI_ALARM is left out, so what counts is an
        // alarm about the navigation itself.
        for (ALARM_PRIORITY a : raised())
            if (a != NAV_UI_ALARM) alarms.push_back(a);
    }
    stop = true;
    cycles.Join();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(alarms.empty()) << alarms.size() << " alarms, the first " << alarms.front();
}

TEST_F(NavCycle, NoPositionNoCycle) {
    steer(0, 1);
    // Both points have y = 0, and the second has a valid x: a zero latitude is enough to skip the
    // cycle. IBRG is deleted before each run, so finding it afterwards would mean that the cycle
    // had computed it.
    for (POINT p : {POINT{0, 0}, POINT{pt[0].x, 0}}) {
        boatAt(p);
        H_DATABASE_vDeleteEntry(FCC("IBRG"));
        runCycle();
        EXPECT_FALSE(has("IBRG"));
    }
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 0u);
}

class NavSimulator : public NavUnit {};

// 1,200 seconds of the simulator: the boat drives its square, the clock key counts the cycles,
// the position readouts follow the boat and the track is kept in memory only.
TEST_F(NavSimulator, TwentyMinutesRoundTheSquare) {
    tessix_test::TestClock clock;
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_SIMULATION, P_NORMAL);
    // The state is set in the database key and in the task's own variable, before the simulation
    // is initialised.
    s_eCurrentState = STATE_SIMULATION;
    H_DATABASE_bUpdateValueS32(FCC("SNTI"), 1, P_NORMAL);
    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] { T_NAV_vInitSimulation(); });
    const POINT start = pointOf(34.325, -83.95833333333333);
    EXPECT_EQ(s_ptSimulationStart.x, start.x);
    EXPECT_EQ(s_ptSimulationStart.y, start.y);
    EXPECT_EQ(sval("IDTM"), 1565800200);
    EXPECT_EQ(fval("IHDG"), 0.0f);
    std::vector<U32> corners;
    S32 minX = start.x, maxX = start.x, minY = start.y, maxY = start.y;
    for (U32 i = 0; i < 1200; i++) {
        clock.advance(1000);
        runCycle();
        ASSERT_EQ((U32)sval("IDTM"), 1565800200u + i + 1);
        const POINT boat = {sval("ILON"), sval("ILAT")};
        // The boat moves in doubles and the key holds the rounded value, so the rounding of one
        // cycle is not carried into the next.
        ASSERT_EQ(boat.x, (S32)lround(s_BoatDescriptor.CurrentPositionDoubleMM.x));
        minX = std::min(minX, boat.x), maxX = std::max(maxX, boat.x);
        minY = std::min(minY, boat.y), maxY = std::max(maxY, boat.y);
        // Notes an aim point index when it changes, which turns 1,200 readings into the order in
        // which the corners were approached.
        if (corners.empty() || corners.back() != s_u32IndexInAimpointList)
            corners.push_back(s_u32IndexInAimpointList);
    }
    // 1,200 s at 2.5 m/s is 3,000 m.
    EXPECT_EQ(corners, (std::vector<U32>{0, 1, 2, 3})) << "three sides in 1,200 s at 2.5 m/s";
    EXPECT_NEAR(fval("ISOG"), 2.5, 1e-6);
    // The square of 1,000 true metres on a side, in Mercator metres at this latitude.
    const double side = 1000.0;
    // The square lies to the west and north of the start. The boat may stray 60 m outside it to
    // the east and south, and its far sides must be reached to within 60 m.
    EXPECT_LT(maxX - start.x, 60);
    EXPECT_NEAR(start.x - minX, side, 60);
    EXPECT_NEAR(maxY - start.y, side, 60);
    EXPECT_GT(minY - start.y, -60);
    // 2.5 m/s against the 5 m minimum: a point every third second.
    EXPECT_NEAR(s_CurrentTrack.sHeader.u16Count, 400, 40);
    FILE* f = fopen((m_data.path() + "/cr_track/track.2").c_str(), "rb");
    EXPECT_EQ(f, nullptr) << "the simulator leaves the log alone";
    if (f) fclose(f);
}

// Passes positions straight to the recorder, without a navigation cycle. The tests start with an
// interval of one cycle, a valid fix and the power-on gap still to be added.
class NavTrackRecording : public NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        H_DATABASE_bUpdateValueS32(FCC("SNTI"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("IPFI"), 2, P_NORMAL);
        s_bAddPowerOnGapPoint = TRUE;
    }
    static void record(POINT p) {
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0],
                                [p] { T_NAV_vRecordCurrentTrack(p, STATE_NORMAL_RUN); });
    }
};

TEST_F(NavTrackRecording, IntervalDistanceAndFix) {
    const POINT a = pointOf(45.0, 10.0);
    // 5 m at 45 degrees is about 7 Mercator metres.
    const S32 threshold = (S32)(lround(U_NAV_u16ScalingMMPerKm(a.y) * 5.0) / 1024);
    record(a);
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 1u);
    // Exactly the threshold is not enough; one metre more records the point.
    record(POINT{a.x + threshold, a.y});
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 1u) << "still within the minimum distance";
    record(POINT{a.x + threshold + 1, a.y});
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 2u) << "the first cycle beyond it";

    H_DATABASE_bUpdateValueS32(FCC("SNTI"), 3, P_NORMAL);
    // The distance is sufficient in all three cycles, so the interval alone decides: two pass
    // without a point and the third records.
    record(POINT{a.x + 100, a.y});
    record(POINT{a.x + 200, a.y});
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 2u);
    record(POINT{a.x + 300, a.y});
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 3u) << "the third cycle";

    H_DATABASE_bUpdateValueS32(FCC("SNTI"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 0, P_NORMAL);
    // Interval and distance would both allow a point here; the missing fix prevents it.
    record(POINT{a.x + 400, a.y});
    record(POINT{a.x + 500, a.y});
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 3u) << "no fix";
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_NORMAL);
    record(POINT{a.x + 600, a.y});
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 4u) << "the first cycle with a fix";
}

TEST_F(NavTrackRecording, PowerOnGapAndTheDateLine) {
    U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{20038000, 1000}, 0, FALSE);  // replayed from the log
    record(POINT{-20038000, 1000});
    U16 it = 0, depth;
    POINT p;
    EXPECT_EQ(U_NAV_eScanTrack(&s_CurrentTrack, &it, &p, &depth), TRACKPOINT_NORMAL);
    EXPECT_EQ(U_NAV_eScanTrack(&s_CurrentTrack, &it, &p, &depth), TRACKPOINT_GAP)
        << "a new segment at power-on";
    EXPECT_EQ(p.x, -20038000);
    const TRACK_DELTA_DEPTH_TRIPLE& d = s_CurrentTrack.aDelta[2];
    // The plain difference is -40076000. The world is 2 * pi * 6378388, about 40076594, around, so
    // the short way is some 594 m eastwards, which the stored delta holds as 600.
    EXPECT_EQ(d.x, 600) << "across the date line the short way";
    // The power-on gap is added once; the next point continues the new segment.
    record(POINT{-20037000, 1000});
    EXPECT_EQ(U_NAV_eScanTrack(&s_CurrentTrack, &it, &p, &depth), TRACKPOINT_NORMAL);
}

TEST_F(NavTrackRecording, MemoryWarningForTenCyclesUntilRoomReturns) {
    const POINT a = pointOf(10.0, 10.0);
    U_NAV_vAddTrackPoint(&s_CurrentTrack, a, 0, FALSE);
    // A pending gap would change the number of entries used and upset the exact count of free
    // points below.
    s_bAddPowerOnGapPoint = FALSE;
    // Fill to 601 free points.
    for (S32 i = 1; s_CurrentTrack.sHeader.u16Count < MAX_TRACK_DELTAS + 1 - 601; i++)
        U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{a.x + 100 * i, a.y}, 0, FALSE);
    // Continuing from the last stored point keeps every step 100 m long, beyond the minimum
    // distance, so that each takes up room in the track.
    S32 x = s_CurrentTrack.sHeader.ptLast.x;
    auto step = [&] {
        x += 100;
        record(POINT{x, a.y});
    };
    // The room is judged before the new point is stored: the three steps find 601, 600 and 599
    // free points. At one second a point, the warning starts below 600 s.
    step();
    EXPECT_FALSE(s_bTrackingMemoryWarning) << "room for 601 s";
    step();
    EXPECT_FALSE(s_bTrackingMemoryWarning) << "room for 600 s";
    step();
    EXPECT_TRUE(s_bTrackingMemoryWarningDisplayed) << "599 s";
    // The cycle that raised the warning counts as the first of the ten, so nine more still show it
    // and the next one takes it down.
    for (int i = 0; i < 9; i++) step();
    EXPECT_TRUE(s_bTrackingMemoryWarningDisplayed);
    step();
    EXPECT_FALSE(s_bTrackingMemoryWarningDisplayed) << "gone after ten cycles";
    // Two flags are at work: this one says that room is short and stays set, while the displayed
    // one ends after its ten cycles. The set flag keeps the warning from being shown again.
    EXPECT_TRUE(s_bTrackingMemoryWarning);
    for (int i = 0; i < 50; i++) step();
    EXPECT_FALSE(s_bTrackingMemoryWarningDisplayed) << "not again while room stays short";
    // Room is reckoned in time, free points times the interval, so a longer interval ends the
    // shortage without freeing a point. Setting the counter to 59 makes the next cycle the 60th,
    // which is due to record.
    H_DATABASE_bUpdateValueS32(FCC("SNTI"), 60, P_NORMAL);
    s_nTrackTickCounter = 59;
    step();
    EXPECT_FALSE(s_bTrackingMemoryWarning) << "60 s a point: room for hours";
    // Some 537 points are left, which at one second each is again less than 600 s. The flag was
    // cleared in between, so the warning is displayed anew.
    H_DATABASE_bUpdateValueS32(FCC("SNTI"), 1, P_NORMAL);
    step();
    EXPECT_TRUE(s_bTrackingMemoryWarningDisplayed) << "raised again after room returned once";
}

}  // namespace

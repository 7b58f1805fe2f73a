// The AIS target pool: closest approach against an independent flat-earth calculation, the
// collision rule, time-outs, the sweep's locks and the alarm messages.
#include "sensors/t_nmea_ais.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <string>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_edit.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/u_convert.h"
#include "sensors/t_alarm.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/t_tone.h"

namespace {

// Scale from the flat plane's nautical miles to the distance unit of the stored CPA. The tests
// multiply an expected range by it, and divide by it to place a target at a given stored distance:
// 0.8 / kFactor puts one 0.92 nautical miles off.
constexpr double kFactor = 0.8689765802121867;
// Own position in degrees. add() places its targets around this point, so its bearings and ranges
// hold only while setOwn() is called with its default position.
constexpr double kLat0 = 54.0, kLon0 = 10.0;

// Where a target is: bearing and range (nautical miles) from the own boat, then its motion.
struct Geometry {
    const char* what;
    double ownCourse, ownKnots;
    double bearing, range;
    double cog, sog;
};

// The same situation in a local flat plane, nautical miles and minutes: relative position p,
// relative velocity v, t = -(p.v)/|v|^2, CPA = |p + v t|; t <= 0 or no relative motion: 0 and
// |p|. An own boat drifting at 0.25 knots or less lies still.
void independent(const Geometry& g, double* pTcpa, double* pCpa) {
    const double rad = M_PI / 180;
    // The comparison is strict, so exactly 0.25 knots still counts as lying still. The case with
    // 0.2 knots on course 0 is therefore worked out as if the own boat had no motion.
    const double own = g.ownKnots > 0.25 ? g.ownKnots : 0;
    // Bearings run clockwise from north, so sine gives the east part x and cosine the north part
    // y.
    const double px = g.range * sin(g.bearing * rad), py = g.range * cos(g.bearing * rad);
    // Dividing knots by 60 gives nautical miles per minute, which makes t come out in minutes.
    // Head-on at 10 knots against 10, the target moves by -1/3 mile a minute, and 5 miles take 15
    // minutes.
    const double vx = (g.sog * sin(g.cog * rad) - own * sin(g.ownCourse * rad)) / 60;
    const double vy = (g.sog * cos(g.cog * rad) - own * cos(g.ownCourse * rad)) / 60;
    const double v2 = vx * vx + vy * vy;
    // Without relative motion v2 is 0 and the division has no meaning; t stays 0 and the closest
    // approach is the present range.
    double t = v2 > 0 ? -(px * vx + py * vy) / v2 : 0;
    // A negative time means the closest point already lies behind, so the present range counts as
    // the closest.
    if (t < 0) t = 0;
    *pTcpa = t;
    *pCpa = hypot(px + vx * t, py + vy * t);
}

// Fixture for the global target pool s_aAisDB. Own position, motion and limits go in through the
// database, targets go straight into the pool, and compute() then fills in CPA and TCPA for the
// checks.
class AisPool : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<tessix_test::TempDir>();
        // The last argument overwrites a value left by an earlier test in the same process. Both
        // variables are set before the runtime starts.
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        // The pool is a global that outlives a test, so it is zeroed before it is initialised;
        // otherwise targets of an earlier test would still be counted.
        memset(&s_aAisDB, 0, sizeof s_aAisDB);
        ais_InitStruct(&s_aAisDB);
        setOwn(0, 0);
    }

    static void setOwn(double course, double knots, double lat = kLat0, double lon = kLon0) {
        POSITION pos = {lat, lon};
        POINT pt;
        // The database gets the position in the projected metres of the chart, not in degrees:
        // latitude ends up in y and goes to ILAT, longitude in x and goes to ILON.
        nv_DegrToMeter(&pos, &pt);
        H_DATABASE_bUpdateValueS32(FCC("ILAT"), pt.y, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("ILON"), pt.x, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("IHDG"), (float)course, P_NORMAL);
        // Speed is stored in the internal unit, so knots are converted first. Storing the bare
        // number would shift each expected time to the closest approach.
        H_DATABASE_bUpdateValueFloat(FCC("ISOG"), (float)dConvertToInternal(knots, D_SPEED, U_KNOTS),
                                     P_NORMAL);
    }
    // The time limit in minutes, stored in seconds as the limits screen does.
    static void setLimits(float cpa, U32 tcpa) {
        H_DATABASE_bUpdateValueFloat(FCC("SCPA"), cpa, P_NORMAL);
        // A limit of 20 minutes is stored as 1200.
        H_DATABASE_bUpdateValueU32(FCC("STCP"), tcpa * 60, P_NORMAL);
    }

    // A target at bearing and range (nautical miles, on the flat plane) from the own boat.
    static ais_DeviceInfo& add(U32 mmsi, double bearing, double range, double cog, double sog,
                               U32 heard = 0) {
        // Takes the slot behind the last target and raises the count in one step. The returned
        // reference points into the pool, so it no longer names the same target once a removal has
        // moved the entries up.
        const U32 i = s_aAisDB.NumOfTargets++;
        ais_DeviceInfo& e = s_aAisDB.TargetStruct[i];
        e.aisInfo.validTarget = TRUE;
        e.aisInfo.MMSI = mmsi;
        // One nautical mile is one minute of latitude, hence the division by 60.
        e.aisInfo.Latitude = kLat0 + range * cos(bearing * M_PI / 180) / 60;
        // Meridians draw together towards the pole, so the same distance spans more longitude: at
        // 54 degrees one mile east is 1 / 60 / 0.588, about 0.028 degrees.
        e.aisInfo.Longitude = kLon0 + range * sin(bearing * M_PI / 180) / 60 / cos(kLat0 * M_PI / 180);
        e.aisInfo.Cog = cog;
        e.aisInfo.Sog = sog;
        e.ReceiveLastTime = heard;
        return e;
    }
    static void compute() {
        // The calculation runs with the pool's mutex held by the caller, and the mutex is free
        // again on return, so a test can take it for its own query.
        L_MUTEX_LockWait(RES_AIS_DATA);
        T_NMEA_vAisCalculateCollisionValue();
        L_MUTEX_Unlock(RES_AIS_DATA);
    }

    std::unique_ptr<tessix_test::TempDir> m_root;
};

TEST_F(AisPool, ClosestApproachAgreesWithAFlatPlaneCalculation) {
    // Columns after the text: own course and speed, bearing and range, target course and speed.
    // Passing abeam: 4.8 miles at 6 degrees is 0.50 miles to the side and 4.77 ahead. Closing at
    // 20 knots that takes 14.3 minutes, with a closest approach of 0.50 miles, stored as 0.44.
    const Geometry cases[] = {
        {"head-on, straight at us", 0, 10, 0, 5, 180, 10},
        {"head-on, passing half a mile abeam", 0, 10, 6, 4.8, 180, 10},
        {"crossing from the right", 0, 12, 45, 4.243, 270, 12},
        {"overtaken from astern", 90, 6, 250, 2, 80, 15},
        {"converging at an angle", 30, 8, 300, 3, 100, 9},
        {"own boat at 0.2 knots", 0, 0.2, 0, 5, 180, 10},
        {"own boat stopped, ship crossing ahead", 0, 0, 20, 6, 270, 15},
        {"drifting own boat, ship 5 miles off closing at 20 knots: 15 minutes", 123, 0.2, 0, 5, 180, 20},
        {"both stopped", 0, 0, 0, 5, 180, 0},
        {"target moving away", 0, 5, 0, 3, 0, 12},
        {"target lying still ahead", 0, 10, 10, 2, 0, 0},
    };
    for (const Geometry& g : cases) {
        SCOPED_TRACE(g.what);
        // With the count back at 0, add() uses slot 0 in every case, which is the slot read below.
        memset(&s_aAisDB, 0, sizeof s_aAisDB);
        setOwn(g.ownCourse, g.ownKnots);
        add(1, g.bearing, g.range, g.cog, g.sog);
        compute();
        double tcpa, cpa;
        independent(g, &tcpa, &cpa);
        const aisTargetINFO& t = s_aAisDB.TargetStruct[0].aisInfo;
        // Two percent covers the difference between the chart projection and the flat plane, and
        // the fixed part leaves room when the expected value is 0. At 15 minutes the result may be
        // off by 0.4.
        EXPECT_NEAR(t.TCPA, tcpa, 0.02 * tcpa + 0.1);
        EXPECT_NEAR(t.CPA, cpa * kFactor, 0.02 * cpa + 0.02);
        EXPECT_TRUE(t.validityFlag[AIS_VALID_CPA]);
    }
}

TEST_F(AisPool, WithoutOwnPositionNothingChanges) {
    // A fresh database drops the own position that SetUp() stored.
    H_DATABASE_vInit();
    ais_DeviceInfo& e = add(1, 0, 2, 180, 10);
    // A marker value that the calculation has to leave in place when it has no own position to
    // work from.
    e.aisInfo.CPA = 42;
    compute();
    EXPECT_EQ(e.aisInfo.CPA, 42);
    // Wide limits, so that they cannot be the reason for the missing alarm: the target is 2 miles
    // off, well inside 5.
    setLimits(5, 30);
    EXPECT_FALSE(T_NMEA_bAisHasAlarm(&e)) << "no own position, no risk";
}

// The collision rule: a target already inside the limit, or whose closest approach is inside it
// soon enough, or that will be inside it when the time limit is up.
TEST_F(AisPool, CollisionRule) {
    struct Case {
        const char* what;
        float cpaLimit;
        U32 tcpaLimit;
        // The text inside the geometry stays empty in these cases, since the trace uses the one of
        // the case itself.
        Geometry g;
        bool alarm;
    };
    // The pair "after the time" has its closest approach after 12 minutes, with a limit of 10. By
    // then the target has come from 4.0 to 0.67 miles ahead and is 0.30 to the side, so 0.73 miles
    // off, stored as 0.64. That lies inside a limit of 1.0 and outside 0.5, hence one alarm and
    // one without.
    const Case cases[] = {
        {"0.8 (scaled) away, limit 1.0, moving apart",
         1.0f,
         1,
         {"", 0, 5, 180, 0.8 / kFactor, 180, 12},
         true},
        {"closest approach beyond the limit", 0.2f, 60, {"", 0, 10, 6, 4.8, 180, 10}, false},
        {"inside the limit within the time", 1.0f, 20, {"", 0, 10, 6, 4.8, 180, 10}, true},
        {"inside the limit after the time, near by then", 1.0f, 10, {"", 0, 10, 4.3, 4.011, 180, 10}, true},
        {"inside the limit after the time, still far", 0.5f, 10, {"", 0, 10, 4.3, 4.011, 180, 10}, false},
        {"moving apart", 1.0f, 60, {"", 0, 5, 0, 3, 0, 12}, false},
        // A drifting boat (its course is noise) and a ship 5 miles off coming straight at it at
        // 20 knots: 15 minutes to the closest approach.
        {"drifting, ship closing at 20 knots", 0.5f, 20, {"", 123, 0.2, 0, 5, 180, 20}, true},
        {"drifting, ship closing, still 1.7 miles off when the time is up",
         0.5f,
         10,
         {"", 123, 0.2, 0, 5, 180, 20},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memset(&s_aAisDB, 0, sizeof s_aAisDB);
        setOwn(c.g.ownCourse, c.g.ownKnots);
        setLimits(c.cpaLimit, c.tcpaLimit);
        ais_DeviceInfo& e = add(1, c.g.bearing, c.g.range, c.g.cog, c.g.sog);
        compute();
        // compute() has given the mutex back, so the query takes it again for itself.
        L_MUTEX_LockWait(RES_AIS_DATA);
        EXPECT_EQ(T_NMEA_bAisHasAlarm(&e), c.alarm) << "CPA " << e.aisInfo.CPA << " TCPA " << e.aisInfo.TCPA;
        L_MUTEX_Unlock(RES_AIS_DATA);
    }
}

TEST_F(AisPool, DeadReckoningFollowsTheLatitudeScale) {
    POINT cur = {1000000, 6000000}, fut;
    // Ten knots for 6 minutes is one nautical mile; the arguments are speed, course and minutes.
    T_NMEA_vCalFuturePos(&cur, &fut, 10, 90, 6);  // one nautical mile east
    POSITION a, b;
    nv_MeterToDegr(&cur, &a);
    nv_MeterToDegr(&fut, &b);
    // The longitude difference in minutes, shrunk by the cosine of the latitude, is the true
    // distance in miles. Adding the distance unscaled to the projected metres would come out too
    // short at this latitude.
    EXPECT_NEAR((b.lon - a.lon) * 60 * cos(a.lat * M_PI / 180), 1.0, 0.01);
    EXPECT_EQ(fut.y, cur.y);
    // Only the direction can be checked here: course 0 must still lead north, without wrapping
    // round to the south.
    T_NMEA_vCalFuturePos(&cur, &fut, 1e12, 0, 1e12);
    EXPECT_GT(fut.y, cur.y) << "absurd inputs stay defined";
}

TEST_F(AisPool, TimeOutsRemoveAndTellTheTargetListAfterTheLock) {
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), 10000, P_NORMAL);
    // The clock stands at 10000, so the ages are 960, 961, 959 and 5000 seconds. Only 959
    // survives, which fixes the limit: a target goes as soon as its age reaches 960. Targets 11
    // and 12 are neighbours, so removing the first moves the second into the slot just looked at.
    add(11, 0, 50, 0, 0, 10000 - 960);
    add(12, 0, 50, 0, 0, 10000 - 961);
    add(13, 0, 50, 0, 0, 10000 - 959);
    add(14, 0, 50, 0, 0, 10000 - 5000);
    // The target list shows the last target; its removal moves the selection onto the one left.
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    ASSERT_TRUE(T_NAV_vAisTargetListSetup());
    MSG_KEY_CHANGE down{};
    down.key = KEYBIT_CURSOR;
    down.state = KEY_DOWN;
    down.count = 1;
    down.cursor = CURSOR_SOUTH;
    // The selection starts on the first of four targets; three steps down reach 14, the last.
    for (int i = 0; i < 3; i++) T_NAV_EDIT_bHandleKeys(&down);
    U32 mmsi = 0;
    T_NAV_vAisListSelection(nullptr, &mmsi, nullptr);
    ASSERT_EQ(mmsi, 14u);
    T_NAV_vCheckAisAlarms();
    ASSERT_EQ(T_NMEA_u32GetAisNumOfTargets(), 1u)
        << "the sweep looks at the same index again after a removal";
    EXPECT_EQ(s_aAisDB.TargetStruct[0].aisInfo.MMSI, 13u);
    T_NAV_vAisListSelection(nullptr, &mmsi, nullptr);
    EXPECT_EQ(mmsi, 13u);
    T_NAV_EDIT_vResetState();

    // This drops the clock IDTM. The remaining target gets the oldest possible time of reception,
    // so only the missing clock can keep it in the pool.
    H_DATABASE_vInit();
    s_aAisDB.TargetStruct[0].ReceiveLastTime = 0;
    T_NAV_vCheckAisAlarms();
    EXPECT_EQ(T_NMEA_u32GetAisNumOfTargets(), 1u) << "without a clock nothing is timed out";
}

// The target list takes mutex 10 then 68; the sweep holds 68 while it removes. Both at once
// must finish.
TEST_F(AisPool, SweepAndTargetListTogetherDoNotDeadlock) {
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), 100000, P_NORMAL);
    // Read by the list task while the test thread sets it, hence atomic.
    std::atomic<bool> stop{false};
    tessix_test::TaskRunner list(tessix_test::kTestTasks[0], [&] {
        while (!stop) {
            // The order is the point: RES_NAV_EDIT first, then RES_AIS_DATA. If the sweep took
            // RES_NAV_EDIT while still holding RES_AIS_DATA, the two tasks would wait for each
            // other for good.
            L_MUTEX_LockWait(RES_NAV_EDIT);
            L_MUTEX_LockWait(RES_AIS_DATA);
            L_MUTEX_Unlock(RES_AIS_DATA);
            L_MUTEX_Unlock(RES_NAV_EDIT);
        }
    });
    tessix_test::TaskRunner sweep(tessix_test::kTestTasks[1], [&] {
        for (int round = 0; round < 300; round++) {
            L_MUTEX_LockWait(RES_AIS_DATA);
            // Heard at 0 with the clock at 100000, all five are overdue. The sweep empties the
            // pool, so the next round begins at slot 0 again.
            for (U32 i = 0; i < 5; i++) add(100 + i, 0, 1, 0, 0, 0);
            // The sweep must start without this task holding the pool's mutex, or the order of
            // locks inside it would not be put to the test.
            L_MUTEX_Unlock(RES_AIS_DATA);
            T_NAV_vCheckAisAlarms();
        }
    });
    EXPECT_TRUE(sweep.WaitFor(60000)) << "deadlock";
    // The list task is stopped after the sweep has ended, so the locks are contended during all
    // 300 rounds.
    stop = true;
    list.Join();
}

TEST_F(AisPool, IndexOfAnMmsiIsTheFirst) {
    add(7, 0, 1, 0, 0);
    add(8, 0, 1, 0, 0);
    // The same MMSI in slots 0 and 2: the search has to return 0.
    add(7, 0, 1, 0, 0);
    EXPECT_EQ(T_NMEA_s32GetAisIndex(7), 0);
    EXPECT_EQ(T_NMEA_s32GetAisIndex(8), 1);
    EXPECT_EQ(T_NMEA_s32GetAisIndex(9), -1);
    ais_DeviceInfo* p = nullptr;
    EXPECT_TRUE(T_NMEA_bScanAisPoints(2, &p));
    EXPECT_EQ(p, &s_aAisDB.TargetStruct[2]);
    // Three targets fill slots 0 to 2, so 3 is the first index past the end.
    EXPECT_FALSE(T_NMEA_bScanAisPoints(3, &p));
    EXPECT_EQ(p, &s_aAisDB.TargetStruct[2]) << "left alone past the end";
}

TEST_F(AisPool, ShipTypeTexts) {
    // Samples from the ranges and single types, with both ends of the table: 0 as well as 100 and
    // above give a single blank, not an empty text. The comparison is letter by letter, spelling
    // included.
    const struct {
        U32 type;
        const char* text;
    } cases[] = {{0, " "},
                 {20, "Wing in ground"},
                 {29, "Wing in ground"},
                 {30, "Fishing"},
                 {32, "Towing"},
                 {35, "Millitary"},
                 {39, "Reserved"},
                 {45, "High speed craft"},
                 {37, "Pleasure craft"},
                 {51, "Search and rescue"},
                 {54, "Vessel with antipollution"},
                 {57, "Spare for assignment"},
                 {59, "RR resolution N18"},
                 {65, "Passenger"},
                 {79, "Cargo"},
                 {80, "Tanker"},
                 {99, "Unknown"},
                 {100, " "},
                 {255, " "}};
    for (const auto& c : cases) {
        char text[AIS_SHIP_TYPE_TEXT_SIZE];
        // Filled with a visible character, so that a text left unwritten or without its terminator
        // shows up in the comparison.
        memset(text, 'x', sizeof text);
        T_NMEA_vGetShipTypeStr(c.type, 0, text);
        EXPECT_STREQ(text, c.text) << c.type;
    }
}

// Adds the alarm task's mailbox to the pool fixture. No alarm task takes part: next() receives its
// messages in its place.
class AisAlarm : public AisPool {
protected:
    void SetUp() override {
        AisPool::SetUp();
        // Stores M_ALARM as the mailbox entry TALR, with no time-out; next() and drain() read from
        // that same mailbox.
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateValueU32(FCC("IDTM"), 5000, P_NORMAL);
        setOwn(0, 10);
        setLimits(1.0f, 30);
    }
    // Messages a test left unread are freed here, so they do not turn up in the following test.
    void TearDown() override { drain(); }
    // The next message to the alarm task, its command and what it carried.
    struct Mail {
        CMD_ID cmd = CMD_ID_INVALID_ID;
        ALARM_PRIORITY prio = ALARM_PRIORITY_NONE;
        std::string text;  // the message carries its own copy
        bool hasText = false;
    };
    static Mail next() {
        Mail m;
        // An empty mailbox yields nullptr, and the Mail keeps CMD_ID_INVALID_ID. The tests use
        // that value to state that nothing was sent.
        MsgHeader* h = L_MBOX_Receive(M_ALARM);
        if (!h) return m;
        auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
        m.cmd = g->Cmd;
        if (m.cmd == CMD_ID_SET_ALARM) {
            auto* s = reinterpret_cast<ALARM_SET_MESSAGE*>(h);
            m.prio = s->Priority;
            m.hasText = s->pMessageString != nullptr;
            // The text is copied before the message is freed below; the pointer must not be used
            // after that.
            if (m.hasText) m.text = s->pMessageString;
            EXPECT_EQ(s->InitialToneID, TONE_GENERAL_ALERT);
            EXPECT_EQ(s->pFunctionAlarmCancel, &T_NAV_vAisAlarmCancelled);
        } else if (m.cmd == CMD_ID_CLEAR_ALARM) {
            m.prio = reinterpret_cast<ALARM_CLEAR_MESSAGE*>(h)->Priority;
        }
        H_MEMORY_vDumpMail(h);
        return m;
    }
    static void drain() {
        while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) H_MEMORY_vDumpMail(h);
    }
};

TEST_F(AisAlarm, RaisedOnceWithTheWholeMmsiAndClearedWhenTheRiskEnds) {
    // Dead ahead at half a mile and closing, so already inside the limit of 1.0. The second target
    // lies still 40 miles to the east and must raise nothing. Both were heard at the present clock
    // value, so no time-out interferes.
    add(123456789, 0, 0.5, 180, 10, 5000);
    add(222, 90, 40, 0, 0, 5000);
    compute();
    T_NAV_vCheckAisAlarms();
    Mail m = next();
    ASSERT_EQ(m.cmd, CMD_ID_SET_ALARM);
    EXPECT_EQ(m.prio, AIS_CPA_ALARM);
    ASSERT_TRUE(m.hasText);
    const std::string shown = m.text;
    EXPECT_EQ(shown, "AIS Alarm for <123456789>") << "the MMSI whole";
    EXPECT_EQ(next().cmd, CMD_ID_INVALID_ID) << "one alarm, one target";
    T_NAV_vCheckAisAlarms();
    EXPECT_EQ(next().cmd, CMD_ID_INVALID_ID) << "raised once while the risk lasts";

    // The target goes silent and is removed.
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), 5000 + 960, P_NORMAL);
    // Both targets are now exactly 960 seconds old, the age at which they go. No message may be
    // left by the removal, since the next one read below has to be the new alarm.
    T_NAV_vCheckAisAlarms();
    EXPECT_EQ(T_NMEA_u32GetAisNumOfTargets(), 0u);

    // A new risk that ends while showing is cleared; one the user acknowledged is not.
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), 9000, P_NORMAL);
    // The pool is empty, so this is slot 0. The reference stays good because the sweeps below
    // remove nothing.
    ais_DeviceInfo& t = add(333, 0, 0.5, 180, 10, 9000);
    compute();
    T_NAV_vCheckAisAlarms();
    EXPECT_EQ(next().cmd, CMD_ID_SET_ALARM);
    // One degree north is 60 miles. At a closing speed of 20 knots the target covers only 10 of
    // them within the 30 minutes, so the risk is over.
    t.aisInfo.Latitude += 1;
    // The alarm check works on the calculated values, so they are renewed after each move and
    // before the sweep.
    compute();
    T_NAV_vCheckAisAlarms();
    m = next();
    EXPECT_EQ(m.cmd, CMD_ID_CLEAR_ALARM);
    EXPECT_EQ(m.prio, AIS_CPA_ALARM);
    t.aisInfo.Latitude -= 1;
    compute();
    T_NAV_vCheckAisAlarms();
    EXPECT_EQ(next().cmd, CMD_ID_SET_ALARM);
    // Stands for the user's acknowledgement: the same function the alarm message carries for its
    // cancellation.
    T_NAV_vAisAlarmCancelled();
    t.aisInfo.Latitude += 1;
    compute();
    T_NAV_vCheckAisAlarms();
    EXPECT_EQ(next().cmd, CMD_ID_INVALID_ID) << "acknowledged: nothing to clear";
    // The mark has to be down again once the risk is over, not merely the mailbox empty.
    EXPECT_FALSE(t.bAisAlarmCleared);
}

}  // namespace

// The navigation actions driven by key mail and menu actions: marks, go-to and route travel,
// skip, arrival, man overboard, the chart cursor's steps and snapping, zoom, delete-all, and the
// refusals; checked on the store, the published keys and the key clicks.

#include "nav/t_nav_actions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "chartsource/u_chart_generic_priv.h"
#include "fixtures/fishspot_cards.h"
#include "fixtures/key_clicks.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tresset_cards.h"
#include "lakechart/t_lure_cast.h"
#include "lakechart/u_vyd.h"
#include "lakechart/vyd_interface.h"
#include "nav/t_nav_conf.h"
#include "nav_unit.h"
#include "navscreens/t_nav_edit.h"
#include "navstore/t_nav_group_data.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/u_mail.h"

namespace {

using tessix_test::kBad;
using tessix_test::kGood;
using tessix_test::takeClicks;

TESSIX_PROCESS_PER_TEST(NavActions);
TESSIX_PROCESS_PER_TEST(NavCursor);

// Mercator metres: ten degrees of longitude at about 111319.5 m each give 1113195. Tests place
// their points as offsets from here, so an offset of 1000 is 1000 of these metres.
constexpr S32 kBoatX = 1113195, kBoatY = 5591295;  // about 45 N 10 E

// Starts each test with a fix, a full-window chart view, no navigation and no cursor. The helpers
// send keys, make waypoints and routes, and read back the published keys.
class NavActions : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        // The base fixture lets "TALR" name the alarm mailbox. Without the key that mailbox stays
        // free for the export test, which uses it for the card task's mail.
        H_DATABASE_vDeleteEntry(FCC("TALR"));
        H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
        // Minus one stands for no current route; the saved route's slot is published here once
        // travel starts.
        H_DATABASE_bUpdateValueS32(FCC("CCRT"), -1, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_FULL_WINDOW, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("ICAC"), FALSE, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("ICWP"), NAV_NO_INDEX, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("ITWP"), NAV_NO_INDEX, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("IGWP"), NAV_NO_INDEX, P_NORMAL);
        fix(kBoatX, kBoatY);
        // Reading the clicks also clears them, so the first check in a test sees only what that
        // test caused.
        takeClicks();
    }
    // Takes longitude first, as x, and latitude second, as y, but publishes the latitude first.
    // The types and units are given because the keys may not exist yet.
    static void fix(S32 x, S32 y) {
        H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), y, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(FCC("ILON"), x, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 0.0f, P_NORMAL);
    }
    // Deletes the position keys, since a position of zero would still be a valid fix.
    static void noFix() {
        H_DATABASE_vDeleteEntry(FCC("ILAT"));
        H_DATABASE_vDeleteEntry(FCC("ILON"));
    }
    // One key event as the keyboard task mails it.
    static void key(U32 bit, KEY_STATE state, CURSOR_POSITION dir = CURSOR_ILLEGAL, U32 count = 1) {
        // Allocated zeroed from the mail pools and handed to the handler just as received mail is;
        // the test does not free it. The handler runs in the caller's task, so its effects can be
        // checked right after the call.
        auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        m->Header.Cmd = CMD_ID_KEY_CHANGE;
        m->key = bit;
        m->state = state;
        m->cursor = dir;
        m->count = count;
        T_NAV_vHandleMessage(&m->Header.msghdr);
    }
    // Stores a point at an offset from the boat and returns its slot, which is the number that
    // routes and the published keys use.
    static U16 waypoint(S32 dx, S32 dy, U8 status = WPT_STATUS_WAYPOINT) {
        WAYPOINT w{};
        w.u8Status = status;
        w.pt = POINT{kBoatX + dx, kBoatY + dy};
        return T_NAV_nAddWaypoint(&w, FALSE);
    }
    static U16 route(const std::vector<U16>& points) {
        ROUTE r{};
        // The count doubles as the next free index, so the points are stored in the order given.
        for (U16 p : points) r.anWaypoint[r.nCount++] = p;
        return T_NAV_nAddRoute(&r);
    }
    static U32 u32(const char (&k)[5]) {
        // Starts from a value that no test expects, so a key that is missing does not pass for a
        // zero.
        U32 v = 0xDEAD;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    static S32 s32(const char (&k)[5]) {
        S32 v = -999;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
    static std::vector<U16> current() {
        // The route belongs to the navigation data and is copied under its lock; the tests then
        // compare the copy with the lock released.
        L_MUTEX_LockWait(RES_NAV_DATA);
        std::vector<U16> v(s_CurrentRoute.anWaypoint, s_CurrentRoute.anWaypoint + s_CurrentRoute.nCount);
        L_MUTEX_Unlock(RES_NAV_DATA);
        return v;
    }
    static U8 status(U16 slot) {
        const WAYPOINT* p = T_NAV_pGetWaypoint(slot);
        // A slot without a record reads as status 0 and does not crash the check.
        return p ? p->u8Status : 0;
    }
    void TearDown() override {
        // The queued questions and the navigation state outlive a test in this process.
        while (T_NAV_CONF_u32Count()) T_NAV_CONF_vReset(0);
    }
};

TEST_F(NavActions, MarkKeyMakesOneWaypointPerSpotAndNeedsAFix) {
    // Counts are compared with this one, so the test does not depend on what the loaded store
    // already holds.
    const S32 before = T_NAV_TWR_nGetWaypointCount();
    key(KEYBIT_MARK, KEY_DOWN);
    key(KEYBIT_MARK, KEY_UP);
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), before + 1);
    const U16 made = T_NAV_nFindWaypointAtPosition(POINT{kBoatX, kBoatY}, FALSE);
    ASSERT_NE(made, NAV_NO_INDEX);
    EXPECT_EQ(status(made), WPT_STATUS_WAYPOINT);
    // No receiver date ("IDTM") yet: dated all the same, and filed, so that the next start keeps it.
    ASSERT_FALSE(H_DATABASE_bFetch(FCC("IDTM"), nullptr));
    EXPECT_NE(T_NAV_pGetWaypoint(made)->u32DateTime, 0u);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(T_NAV_GROUP_DATA_nGetDefaultGroup(), made));
    key(KEYBIT_MARK, KEY_DOWN);
    key(KEYBIT_MARK, KEY_UP);
    EXPECT_EQ(takeClicks(), kGood) << "the waypoint already there is named, not doubled";
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), before + 1);

    // Without a fix and without a cursor there is no place to mark: the key is refused and the
    // count stays.
    noFix();
    key(KEYBIT_MARK, KEY_DOWN);
    key(KEYBIT_MARK, KEY_UP);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), before + 1);
}

TEST_F(NavActions, GoToWithoutAFixIsRefused) {
    const U16 a = waypoint(1000, 1000);
    noFix();
    T_NAV_vGoToWaypoint(a);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(u32("INIP"), 0u);
    // No start point may be left behind either, so the current route has to be empty.
    EXPECT_TRUE(current().empty());
}

TEST_F(NavActions, GoToThenAppendsAndSaveStoresThePointsAfterTheStart) {
    const U16 a = waypoint(1000, 0), b = waypoint(2000, 500);
    T_NAV_vGoToWaypoint(a);
    EXPECT_EQ(takeClicks(), kGood);
    ASSERT_EQ(current().size(), 2u);
    // The start is a new temporary waypoint, so its slot is known only from the current route.
    const U16 start = current()[0];
    EXPECT_EQ(status(start), WPT_STATUS_TEMPORARY) << "START at the boat";
    EXPECT_EQ(u32("INIP"), 1u);
    EXPECT_EQ(u32("IOWP"), start);
    EXPECT_EQ(u32("IDWP"), a);
    // While navigation runs, a go-to extends the route at its end and does not replace it.
    T_NAV_vGoToWaypoint(b);
    T_NAV_vGoToWaypoint(b);  // the last point again: nothing appended
    EXPECT_EQ(current(), (std::vector<U16>{start, a, b}));
    T_NAV_vSaveCurrentRoute();
    EXPECT_EQ(takeClicks(), kGood);
    S32 last = s32("CLRT");
    // Checked while still signed: a -1 cast to U16 would become 65535 and be taken for a slot.
    ASSERT_GE(last, 0);
    const ROUTE* r = T_NAV_pGetRoute((U16)last);
    ASSERT_NE(r, nullptr);
    // The current route has three points, the start, a and b; the saved one leaves out the
    // temporary start, which is deleted when navigation ends.
    ASSERT_EQ(r->nCount, 2u);
    EXPECT_EQ(r->anWaypoint[0], a);
    EXPECT_EQ(r->anWaypoint[1], b);

    // Ending navigation deletes the temporary start and clears the leg.
    T_NAV_vEndNavigationNow();
    EXPECT_EQ(u32("INIP"), 0u);
    EXPECT_EQ(status(start), WPT_STATUS_FREE);
    EXPECT_TRUE(current().empty());
}

TEST_F(NavActions, RouteTravelForwardReverseAndFromAPoint) {
    std::vector<U16> p;
    for (int i = 0; i < 5; i++) p.push_back(waypoint(1000 * (i + 1), 0));
    const U16 r = route(p);
    ASSERT_NE(r, NAV_NO_INDEX);
    struct Case {
        BOOLEAN reverse;
        S32 cursorPoint;  // -1: the whole route
        std::vector<U16> points;
        // The index of the destination within the current route, where index 0 is the start at the
        // boat. The first route point is therefore 1, and the third is 3.
        U32 inip;
    } const cases[] = {
        {FALSE, -1, {p[0], p[1], p[2], p[3], p[4]}, 1},
        {TRUE, -1, {p[4], p[3], p[2], p[1], p[0]}, 1},
        {TRUE, 2, {p[4], p[3], p[2], p[1], p[0]}, 3},   // from point 3 in reverse
        {FALSE, 2, {p[0], p[1], p[2], p[3], p[4]}, 3},  // from point 3 forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reverse " << (int)c.reverse << " from " << c.cursorPoint);
        if (c.cursorPoint < 0) {
            T_NAV_vTravelSavedRoute(r, 0, c.reverse);
        } else {
            // The point functions take no arguments: they read the point from "ICWP" and the route
            // from "IRT0".
            H_DATABASE_bUpdateValueU32(FCC("ICWP"), p[c.cursorPoint], P_NORMAL);
            H_DATABASE_bUpdateValueS32(FCC("IRT0"), r, P_NORMAL);
            c.reverse ? T_NAV_vReverseFromPoint0() : T_NAV_vForwardFromPoint0();
        }
        EXPECT_EQ(takeClicks(), kGood);
        std::vector<U16> got = current();
        // The five route points and the start in front of them. Travel from a point keeps the
        // points already passed and only begins at a later index.
        ASSERT_EQ(got.size(), c.points.size() + 1);
        EXPECT_EQ(std::vector<U16>(got.begin() + 1, got.end()), c.points);
        EXPECT_EQ(u32("INIP"), c.inip);
        EXPECT_EQ(u32("IDWP"), got[c.inip]);
        EXPECT_EQ(s32("CCRT"), (S32)r);
        // Cancelling may leave a question waiting. The queue is emptied and navigation ended
        // outright, so that the next row starts fresh.
        T_NAV_vCancelNavigation();
        while (T_NAV_CONF_u32Count()) T_NAV_CONF_vReset(0);
        T_NAV_vEndNavigationNow();
        takeClicks();
    }
    // A point the route does not hold starts nothing and gives no click.
    H_DATABASE_bUpdateValueU32(FCC("ICWP"), waypoint(9000, 9000), P_NORMAL);
    T_NAV_vForwardFromPoint0();
    EXPECT_EQ(takeClicks(), tessix_test::kNoClick);
    EXPECT_EQ(u32("INIP"), 0u);
}

TEST_F(NavActions, SkipAndArrivalAdvanceAndEndAtTheLastPoint) {
    // The current route becomes start, a, t, b. The temporary t in the middle shows what skipping
    // does to a point that nobody saved.
    const U16 a = waypoint(1000, 0), b = waypoint(2000, 0), t = waypoint(1500, 300, WPT_STATUS_TEMPORARY);
    const U16 r = route({a, t, b});
    T_NAV_vTravelSavedRoute(r, 0, FALSE);
    EXPECT_EQ(u32("IDWP"), a);
    // Arrival at a makes it the origin and moves the destination from index 1 to index 2, which is
    // t.
    T_NAV_vOnArrival(nullptr);
    EXPECT_EQ(u32("INIP"), 2u);
    EXPECT_EQ(u32("IOWP"), a);
    EXPECT_EQ(u32("IDWP"), t);
    T_NAV_vSkipNextWaypoint();
    EXPECT_EQ(takeClicks(), kGood);
    // With t removed the route is start, a, b, so index 2 stays and now means b.
    EXPECT_EQ(u32("INIP"), 2u) << "the point after the skipped one moves into its place";
    EXPECT_EQ(u32("IDWP"), b);
    EXPECT_EQ(status(t), WPT_STATUS_FREE) << "a skipped temporary point is deleted";
    // At the last point of a route of more than two points the end asks to save first.
    T_NAV_vSkipCurrentRouteWaypoint();
    EXPECT_EQ(T_NAV_CONF_u32Count(), 1u);
    EXPECT_EQ(u32("INIP"), 2u);
    T_NAV_vEndNavigationNow();
    EXPECT_EQ(T_NAV_CONF_u32Count(), 0u) << "ending removes the save question";

    // A go-to ends at its destination without a question, and the arrival's completion runs.
    T_NAV_vGoToWaypoint(a);
    // Static, so that the lambda can count without a capture; it is set to zero separately because
    // a static initialiser runs only once.
    static int completions;
    completions = 0;
    T_NAV_vOnArrival([] { completions++; });
    EXPECT_EQ(u32("INIP"), 0u);
    EXPECT_EQ(T_NAV_CONF_u32Count(), 0u);
    EXPECT_EQ(completions, 1);
}

TEST_F(NavActions, ArrivalByTheAlarmTimeOutMovesToTheNextLeg) {
    const U16 a = waypoint(1000, 0), b = waypoint(2000, 0);
    const U16 r = route({a, b});
    T_NAV_vTravelSavedRoute(r, 0, FALSE);
    H_DATABASE_bUpdateValueFloat(FCC("SNAA"), 50.0f, P_NORMAL);
    // Arrival alarm raised; without an answer it times out and the arrival step runs.
    for (int i = 0; i < 40 && u32("INIP") == 1; i++)
        T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, TRUE, T_NAV_vOnArrival);
    // The loop ends as soon as the index leaves 1, so a 2 here means exactly one step was taken.
    // The 40 passes only keep the test from running forever if no time-out comes.
    EXPECT_EQ(u32("INIP"), 2u);
    EXPECT_EQ(u32("IDWP"), b);
}

TEST_F(NavActions, ManOverboardReplacesNavigationUntilCancelled) {
    const U16 a = waypoint(1000, 0), m = waypoint(-50, -50, WPT_STATUS_MOB);
    T_NAV_vGoToWaypoint(a);
    takeClicks();
    T_NAV_vInitiateMOB(m);
    EXPECT_EQ(takeClicks(), kGood);
    // The same waypoint is both origin and destination, so the earlier route to a is gone
    // entirely.
    EXPECT_EQ(current(), (std::vector<U16>{m, m}));
    EXPECT_EQ(u32("ITWP"), m);
    EXPECT_EQ(u32("INIP"), 1u);
    EXPECT_TRUE(T_NAV_bIsMOBInProgress());
    T_NAV_vHandleGoTo();
    // Looks at the refusal click only; the unchanged route below shows that nothing was started.
    EXPECT_TRUE(takeClicks().bad) << "no new navigation during man overboard";
    EXPECT_EQ(current(), (std::vector<U16>{m, m}));
    T_NAV_vCancelMOB();
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_FALSE(T_NAV_bIsMOBInProgress());
    EXPECT_EQ(u32("ITWP"), NAV_NO_INDEX);
    EXPECT_EQ(u32("INIP"), 0u);
    // Ending navigation deletes temporary points, but this one has a status of its own and must
    // survive.
    EXPECT_EQ(status(m), WPT_STATUS_MOB) << "the point stays";

    T_NAV_vInitiateMOB(2999);  // a free slot
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_FALSE(T_NAV_bIsMOBInProgress());
}

TEST_F(NavActions, TargetAndGridExcludeEachOther) {
    const U16 a = waypoint(100, 0);
    T_NAV_vGridWaypoint(a);
    EXPECT_EQ(takeClicks(), kGood);
    T_NAV_vTargetWaypoint(a);
    // Choosing a target removes the grid without the click that removing it would give, and gives
    // none for the target.
    EXPECT_EQ(takeClicks(), tessix_test::kNoClick) << "the grid goes silently";
    EXPECT_EQ(u32("IGWP"), NAV_NO_INDEX);
    EXPECT_EQ(u32("ITWP"), a);
    T_NAV_vRemoveTarget();
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(u32("ITWP"), NAV_NO_INDEX);
}

class NavCursor : public NavActions {
protected:
    void SetUp() override {
        NavActions::SetUp();
        // With this scale a step of n pixels changes the position by n, so the tests can state
        // steps in metres directly.
        H_DATABASE_bUpdateValueS32(FCC("ICPM"), 1 << 20, P_NORMAL);  // a pixel a metre
        H_DATABASE_bUpdateValueFloat(FCC("ICHH"), 0.0f, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SCOR"), 0, P_NORMAL);
    }
    static S32 y() { return s32("ICLT"); }
};

TEST_F(NavCursor, StepsGrowWithTheRepeatCount) {
    // A short press shows: eight pixels, not the table's one.
    key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_NORTH, 1);
    EXPECT_EQ(u32("ICAC"), (U32)TRUE);
    EXPECT_EQ(y(), kBoatY + 8);
    struct Step {
        U32 count;
        // The expected move for each repeat count, as the difference from the position before that
        // key and not from the boat.
        S32 pixels;
    } const steps[] = {{2, 8}, {3, 13}, {10, 55}, {11, 57}, {20, 75}};
    for (const Step& s : steps) {
        const S32 before = y();
        key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_NORTH, s.count);
        EXPECT_EQ(y() - before, s.pixels) << "repeat " << s.count;
    }
    const S32 x = s32("ICLN");
    key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_SOUTH_WEST, 1);
    // A diagonal press moves the full eight pixels on each axis; the step is not shortened to
    // about 5.7 to keep its length.
    EXPECT_EQ(s32("ICLN"), x - 8);
    // Exit puts the cursor away.
    key(KEYBIT_EXIT, KEY_DOWN);
    EXPECT_EQ(u32("ICAC"), (U32)FALSE);
    EXPECT_EQ(takeClicks().good, true);
}

TEST_F(NavCursor, ReleaseSnapsToANearbyWaypointAndTheFifthRepeatLeavesIt) {
    // One press takes the cursor 8 north, which leaves it 6 short of this waypoint and near enough
    // to snap.
    const U16 w = waypoint(0, 14);
    key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_NORTH, 1);
    key(KEYBIT_CURSOR, KEY_UP, CURSOR_NORTH, 1);
    T_NAV_vHandleCursorStop();  // the 600-tick replay
    EXPECT_EQ(u32("ICWP"), w);
    EXPECT_EQ(y(), kBoatY + 14);
    // Holding the key, counts 2 to 5 leave the cursor on the waypoint, and count 6 moves it off
    // again. Without this hold a cursor could not rest on a point while the key repeats.
    for (U32 n = 2; n <= 5; n++) {
        key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_NORTH, n);
        EXPECT_EQ(y(), kBoatY + 14) << "repeat " << n << " held on the waypoint";
    }
    key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_NORTH, 6);
    EXPECT_GT(y(), kBoatY + 14);
}

TEST_F(NavCursor, TheTaskReplaysTheReleaseAfter600TicksToSnap) {
    // With the key removed first, its return below proves that the task itself has started and
    // published its mailbox.
    H_DATABASE_vDeleteEntry(FCC("TNAV"));
    // The mailbox's semaphore has to exist before the task starts to wait on it.
    L_MBOX_DefineSema(M_NAV, SEMA_MBOX_NAV);
    tessix_test::TestClock clock;
    tessix_test::TaskRunner task(tessix_test::kTestTasks[0], T_NAV_vMain);
    // The test never asks the task's main function to return, so it is not joined.
    task.Abandon();
    ASSERT_TRUE(clock.advanceUntil([] { return H_DATABASE_bFetchU32(FCC("TNAV"), nullptr); }, 1000));
    const U16 w = waypoint(0, 15);
    auto mail = [](KEY_STATE state, U32 count) {
        auto* m = U_MAIL_pNew<MSG_KEY_CHANGE>(CMD_ID_KEY_CHANGE);
        m->key = KEYBIT_CURSOR;
        m->state = state;
        m->cursor = CURSOR_NORTH;
        m->count = count;
        // From here the message belongs to the mailbox; the navigation task handles it in its own
        // time, so the checks below wait with the clock.
        U_MAIL_bPost(M_NAV, m, KEY_MAIL_PRIORITY);
    };
    mail(KEY_DOWN, 1);
    mail(KEY_UP, 1);
    // Waits until the press has been handled, so that the 590 ticks below are counted from a
    // cursor that has already moved.
    ASSERT_TRUE(clock.advanceUntil([] { return y() == kBoatY + 8; }, 100));
    clock.advance(590);
    EXPECT_EQ(u32("ICWP"), NAV_NO_INDEX) << "not before the cursor stopped";
    ASSERT_TRUE(clock.advanceUntil([w] { return u32("ICWP") == w; }, 100));
    EXPECT_EQ(y(), kBoatY + 15);
    // A press within the 600 ticks stops the replay.
    mail(KEY_DOWN, 1);
    mail(KEY_UP, 1);
    // Half of the waiting time: the replay is still pending when the next press arrives.
    clock.advance(300);
    const S32 at = y();
    mail(KEY_DOWN, 1);
    // Longer than the 600 ticks, so a replay that was not stopped would have run by now. The last
    // press is not released and starts no new one.
    clock.advance(1000);
    EXPECT_EQ(y(), at + 8) << "moved once, no snap back";
}

TEST_F(NavCursor, WithoutAScaleOrOutsideAChartTheKeyIsRefused) {
    // A scale of zero gives no length for a pixel, so the key must be refused before any step is
    // worked out.
    H_DATABASE_bUpdateValueS32(FCC("ICPM"), 0, P_NORMAL);
    key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_NORTH, 1);
    EXPECT_EQ(takeClicks(), kBad);
    // The scale is put back so that the second refusal can only come from the view.
    H_DATABASE_bUpdateValueS32(FCC("ICPM"), 1 << 20, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), SONAR_VIEW_PRIORITY, P_NORMAL);
    key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_NORTH, 1);
    EXPECT_EQ(takeClicks(), kBad);
}

TEST_F(NavCursor, MapOffsetIsTheCursorLessTheBoat) {
    T_NAV_vSetMapOffset();
    EXPECT_EQ(takeClicks(), kBad) << "no cursor";
    // Repeat count 10 moves 55 pixels on each axis, and the cursor starts at the boat, so both
    // offsets come out as 55.
    key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_NORTH_EAST, 10);
    // Drops the clicks of the cursor key, so that the next check sees only the offset's own.
    takeClicks();
    T_NAV_vSetMapOffset();
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(s32("SCOT"), 55);
    EXPECT_EQ(s32("SCON"), 55);
    // Once the offset is set, the cursor is put away.
    EXPECT_EQ(u32("ICAC"), (U32)FALSE);
    // An active cursor whose position is gone is refused, not fatal.
    H_DATABASE_bUpdateValueU32(FCC("ICAC"), TRUE, P_NORMAL);
    H_DATABASE_vDeleteEntry(FCC("ICLT"));
    T_NAV_vSetMapOffset();
    EXPECT_EQ(takeClicks(), kBad);
}

TEST_F(NavCursor, CursorToALakeTakesItsPositionLessTheMapOffsetAndItsScale) {
    tessix_test::TempDir root;
    // Replaces the root set by the base fixture with an empty one, so that only the lakes written
    // here can be found.
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    U_CHART_GENERIC_vResetLayerLists();
    tessix_test::setLakeList(0);
    T_NAV_vSelectLakeListToCursorTo();
    T_NAV_vSelectLQLakeListToCursorTo();
    EXPECT_EQ(takeClicks(), kBad) << "both lists empty";

    tessix_test::setLakeList(1);
    const POSITION at = {45.0, -93.0};
    POINT lake;
    // The expected position is worked out with the chart's own conversion, so it is rounded in the
    // same way as the cursor's.
    ASSERT_TRUE(NV_bSucceeded(nv_DegrToMeter(&at, &lake)));
    const S32 scale = U_CHART_GENERIC_s32LakeListGetChartScale(0);
    // Must not be zero, otherwise the scale check further down could not tell a copied value from
    // an unset one.
    ASSERT_GT(scale, 0);
    T_NAV_vSelectLakeListToCursorTo();
    EXPECT_EQ(takeClicks(), kGood);
    // Choosing a lake list leaves the edit state at waypoint selection; the reset that follows
    // keeps it from affecting the next steps.
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_SELECT_WAYPOINT);
    T_NAV_EDIT_vResetState();
    // The list holds one lake, at index 0, so 3 is past its end.
    T_NAV_vCursorToLakeList(3);
    EXPECT_EQ(takeClicks(), kBad) << "no such lake";
    H_DATABASE_bUpdateValueS32(FCC("SCON"), 100, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SCOT"), -40, P_NORMAL);
    T_NAV_vCursorToLakeList(0);
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(u32("ICAC"), (U32)TRUE);
    // The offset is subtracted on both axes: 100 less in longitude, and 40 more in latitude
    // because that offset is negative.
    EXPECT_EQ(s32("ICLN"), lake.x - 100);
    EXPECT_EQ(s32("ICLT"), lake.y + 40);
    EXPECT_EQ(u32("SNCS"), (U32)scale);
    // The left pane of a chart-and-chart view keeps its own scale.
    H_DATABASE_bUpdateValueU32(FCC("SNCS"), 9, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_PLUS_CHART_VIEW_PRIORITY, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_LEFT_WINDOW, P_NORMAL);
    T_NAV_vCursorToLakeList(0);
    EXPECT_EQ(u32("SNCL"), (U32)scale);
    EXPECT_EQ(u32("SNCS"), 9u);
    EXPECT_EQ(takeClicks(), kGood);
    noFix();
    T_NAV_vCursorToLakeList(0);
    EXPECT_EQ(takeClicks(), kBad) << "no fix";
    H_DATABASE_bUpdateValueS32(FCC("SCON"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SCOT"), 0, P_NORMAL);
    // The lists loaded from the temporary root are dropped and the normal source restored before
    // that folder goes.
    U_CHART_GENERIC_vResetLayerLists();
    U_CHART_GENERIC_bLoadXQLakeList();
    U_CHART_GENERIC_vSetChartSourceMode(CSM_NORMAL);
    unsetenv("TESSIX_ROOT");
}

TEST(NavLakeLists, CardFlagsChooseTheListsToLoad) {
    tessix_test::vInitRuntime();  // the list's records come from the pools
    tessix_test::TempDir root;
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    tessix_test::FishLake a, b;
    a.name = "Alder", a.folder = "alder";
    // Each card gets one lake with a different name, so the list's contents tell which cards were
    // read.
    b.name = "Birch", b.folder = "birch";
    tessix_test::writeFishCard(root.path() + "/mnt/mmc0", {a});
    tessix_test::writeFishCard(root.path() + "/mnt/mmc1", {b});
    struct Case {
        // One flag for each card, as passed to the loader. The rows share one list: the last, with
        // both flags zero, expects the same lake as the row before it, so their order matters.
        U32 card0, card1;
        std::vector<std::string> lakes;
    } const cases[] = {{1, 0, {"Alder"}}, {1, 1, {"Alder", "Birch"}}, {0, 1, {"Birch"}}, {0, 0, {"Birch"}}};
    for (const Case& c : cases) {
        EXPECT_TRUE(T_NAV_vLoadVydLakelist(c.card0, c.card1));
        std::vector<std::string> lakes;
        for (U32 i = 0; i < U_VYD_u32NumberOfRecords(); i++) lakes.push_back(U_VYD_pGetLakeName(i));
        EXPECT_EQ(lakes, c.lakes) << c.card0 << c.card1;
    }
    // With the card folders gone the load has to fail, and the calls below then work on an empty
    // list.
    std::filesystem::remove_all(root.path() + "/mnt");
    EXPECT_FALSE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0));
    unsetenv("TESSIX_ROOT");
    // Without loaded lake data the fishing-spot choice opens the list, which is empty.
    T_NAV_vSelectLQLake();
    // A lake the list does not hold opens no panel.
    T_NAV_vCursorToLQLakeList(7);
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp());
}

TEST_F(NavActions, ZoomStepsWithinItsRange) {
    struct Case {
        // Zooming in lowers the index and zooming out raises it. The ends are 8 and 25: there the
        // index stays and the key gives the refusal click.
        U32 bit, index, expect;
        bool good;
    } const cases[] = {
        {KEYBIT_ZOOM_IN, 9, 8, true},
        {KEYBIT_ZOOM_IN, 8, 8, false},
        {KEYBIT_ZOOM_OUT, 24, 25, true},
        {KEYBIT_ZOOM_OUT, 25, 25, false},
    };
    for (const Case& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("SNCS"), c.index, P_NORMAL);
        key(c.bit, KEY_DOWN);
        key(c.bit, KEY_UP);
        EXPECT_EQ(u32("SNCS"), c.expect) << c.index;
        EXPECT_EQ(takeClicks(), c.good ? kGood : kBad) << c.index;
    }
}

TEST_F(NavActions, RefusalsOfDeletionWhileDataIsInUse) {
    const U16 a = waypoint(1000, 0), b = waypoint(2000, 0);
    route({a, b});
    H_DATABASE_bUpdateValueU32(FCC("ICWP"), a, P_NORMAL);
    T_NAV_vDeleteCursorWaypoint();
    EXPECT_EQ(takeClicks(), kBad) << "a route's waypoint";
    EXPECT_EQ(status(a), WPT_STATUS_WAYPOINT);

    // A value other than zero, so that a reset of the counter would show.
    H_DATABASE_bUpdateValueU32(FCC("SWCN"), 7, P_NORMAL);
    T_NAV_vGoToWaypoint(b);
    takeClicks();
    T_NAV_vDeleteAllNavData();
    EXPECT_EQ(takeClicks(), kBad) << "delete-all while navigating";
    // The refusal has to come before the question, so nothing may be waiting for an answer.
    EXPECT_EQ(T_NAV_CONF_u32Count(), 0u);
    EXPECT_EQ(u32("SWCN"), 7u) << "the name counters stay when nothing is deleted";
    T_NAV_vEndNavigationNow();
    T_NAV_vDeleteAllNavData();
    // The good click only accepts the request; the deletion waits for the answer, so the counter
    // is still 7.
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(T_NAV_CONF_u32Count(), 1u) << "asked first";
    EXPECT_EQ(u32("SWCN"), 7u) << "not reset before the answer";
}

TEST_F(NavActions, ADeletedDestinationMovesTheLegOn) {
    const U16 a = waypoint(1000, 0), b = waypoint(2000, 0), c = waypoint(3000, 0);
    // The current route is start, a, b, c, and after the first arrival the destination is b at
    // index 2.
    const U16 r = route({a, b, c});
    T_NAV_vTravelSavedRoute(r, 0, FALSE);
    T_NAV_vOnArrival(nullptr);  // heading for b
    ASSERT_EQ(u32("IDWP"), b);
    T_NAV_vUpdateCurrentRouteArray(a);  // a point behind the boat
    // Removing a shifts the later points down, so the index drops from 2 to 1 to stay on b.
    EXPECT_EQ(u32("INIP"), 1u);
    EXPECT_EQ(u32("IDWP"), b);
    T_NAV_vUpdateCurrentRouteArray(b);  // the destination
    // Removing b leaves start and c: the index stays at 1 and now means c, so travel goes on to
    // the next point.
    EXPECT_EQ(u32("INIP"), 1u);
    EXPECT_EQ(u32("IDWP"), c);
    T_NAV_vUpdateCurrentRouteArray(c);  // the last one
    // Only the start is left, which is no leg, so navigation ends.
    EXPECT_EQ(u32("INIP"), 0u);
}

TEST_F(NavActions, TrackSaveAndTheFiftyFirstTrackIsRefused) {
    POINT p{kBoatX, kBoatY};
    for (int i = 0; i < MAX_TRACKS; i++) {
        U_NAV_vAddTrackPoint(&s_CurrentTrack, p, 0, FALSE);
        T_NAV_vSaveCurrentTrack();
        // Stops at the first refusal, since the check after the loop means something only with
        // every slot filled.
        ASSERT_EQ(takeClicks(), kGood) << i;
        // Saving empties the current track; without that, the next one would begin with the points
        // of the last.
        EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 0u);
    }
    U_NAV_vAddTrackPoint(&s_CurrentTrack, p, 0, FALSE);
    T_NAV_vSaveCurrentTrack();
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 1u) << "kept when it cannot be saved";
}

TEST_F(NavActions, ExportRequestsGoToTheCardTaskWhenItIsKnown) {
    T_NAV_vDoExportAllNavData();  // no "TMMC": dropped, still accepted
    EXPECT_EQ(takeClicks(), kGood);
    // The key names the alarm mailbox, where the test can read what would go to the card task.
    H_DATABASE_bUpdateEverythingU32(FCC("TMMC"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    T_NAV_vExportAllNavData();
    EXPECT_EQ(T_NAV_CONF_u32Count(), 1u) << "asked first";
    T_NAV_vDoExportAllNavData();
    EXPECT_EQ(T_NAV_CONF_u32Count(), 0u) << "the question goes with the answer";
    T_NAV_vExportSelectNavData();
    std::vector<CMD_ID> sent;
    while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
        // The command is read before the mail is dumped, because the message is gone after that.
        sent.push_back(reinterpret_cast<GENERIC_MESSAGE*>(h)->Cmd);
        H_MEMORY_vDumpMail(h);
    }
    // Two messages only: the request made before the key existed was dropped, and the call that
    // asks first sends nothing itself.
    EXPECT_EQ(sent, (std::vector<CMD_ID>{CMD_ID_EXPORT_NAV_DATA, CMD_ID_EXPORT_SELECTED_NAV_DATA}));
}

TEST_F(NavCursor, MarkAtTheCursorHasNoDepthAndBecomesTheCursorWaypoint) {
    H_DATABASE_bUpdateValueFloat(FCC("IDEP"), 700.0f, P_NORMAL);
    key(KEYBIT_MARK, KEY_DOWN);
    key(KEYBIT_MARK, KEY_UP);
    const U16 atBoat = T_NAV_nFindWaypointAtPosition(POINT{kBoatX, kBoatY}, FALSE);
    ASSERT_NE(atBoat, NAV_NO_INDEX);
    // Depth is kept in hundredths of a metre in 16 bits. 700 m would be 70000, which must stop at
    // 65535; cut to 16 bits it would wrap to 4464, or 44.64 m.
    EXPECT_EQ(T_NAV_pGetWaypoint(atBoat)->u16Depth, 65535) << "700 m is kept as 655.35 m";
    // Repeat count 3 moves 13 pixels, so the mark is expected 13 m east of the boat.
    key(KEYBIT_CURSOR, KEY_DOWN, CURSOR_EAST, 3);
    key(KEYBIT_MARK, KEY_DOWN);
    key(KEYBIT_MARK, KEY_UP);
    const U16 atCursor = T_NAV_nFindWaypointAtPosition(POINT{kBoatX + 13, kBoatY}, FALSE);
    ASSERT_NE(atCursor, NAV_NO_INDEX);
    // The sounder measures under the boat, so its 700 m must not be stored for a point elsewhere.
    EXPECT_EQ(T_NAV_pGetWaypoint(atCursor)->u16Depth, 0);
    EXPECT_EQ(u32("ICWP"), atCursor);
}

TEST(NavProximity, OrdersByEachDistanceAndPutsUnorderedValuesFirst) {
    // Two floats in the order the compare functions read them. They take untyped pointers, so the
    // compiler does not notice if this layout and theirs differ.
    struct Entry {
        float boat, centre;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // Chosen so that the two orders disagree in the first row: a is nearer to the boat, at 1
        // against 2, but farther from the centre, at 5 against 4. In the last row the NaN is once
        // on the left and once on the right, and both give -1.
        Entry a, b;
        int byBoat, byCentre;
    } const cases[] = {
        {{1, 5}, {2, 4}, -1, 1},
        {{3, 3}, {3, 3}, 0, 0},
        {{nan, 1}, {1, nan}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T_NAV_iProximitySortBoat(&c.a, &c.b), c.byBoat);
        EXPECT_EQ(T_NAV_iProximitySortCenter(&c.a, &c.b), c.byCentre);
    }
}

}  // namespace

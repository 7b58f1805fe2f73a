// The navigation task as the unit starts it: its key and defaults, the log replayed when the
// system runs, the cycle once a GPS was detected, and man overboard from the long go-to press.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "nav/t_nav.h"
#include "nav_unit.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "runtime/u_mail.h"

namespace {

// Runs the real navigation task on a simulated clock, through one long scenario whose steps build
// on each other. A track log is written before the task starts; the task publishes its mailbox,
// replays the log on the run command, stays idle until the GPS semaphore is signalled, then
// records points and finally marks a man-overboard position. Test and task communicate through
// database keys, mail, semaphores and the shared track and waypoint data.
TESSIX_PROCESS_PER_TEST(NavTask);

// Appends the lowest bytes of x, least significant first: 100 in two bytes becomes 0x64, 0x00.
void put(std::vector<U8>& v, U32 x, int bytes) {
    for (int i = 0; i < bytes; i++) v.push_back((U8)(x >> (8 * i)));
}

class NavTask : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        H_DATABASE_vDeleteEntry(FCC("TALR"));
        L_MBOX_DefineSema(M_NAV, SEMA_MBOX_NAV);
    }
    static void mail(CMD_ID cmd) {
        U_MAIL_bPost(M_NAV, U_MAIL_pNew<GENERIC_MESSAGE>(cmd), MSG_PRIORITY_NORMAL);
    }
};

TEST_F(NavTask, StartsReplaysRecordsAndMarksManOverboard) {
    // A log of three points from before the power cut.
    POSITION pos = {45.0, 10.0};
    POINT start;
    nv_DegrToMeter(&pos, &start);
    std::vector<U8> log;
    // The log opens with ten bytes, the start position in two 4-byte fields and a 2-byte field.
    // Two records of six bytes follow, 22 bytes in all, and the start counts as the first of the
    // three points.
    put(log, (U32)start.x, 4);
    put(log, (U32)start.y, 4);
    put(log, 0, 2);
    for (int i = 0; i < 2; i++) {
        put(log, 100, 2);
        put(log, 0, 2);
        put(log, 500, 2);
    }
    FILE* f = fopen((m_data.path() + "/cr_track/track.2").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(log.data(), log.size(), 1, f);
    fclose(f);

    tessix_test::TestClock clock;
    tessix_test::TaskRunner task(tessix_test::kTestTasks[0], T_NAV_vMain);
    task.Abandon();
    U32 mbox = 0;
    // The key appears once the task has published its mailbox, so waiting for it keeps the run
    // command from being posted too early.
    ASSERT_TRUE(clock.advanceUntil([&] { return H_DATABASE_bFetchU32(FCC("TNAV"), &mbox); }, 1000));
    EXPECT_EQ(mbox, (U32)M_NAV);
    S32 ccrt = 0;
    EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("CCRT"), &ccrt));
    EXPECT_EQ(ccrt, -1);
    EXPECT_TRUE(H_DATABASE_bFetch(FCC("SNTI"), nullptr)) << "defaults seeded";

    mail(CMD_ID_RUN_SYSTEM);
    ASSERT_TRUE(clock.advanceUntil([] { return s_CurrentTrack.sHeader.u16Count == 3; }, 1000))
        << "log replayed";

    // No cycle before a GPS was detected.
    POINT boat = {start.x + 1000, start.y};
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), boat.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), boat.x, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 2, P_NORMAL);
    // Position and fix are already in the database, so three seconds without a new point show that
    // the semaphore, not the data, starts the cycle.
    clock.advance(3000);
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 3u);
    L_SEMA_Signal(SEMA_GPS_DETECTED);
    ASSERT_TRUE(clock.advanceUntil([] { return s_CurrentTrack.sHeader.u16Count > 3; }, 1500));
    EXPECT_TRUE(T_NAV_bGPSDetected());
    // A new segment after the power cut, logged: markers and the point.
    FILE* g = fopen((m_data.path() + "/cr_track/track.2").c_str(), "rb");
    ASSERT_NE(g, nullptr);
    fseek(g, 0, SEEK_END);
    // 18 bytes are three records of six: two markers and the point. The file grows from 22 to 40
    // bytes, so the old log was extended and not rewritten.
    EXPECT_EQ(ftell(g), (long)log.size() + 18);
    fclose(g);
    for (int i = 1; i <= 3; i++) {
        boat.x += 100;
        H_DATABASE_bUpdateValueS32(FCC("ILON"), boat.x, P_NORMAL);
        clock.advance(1000);
    }
    // Three points replayed, three entries for the new segment and one for each of the three moves
    // make nine.
    EXPECT_EQ(s_CurrentTrack.sHeader.u16Count, 3u + 3u + 3u) << "a point a second once moving";

    L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO);
    ASSERT_TRUE(clock.advanceUntil([] { return s_u16MOBWaypoint != NAV_NO_INDEX; }, 1000));
    const U16 mob = s_u16MOBWaypoint;
    // The waypoint pointer leads into data shared with the running task, so the lock is held for
    // as long as it is read.
    L_MUTEX_LockWait(RES_NAV_DATA);
    const WAYPOINT* w = T_NAV_pGetWaypoint(mob);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->u8Status, WPT_STATUS_MOB);
    EXPECT_EQ(w->pt.x, boat.x);
    EXPECT_EQ(std::string(w->sName, 3), "MOB");
    L_MUTEX_Unlock(RES_NAV_DATA);
    float mobLat = 0;
    EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("MOBX"), &mobLat));
    // Only the longitude was moved, so the latitude is still that of the start, 45 degrees.
    EXPECT_NEAR(mobLat, 45.0, 1e-3);
    const U32 before = T_NAV_TWR_nGetWaypointCount();
    L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO);
    // Gives the task time to handle the second press; comparing at once would pass without testing
    // anything.
    clock.advance(100);
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), before) << "one man-overboard point at a time";
    EXPECT_EQ(s_u16MOBWaypoint, mob);
}

}  // namespace

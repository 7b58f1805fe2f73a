// Refusals: man overboard with the store full, and the simulation start at a cursor without a
// position.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav_unit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_alarm.h"

namespace {

// The tests leave state behind that would upset each other: two of them write ILAT, while the last
// expects it to be absent until the simulation starts.
TESSIX_PROCESS_PER_TEST(NavRefusals);

// Tells whether the semaphore was signalled and uses the signal up with a zero-tick wait, so the
// next call reports only a newer one. Calls that ignore the result serve to clear old clicks.
bool fired(SEMA s) {
    const bool f = L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE;
    if (f) L_SEMA_WaitTicks(s, 0);
    return f;
}

// Empties the alarm mailbox and returns the texts in order of arrival. A second call therefore
// sees only what was posted in between.
std::vector<std::string> notes() {
    std::vector<std::string> out;
    while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
        auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
        // Other commands add no text, but their mail is still taken out and freed below. The text
        // is copied into the string before the mail is dumped.
        if (g->Cmd == CMD_ID_SET_ALARM)
            out.push_back(reinterpret_cast<ALARM_SET_MESSAGE*>(h)->pMessageString);
        H_MEMORY_vDumpMail(h);
    }
    return out;
}

class NavRefusals : public navtest::NavUnit {
protected:
    // Frees the mail a test did not read itself.
    void TearDown() override { notes(); }
};

TEST_F(NavRefusals, ManOverboardWithTheStoreFullNavigatesNowhere) {
    // Fill every slot a man-overboard point could take, which includes the margin kept free of
    // ordinary waypoints (the files frozen meanwhile, for speed).
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_POINT_OF_SALE, P_NORMAL);
    WAYPOINT w{};
    w.u8Status = WPT_STATUS_MOB;
    w.u32DateTime = 1;
    S32 added = 0;
    // Each pass adds points until one is refused. The unshared kind is tried again after the
    // locked one, so both kinds have been turned down before the mark is attempted.
    for (U8 locked : {0, 1, 0}) {
        w.bWpNotShared = locked;
        // The counter runs on across the passes, giving every stored point its own position: 1000,
        // 1001 and so on. A refusal breaks out before the increment, so the next pass starts with
        // the position just refused.
        for (;; added++) {
            w.pt = POINT{1000 + added, 2000};
            if (T_NAV_u16WaypointAdd(&w, FALSE, FALSE) == NAV_NO_INDEX) break;
            // Ends the test if the store never refuses, where the loop would otherwise run
            // forever.
            ASSERT_LT(added, (S32)MAX_WAYPOINTS);
        }
    }
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    // With a boat position present, a missing fix cannot be the cause of the refusal.
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), 5000, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), 6000, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
    fired(SEMA_KEYCLICK_BAD);
    fired(SEMA_KEYCLICK_GOOD);
    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] { T_NAV_vStartMOB(); });
    EXPECT_EQ(s_u16MOBWaypoint, NAV_NO_INDEX);
    EXPECT_TRUE(fired(SEMA_KEYCLICK_BAD));
    EXPECT_FALSE(fired(SEMA_KEYCLICK_GOOD));
    // Starts at a value other than 0, so a fetch that writes nothing cannot pass for "no
    // navigation".
    U32 nip = 9;
    H_DATABASE_bFetchU32(FCC("INIP"), &nip);
    EXPECT_EQ(nip, 0u) << "no navigation";
    EXPECT_FALSE(H_DATABASE_bFetch(FCC("MOBX"), nullptr));
    EXPECT_EQ(notes(), std::vector<std::string>{"No more waypoints can be saved. Out of waypoint memory."});
}

// A mark the default group refuses is no mark: it is taken back, and the bad click and a notice
// say so, where "Waypoint ... Created" would promise a waypoint the next start removes.
TEST_F(NavRefusals, AMarkNoGroupTakesIsTakenBackAndSaysSo) {
    GROUP_HEADER h{};
    h.u8Status = WPT_STATUS_GROUP_HEADER;
    h.u8Icon = 2;
    h.u16ParentIndex = h.u16FirstBodyIndex = NAV_NO_INDEX;
    const U16 group = T_NAV_GROUP_DATA_nNewGroup(&h);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), group));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(group));
    // The default group's header unusable in memory: every link into it is refused.
    WAYPOINT* header = T_NAV_pGetWaypoint(group & 0x3FFF);
    // Done only after the group was linked and made the default, since both steps need to succeed
    // first.
    header->u8Status = WPT_STATUS_GROUP_ALLOCATED;
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), 5000, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), 6000, P_NORMAL);
    const S32 before = T_NAV_TWR_nGetWaypointCount();
    // Directory order is unspecified, so the names are sorted to make two listings comparable.
    // Contents are not compared.
    auto files = [this] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_data.path() + "/wpts"))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> filesBefore = files();
    // Drops notices and clicks from the setup, so that the checks below see only those of the
    // mark.
    notes();
    fired(SEMA_KEYCLICK_BAD);
    fired(SEMA_KEYCLICK_GOOD);
    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] { T_NAV_vHandleMark(); });
    // Put back before the checks, so the count and the search run with a usable header.
    header->u8Status = WPT_STATUS_GROUP_HEADER;
    EXPECT_TRUE(fired(SEMA_KEYCLICK_BAD));
    EXPECT_FALSE(fired(SEMA_KEYCLICK_GOOD));
    EXPECT_EQ(notes(), std::vector<std::string>{"No more waypoints can be saved. Out of waypoint memory."});
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), before);
    // POINT takes x first: 6000 is the ILON value and 5000 the ILAT value set above.
    EXPECT_EQ(T_NAV_nFindWaypointAtPosition(POINT{6000, 5000}, FALSE), NAV_NO_INDEX);
    EXPECT_EQ(files(), filesBefore) << "no file of it left";
}

TEST_F(NavRefusals, SimulationStartNeedsACursorWithAPosition) {
    fired(SEMA_KEYCLICK_BAD);
    fired(SEMA_KEYCLICK_GOOD);
    T_NAV_vSetBoatSimulationStartPosition();
    EXPECT_TRUE(fired(SEMA_KEYCLICK_BAD)) << "no cursor";
    EXPECT_EQ(notes().size(), 1u);
    // The cursor is now on, but ICLT and ICLN are still unwritten, which is the second way to be
    // refused.
    H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), TRUE, P_NORMAL);
    T_NAV_vSetBoatSimulationStartPosition();
    EXPECT_TRUE(fired(SEMA_KEYCLICK_BAD)) << "a cursor without a position is refused, not fatal";
    // Neither refused call may leave a start latitude behind.
    EXPECT_FALSE(H_DATABASE_bFetch(FCC("SNLT"), nullptr));
    // Outside the simulator the start is stored and the boat stays.
    H_DATABASE_bUpdateValueS32(FCC("ICLT"), 4000000, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ICLN"), -9000000, P_NORMAL);
    T_NAV_vSetBoatSimulationStartPosition();
    EXPECT_TRUE(fired(SEMA_KEYCLICK_GOOD));
    S32 y = 0, x = 0;
    EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("SNLT"), &y));
    EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("SNLN"), &x));
    EXPECT_EQ(y, 4000000);
    EXPECT_EQ(x, -9000000);
    // ILAT has not been written in this test, so its absence shows that the call left the boat
    // position alone.
    EXPECT_FALSE(H_DATABASE_bFetch(FCC("ILAT"), nullptr)) << "the simulation was not restarted";
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_SIMULATION, P_NORMAL);
    // The start stored as SNLT must come back as the boat's ILAT, here 4000000.
    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] { T_NAV_vInitSimulation(); });
    S32 lat = 0;
    EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("ILAT"), &lat));
    EXPECT_EQ(lat, 4000000) << "the next start uses it";
}

}  // namespace

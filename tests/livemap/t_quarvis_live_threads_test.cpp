// The live-mapping task running as on the unit while the navigation, view, message-box and card
// tasks make their calls into it and into the live-map manager: every call of another task only
// leaves a request, so the sounding store, the gridder and the timers stay the task's own.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "app/app_main.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_util.h"
#include "livemap/t_quarvis_live.h"
#include "livemap/u_livemapper.h"
#include "livemap_env.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"

namespace {

using tessix_test::TaskRunner;
using tessix_test::TestClock;

TESSIX_LEND_UNIT_TASK(QUARVISLIVETASK);

class LiveThreads : public livemap_test::LiveMapTest {};

TESSIX_PROCESS_PER_TEST(LiveThreads);

TEST_F(LiveThreads, OtherTasksCallInWhileTheTaskRuns) {
    TestClock clock;
    MAIN_vBindMailboxes();
    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], T_NAV_vHandleGPSDetected);
    makeCard(0, true);
    auto task = std::make_unique<TaskRunner>(QUARVISLIVETASK, T_QUARVIS_LIVE_vMain);
    ASSERT_TRUE(tessix_test::eventually([] { return H_DATABASE_bFetchU32(FCC("TACL"), nullptr); }));
    H_DATABASE_bUpdateValueU32(FCC("CACL"), 1, P_NORMAL);

    constexpr int kRounds = 60;
    std::atomic<int> closed{0};
    std::vector<std::unique_ptr<TaskRunner>> callers;
    // Navigation: the boat moves, marks ice holes, asks about and deletes soundings near the cursor.
    callers.push_back(std::make_unique<TaskRunner>(tessix_test::kTestTasks[1], [] {
        for (int i = 0; i < kRounds; i++) {
            const float lat = 45.0f + 0.00005f * (float)i;
            H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 4.0f + (float)(i % 7), P_NORMAL, D_DEPTH, nullptr,
                                              30);
            H_DATABASE_bUpdateEverythingFloat(FCC("ILTD"), lat, P_NORMAL, D_UNKNOWN, nullptr, 30);
            H_DATABASE_bUpdateEverythingFloat(FCC("ILND"), 7.0f, P_NORMAL, D_UNKNOWN, nullptr, 30);
            if (i % 10 == 0) T_QUARVIS_LIVE_vIceModeRecord();
            if (i % 15 == 0) T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_LOCKED);
            if (i % 20 == 0) T_QUARVIS_LIVE_vSetZQLSimulationPosition(45.0, 7.0);
            if (U_LIVEMAPPER_bRawDataCloseToCursor(lat, 7.0, 4) && i % 9 == 0)
                U_LIVEMAPPER_vDeleteDataAndRefresh(lat, 7.0, 4);
            L_CLOCK_Sleep(50);
        }
    }));
    // View: the chart centre moves, the layer is drawn, the recording state read.
    callers.push_back(std::make_unique<TaskRunner>(tessix_test::kTestTasks[2], [] {
        for (int i = 0; i < kRounds; i++) {
            U_LIVEMAPPER_vUpdateChartCenterPosition(45.0 + 0.01 * (i % 3), 7.0);
            U_LIVEMAPPER_bIsRecordingOn();
            T_QUARVIS_LIVE_vDrawMessage(nullptr, nullptr);
            L_CLOCK_Sleep(70);
        }
    }));
    // Message box: the user answers the boxes.
    callers.push_back(std::make_unique<TaskRunner>(tessix_test::kTestTasks[3], [] {
        for (int i = 0; i < kRounds; i++) {
            if (i % 20 == 5) T_QUARVIS_LIVE_vDeleteFull();
            if (i % 20 == 15) T_QUARVIS_LIVE_vPause();
            if (i % 20 == 17) H_DATABASE_bUpdateValueU32(FCC("CACL"), 1, P_NORMAL);
            T_QUARVIS_LIVE_vSaveNewLocation();
            L_CLOCK_Sleep(90);
        }
    }));
    // Card: closes the log before it unmounts.
    callers.push_back(std::make_unique<TaskRunner>(tessix_test::kTestTasks[4], [&closed] {
        for (int i = 0; i < 5; i++) {
            if (U_LIVEMAPPER_bCloseLog()) closed++;
            L_CLOCK_Sleep(700);
        }
    }));
    TestClock::advance(8000);
    for (auto& c : callers) c->Join();
    EXPECT_GT(closed.load(), 0) << "the task closed the log into a dated log for the card task";
    L_TASK_Terminate(QUARVISLIVETASK);
    task->Abandon();
}

}  // namespace

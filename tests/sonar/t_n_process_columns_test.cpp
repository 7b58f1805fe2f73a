// Columns per ping at the chart speed, and the columns of beams that skipped a cycle.
#include <gtest/gtest.h>

#include "history/t_n_history_intake.h"
#include "process_fixture.h"
#include "runtime/system_state.h"

namespace {

class Cadence : public ::testing::Test {
protected:
    void SetUp() override { tessix_test::vInitProcessRuntime(); }
    static void speed(U32 s) { H_DATABASE_bUpdateValueU32(FCC("SSSP"), s, P_NORMAL); }
    // Columns that each of `pings` pings of beam 1 adds.
    static std::vector<U32> perPing(int pings, BEAM beam = 1) {
        std::vector<U32> out;
        for (int i = 0; i < pings; i++) {
            const U32 before = T_N_HISTORY_u32ColumnsAdded(beam);
            vAddNewColumns(beam, 1);
            out.push_back(T_N_HISTORY_u32ColumnsAdded(beam) - before);
        }
        return out;
    }
};

TEST_F(Cadence, ColumnsFollowTheChartSpeed) {
    g_sProcess.s_bJiggingModeOn = TRUE;  // no duplication in this test
    struct Case {
        U32 speed;
        BOOLEAN ice;
        U32 state, mode;
        std::vector<U32> columns;
    } cases[] = {
        {5, FALSE, STATE_NORMAL_RUN, 8, {1, 1, 1, 1, 1, 1}},
        {1, FALSE, STATE_NORMAL_RUN, 8, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {1, TRUE, STATE_NORMAL_RUN, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {7, FALSE, STATE_NORMAL_RUN, 8, {1, 1, 2, 1, 2, 1, 1, 2, 1, 2}},
        {10, FALSE, STATE_NORMAL_RUN, 8, {2, 2, 2}},
        // 4x playback of speed 2 behaves as speed 8; 2x as speed 4.
        {2, FALSE, STATE_PLAYBACK, 10, {1, 2, 1, 2, 2, 1, 2, 1, 2, 2}},
        {2, FALSE, STATE_PLAYBACK, 2, {1, 2, 1, 2, 2}},
        {2, FALSE, STATE_PLAYBACK, 9, {0, 1, 1, 1, 1}},
        {2, FALSE, STATE_NORMAL_RUN, 10, {0, 0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        T_N_PROCESS_vInitColumns();
        g_sProcess.s_bIceModeOn = c.ice;
        g_sProcess.s_u32SystemState = c.state;
        g_sProcess.s_u32PlaybackMode = c.mode;
        speed(c.speed);
        EXPECT_EQ(perPing((int)c.columns.size()), c.columns) << "speed " << c.speed << " mode " << c.mode;
    }
}

TEST_F(Cadence, ChangingTheSpeedRestartsTheCounters) {
    g_sProcess.s_bJiggingModeOn = TRUE;
    speed(1);
    EXPECT_EQ(perPing(3), (std::vector<U32>{0, 0, 0}));
    speed(5);
    EXPECT_EQ(perPing(1), (std::vector<U32>{1}));
    speed(3);
    EXPECT_EQ(perPing(2), (std::vector<U32>{0, 1}));
}

TEST_F(Cadence, BeamsThatSkipACycleGetTheColumnsOfTheCompletingPing) {
    speed(5);  // one column per ping
    // Cycle 1: beams 1, 0, 4; cycle 2: beams 1, 0 (4 skipped). Beam 1 opening the third cycle
    // completes the pair and beam 4 gets one extra column; 0 and 1 none.
    const BEAM seq[] = {1, 0, 4, 1, 0};
    for (BEAM b : seq) vAddNewColumns(b, 1);
    U32 before[5];
    for (BEAM b = 0; b < 5; b++) before[b] = T_N_HISTORY_u32ColumnsAdded(b);
    vAddNewColumns(1, 1);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(1) - before[1], 1u);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(0) - before[0], 0u);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(4) - before[4], 1u);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(2) - before[2], 0u);
}

TEST_F(Cadence, JiggingAndTheCheckOfAPing) {
    speed(5);
    g_sProcess.s_bJiggingModeOn = TRUE;
    const BEAM seq[] = {1, 0, 4, 1, 0, 1};
    U32 before = T_N_HISTORY_u32ColumnsAdded(4);
    for (BEAM b : seq) vAddNewColumns(b, 1);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(4) - before, 1u);  // its own ping only
    EXPECT_TRUE(bCheckAddColumns(4, 1));
    EXPECT_FALSE(bCheckAddColumns(4, 0));
    EXPECT_FALSE(bCheckAddColumns(5, 1));
}

}  // namespace

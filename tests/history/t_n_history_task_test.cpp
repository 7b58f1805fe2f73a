#include "history/t_n_history_task.h"

#include "graphics/g_pixel.h"
#include "history/history_fixture.h"
#include "history/t_n_history_intake.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "sonar/t_n_process_internal.h"

namespace {

using history_test::HistoryTest;

class HistoryTask : public HistoryTest {
protected:
    // Starts the task in `view` and returns once it has finished starting up.
    void start(LAYER_ID view) {
        vInitializeAccumulators();
        setView(view);
        L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
        ASSERT_EQ(L_TASK_Start(HISTORYTASK), lsSUCCESS);
        L_SEMA_Wait(SEMA_TNHIST_WAIT);  // buffers ready: the process task may add columns
        for (const char* k : {"TVUE", "TPNG", "TSNR"})
            H_DATABASE_bUpdateValueU32(history_test::fourcc(k), 1, P_NORMAL);
        history_test::vSettleHistoryTask();
    }
    // The task stops reading the history records before the fixture resets them.
    void TearDown() override {
        send(CMD_ID_SHUTDOWN);
        HistoryTest::TearDown();
    }
    // Returns once the task has handled (or released) everything mailed to it so far.
    static void send(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_SendWait(M_HISTORY, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
};

TEST_F(HistoryTask, StartsPublishesItsMailboxAndAnswersMail) {
    start(SONAR_VIEW_PRIORITY);
    EXPECT_EQ(getU32("TSMG"), (U32)M_HISTORY);
    EXPECT_EQ(getU32("ICCV"), 1u);
    EXPECT_TRUE(g_sHistory.gbSonarWindowsSetup);
    EXPECT_EQ(win(0).Beam, 1);
    EXPECT_TRUE(g_sHistory.sBeamInfo[1].bPinging);  // the ping list follows the view's windows
    for (BEAM b = 0; b < STORED_BEAMS; b++)
        EXPECT_EQ(g_sHistory.sBeamInfo[b].pTSUStore, &g_sHistory.TSUStore[b]);
    // After shutdown every message, a second shutdown too, is still released.
    send(CMD_ID_SHUTDOWN);
    send(CMD_ID_SHUTDOWN);
    send(CMD_ID_NEW_DATA);
    send(CMD_ID_USER_TEST);
}

TEST_F(HistoryTask, ColumnsAddedReachTheRing) {
    start(SONAR_VIEW_PRIORITY);
    GRAYSCALE_TABLE& t = g_sHistory.StandardBeamGrayScaleTable;
    for (U32 v = 0; v < 256; v++) t.acColor[v] = (COLOR)(0x8000 | v);
    t.ePostProcessMode = POST_PROCESS_NONE;
    g_sHistory.bDrawDepthLine = FALSE;
    L_MUTEX_LockWait(RES_S_INFO);
    win(0).bManualDepthRange = TRUE;
    win(0).u32UpperSample = 0;
    win(0).u32LowerSample = 480;
    L_MUTEX_Unlock(RES_S_INFO);
    RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(1);
    std::fill(a->pu8Data[a->u8Use], a->pu8Data[a->u8Use] + 20000, 0xC0);
    a->u32NumberOfSamples[a->u8Use] = 20000;
    T_N_HISTORY_vAddColumns(1, 1, 1);  // as the process task does
    EXPECT_EQ(g_sHistory.TSUStore[1].u32NextFreeColumn, 1u);
    EXPECT_EQ(win(0).ScreenHistory.u16NextFreeColumn, 1);
    EXPECT_EQ(*G_PIXEL_pu16Physical(win(0).ScreenHistory.pBmp, 0, 0), 0x80C0);
    send(CMD_ID_USER_TEST);
}

TEST_F(HistoryTask, RelaysEachPingToTheViewInTheChartPlus2DView) {
    start((LAYER_ID)53);
    L_SEMA_Signal(SEMA_RTS);
    L_SEMA_Wait(SEMA_VIEW_UPDATE);  // the relay, or this waits for ever
    send(CMD_ID_USER_TEST);
}

}  // namespace

// The playback task reading a generated recording, with the process task and the column intake
// running behind it: descriptors, the recorded-beam mask "CSBP", and the history rings in every
// direction.
#include "sonar/t_n_ping_playback.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/test_util.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_windows.h"
#include "process_fixture.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "sonar/s_ping_pool.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/u_ping.h"
#include "storage/standin_history.h"
#include "storage/standin_hplay.h"
#include "view/t_view.h"

namespace {

using tessix_test::eventually;

constexpr U32 kSamples = 600;

class RecordPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<tessix_test::TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        tessix_test::vInitProcessRuntime();
        vInitialisePingDescriptorQueue();
        T_N_HISTORY_vResetState();
        T_N_HISTORY_vCreateHistoryBitmaps();
        T_N_HISTORY_vInitColumnStores();
        setU32("SSEN", 1);
        setU32("CCST", STATE_NORMAL_RUN);
        setU32("SSSP", 5);  // one column per ping
        setU32("CSRB", 255);
        setU32("CVEW", SONAR_VIEW_PRIORITY);
        // Window 0 shows beam 1 over the whole recorded column.
        g_sHistory.beamSelect = 1;
        g_sHistory.CurrentView = SONAR_VIEW_PRIORITY;
        vSetupSonarWindows();
        SONAR_WINDOW& w = g_sHistory.SonarViewInfo.Window[0];
        w.bManualDepthRange = TRUE;
        w.u32UpperSample = 0;
        w.u32LowerSample = kSamples;
        g_sHistory.sBeamInfo[1].bPinging = TRUE;

        L_MBOX_DefineSema(M_PROCESS, SEMA_MBOX_PROCESS);
        ASSERT_EQ(L_TASK_Start(PROCESSTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TSNR"), nullptr) != 0; }));
        L_SEMA_Signal(SEMA_TNHIST_WAIT);
        sync();
        setU32("CCST", STATE_PLAYBACK);
        sync();
        U_PING_vSetPlayback(TRUE);
        T_N_PING_vClearRecordedBeams();
    }
    void TearDown() override {
        U_PING_vSetPlayback(FALSE);
        t_n_ping::s_u32PlaybackMode = PLAYBACK_MODE_STOP;
    }
    static void setU32(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    static U32 u32(const char (&k)[5]) {
        U32 v = 0xDEAD;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    // Returns once the process task has handled everything mailed to it so far.
    static void sync() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_PROCESS, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    // The mode as the ping task passes it on: its own copy and a message to the process task.
    static void mode(U32 m) {
        t_n_ping::s_u32PlaybackMode = m;
        auto* msg = U_MAIL_pNew<MSG_NEW_PLAYBACK_STATE>(CMD_ID_NEW_PLAYBACK_STATE);
        msg->u32NewPlaybackState = m;
        ASSERT_EQ(L_MBOX_Send(M_PROCESS, &msg->header.msghdr, MSG_PRIORITY_NORMAL, 0), 0);
        sync();
    }
    // Runs playback steps as a task, then lets the process task finish what they handed on.
    static void steps(U32 n) {
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [n] {
            for (U32 i = 0; i < n; i++) T_N_PING_vRecordPlayback();
        });
        sync();
    }
    // A recording of beam-1 pings whose samples carry their index, so columns can be told apart.
    void record(U32 count, U32 position) {
        m_samples.assign(count, std::vector<U8>(kSamples));
        std::vector<STANDIN_RECORDED_PING> pings(count);
        for (U32 i = 0; i < count; i++) {
            std::fill(m_samples[i].begin(), m_samples[i].end(), (U8)(20 + i % 200));
            pings[i] = {1, 1, 0, m_samples[i].data(), kSamples, 1000 + i, i + 1, 0.0f};
        }
        T_MMC_vStandinSetRecording(pings.data(), count, position);
    }
    static SONAR_HISTORY& ring() { return g_sHistory.SonarViewInfo.Window[0].ScreenHistory; }
    static FULL_SCREEN_TSU& store() { return g_sHistory.TSUStore[1]; }

    std::unique_ptr<tessix_test::TempDir> m_root;
    std::vector<std::vector<U8>> m_samples;
};

TEST_F(RecordPlayback, ForwardThenReverseMoveTheRingsBothWays) {
    record(40, 0);
    mode(PLAYBACK_MODE_FORWARD);
    steps(10);
    EXPECT_EQ(ring().u16NextFreeColumn, 10);
    EXPECT_EQ(store().u32NextFreeColumn, 10u);
    EXPECT_EQ(store().u32ColumnsInUse, 10u);
    EXPECT_EQ(u32("CSBP"), 2u);
    EXPECT_FALSE(g_sHistory.bReverseScroll);
    for (U32 i = 0; i < 10; i++) EXPECT_EQ(store().aTsuStore[i].u32TimeStamp, 1000 + i) << "column " << i;
    // Continuing forwards would start after the newest column.
    U32 stamps[5] = {};
    T_N_HISTORY_vLookupColumnPingTimeStamps(FALSE, stamps);
    EXPECT_EQ(stamps[1], 1009u);

    mode(PLAYBACK_MODE_REVERSE);
    EXPECT_TRUE(g_sHistory.bReverseScroll);
    steps(7);  // the accumulators refill from the new position first
    EXPECT_EQ(ring().u16NextFreeColumn, 10);
    steps(3);
    EXPECT_EQ(ring().u16NextFreeColumn, 7);
    EXPECT_EQ(store().u32NextFreeColumn, 7u);
    EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT);
}

TEST_F(RecordPlayback, EndFillFillsTheStoresBackwardsAndReportsDone) {
    const U32 count = TSU_STORE_COLUMNS + 40;
    record(count, count - 20);
    mode(PLAYBACK_MODE_FORWARD);
    steps(5);
    mode(PLAYBACK_MODE_END);
    const unsigned done = T_MMC_uStandinEndFillDone();
    mode(PLAYBACK_MODE_END_FILL);
    EXPECT_TRUE(s_bEndFill);
    EXPECT_EQ(store().u32ColumnsInUse, 0u);  // the history starts empty
    EXPECT_EQ(u32("CTCU"), 0u);
    const U16 ringAtStart = ring().u16NextFreeColumn;
    steps(100);
    const U32 partial = u32("CTCU");
    EXPECT_GT(partial, 0u);
    EXPECT_LT(partial, 818u);
    steps(TSU_STORE_COLUMNS);
    EXPECT_EQ(u32("CTCU"), 818u);
    EXPECT_EQ(u32("CPSP"), (U32)PLAYBACK_MODE_PAUSED_END);
    EXPECT_EQ(T_MMC_uStandinEndFillDone(), done + 1);
    EXPECT_TRUE(s_bWaitEndFillDone);
    EXPECT_EQ(ring().u16NextFreeColumn, ringAtStart);  // filled, not drawn
    EXPECT_GE(store().u32ColumnsInUse, 818u);

    for (SONAR_WINDOW& w : g_sHistory.SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
    mode(PLAYBACK_MODE_PAUSED_END);
    EXPECT_FALSE(s_bEndFill);
    EXPECT_FALSE(s_bWaitEndFillDone);
    EXPECT_TRUE(g_sHistory.SonarViewInfo.Window[0].bTriggerTotalScreenUpdate);  // drawn from the stores
    const U32 reads = T_MMC_u32StandinReads();
    steps(1);  // paused at the end: nothing is read
    EXPECT_EQ(T_MMC_u32StandinReads(), reads);
}

TEST_F(RecordPlayback, BeamMaskFollowsTheRecordedBeams) {
    struct Step {
        U32 result;
        BEAM beam;
        U32 csbp;
    };
    const Step table[] = {
        {1, 0, 1},   {1, 1, 3}, {1, 0, 3}, {1, 1, 3},  // beams 0 and 1 alternating
        {238, 1, 1},                                   // a blank ping removes its beam at once
        {1, 2, 5},   {1, 0, 5}, {1, 0, 5}, {1, 0, 5}, {1, 0, 5}, {1, 0, 5}, {1, 0, 5},
        {1, 0, 5},   {1, 0, 5}, {1, 0, 5}, {1, 0, 5}, {1, 0, 5}, {1, 0, 5},  // twelve without beam 2
        {1, 0, 1},   {1, 9, 1}, {0, 0, 1},                                   // a thirteenth; no beam 9
        {2, 0, 0},                                                           // its data ended
    };
    std::vector<STANDIN_RECORDED_PING> pings;
    std::vector<U8> samples(kSamples, 50);
    for (const Step& s : table) pings.push_back({s.result, s.beam, 0, samples.data(), kSamples, 0, 1, 0.0f});
    T_MMC_vStandinSetRecording(pings.data(), (U32)pings.size(), 0);
    mode(PLAYBACK_MODE_FORWARD);
    for (size_t i = 0; i < pings.size(); i++) {
        steps(1);
        EXPECT_EQ(u32("CSBP"), table[i].csbp) << "step " << i;
    }
    EXPECT_EQ(u32("CPSP"), (U32)PLAYBACK_MODE_PAUSED_END);  // no beam left
}

TEST_F(RecordPlayback, EveryDescriptorComesBackWhateverTheReaderSays) {
    std::vector<U8> samples(PING_MAX_SAMPLES + 500, 50);  // more than a descriptor holds
    std::vector<STANDIN_RECORDED_PING> pings;
    for (U32 result : {0u, 1u, 2u, 238u, 77u})
        for (BEAM beam : {1, 4, 9, 255})
            pings.push_back({result, beam, 0, samples.data(), PING_MAX_SAMPLES + 500, 0, 1, 0.0f});
    T_MMC_vStandinSetRecording(pings.data(), (U32)pings.size(), 0);
    mode(PLAYBACK_MODE_FORWARD);
    for (size_t i = 0; i < pings.size(); i++) {
        steps(1);
        sync();  // a blank ping's column comes after its descriptor is back
        EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT)
            << "result " << pings[i].u32Result << " beam " << (int)pings[i].Beam;
    }
}

TEST_F(RecordPlayback, PausedOrNotPlayingReadsNothing) {
    record(5, 0);
    for (U32 m : {PLAYBACK_MODE_PAUSED, PLAYBACK_MODE_PAUSED_BEGIN, PLAYBACK_MODE_PAUSED_END}) {
        t_n_ping::s_u32PlaybackMode = m;
        steps(1);
        EXPECT_EQ(T_MMC_u32StandinReads(), 0u) << "mode " << m;
    }
    t_n_ping::s_u32PlaybackMode = PLAYBACK_MODE_FORWARD;
    U_PING_vSetPlayback(FALSE);
    steps(1);
    EXPECT_EQ(T_MMC_u32StandinReads(), 0u);
    EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT);
}

TEST_F(RecordPlayback, ASeekRequestIsHandedToTheReaderAndCleared) {
    record(5, 0);
    t_n_ping::s_u32PlaybackMode = PLAYBACK_MODE_FORWARD;
    t_n_ping::s_bNeedSeekPing = TRUE;
    const U32 seeks = T_MMC_u32StandinReaderSeeks();
    steps(1);
    EXPECT_EQ(T_MMC_u32StandinReaderSeeks(), seeks + 1);
    EXPECT_FALSE(T_N_PING_bGetNeedSeekPing());
}

TEST(PingServices, RemoteModeStringAndSideRange) {
    tessix_test::vInitProcessRuntime();
    T_N_PING_vSetRemoteInfo(FCC("SSPM"), 2);
    EXPECT_EQ(T_N_PING_s32GetRemoteZavn360Mode(), 2);
    T_N_PING_vSetRemoteInfo(FCC("SSTS"), 7);  // only logged
    EXPECT_EQ(T_N_PING_s32GetRemoteZavn360Mode(), 2);
    T_N_PING_vSetSideBeamRange(30.0f);

    static U8 storage[16];
    ASSERT_EQ(L_QUEUE_Define(Q_TRANSMIT_UART1, 1, sizeof storage, storage, 0), 0);
    T_N_PING_vSendString(reinterpret_cast<const U8*>(""));
    EXPECT_EQ(L_QUEUE_Inquire(Q_TRANSMIT_UART1), 0);
    T_N_PING_vSendString(reinterpret_cast<const U8*>("$PZR,1"));
    std::string sent;
    U8 c;
    while (L_QUEUE_Get(Q_TRANSMIT_UART1, &c) == 0) sent += (char)c;
    EXPECT_EQ(sent, "$PZR,1");
}

}  // namespace

// The playback task reading a recording made by the card's recording writer, with the process task and the column intake
// running behind it: descriptors, the recorded-beam mask "CSBP", and the history rings in every
// direction.
#include "sonar/t_n_ping_playback.h"

#include <gtest/gtest.h>

#include <filesystem>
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
#include "platform/dd_sd.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"
#include "storage/t_mmc_playback.h"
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
        T_MMC_bOpenPlaybackFile(FALSE, nullptr);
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
    // A recording written to the card as the process task writes one, opened for playback: pings
    // of the given beams 1 ms apart whose samples carry their index, so columns can be told apart.
    void record(const std::vector<BEAM>& beams) {
        std::filesystem::create_directories(m_root->file("mnt/mmc0"));
        CARD_FLAGS f = {};
        f.bCardPresent = 1;
        f.bWriteEnabled = 1;
        T_MMC_vSetCardFlags(0, f);
        ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
        std::vector<U8> samples(kSamples);
        for (U32 i = 0; i < beams.size(); i++) {
            std::fill(samples.begin(), samples.end(), (U8)(20 + i % 200));
            PING_DESCRIPTOR d = {};
            d.Beam = beams[i];
            d.u8Transducer = 1;
            d.u8TransmitCycles = 8;
            d.u8TransmitPower = 1;
            d.u32SamplePeriodMicroSeconds = 26;
            d.u32TransmitFrequencyHertz = beams[i] == 0 ? 83000 : 200000;
            d.u32NumberOfSamples = kSamples;
            d.pu8RawSonarData = samples.data();
            d.u32TimeStampMilliSeconds = 1000 + i;
            T_MMC_vSaveRawDataToMMC(&d);
        }
        T_MMC_vCloseSonarMMCFiles(FALSE);
        ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, "/mnt/mmc0/RECORD/R00001.DAT"));
    }
    void record(U32 count) { record(std::vector<BEAM>(count, 1)); }
    static SONAR_HISTORY& ring() { return g_sHistory.SonarViewInfo.Window[0].ScreenHistory; }
    static FULL_SCREEN_TSU& store() { return g_sHistory.TSUStore[1]; }

    std::unique_ptr<tessix_test::TempDir> m_root;
    std::vector<std::vector<U8>> m_samples;
};

TEST_F(RecordPlayback, ForwardThenReverseMoveTheRingsBothWays) {
    record(40);
    mode(PLAYBACK_MODE_FORWARD);
    steps(11);  // the first ping numbered past 0 empties the history: ping 0 leaves no column
    EXPECT_EQ(ring().u16NextFreeColumn, 10);
    EXPECT_EQ(store().u32NextFreeColumn, 10u);
    EXPECT_EQ(store().u32ColumnsInUse, 10u);
    EXPECT_EQ(u32("CSBP"), 2u);
    EXPECT_FALSE(g_sHistory.bReverseScroll);
    // Recorded times count from the recording's first ping.
    for (U32 i = 0; i < 10; i++) EXPECT_EQ(store().aTsuStore[i].u32TimeStamp, i + 1) << "column " << i;
    // Continuing forwards would start after the newest column.
    U32 stamps[5] = {};
    T_N_HISTORY_vLookupColumnPingTimeStamps(FALSE, stamps);
    EXPECT_EQ(stamps[1], 10u);

    mode(PLAYBACK_MODE_REVERSE);
    EXPECT_TRUE(g_sHistory.bReverseScroll);
    // From the oldest column back: its ping, then blank pings before the recording's start.
    steps(10);
    EXPECT_LT(ring().u16NextFreeColumn, 10);
    EXPECT_LT(store().u32NextFreeColumn, 10u);
    EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT);
}

TEST_F(RecordPlayback, EndFillFillsTheStoresBackwardsAndReportsDone) {
    const U32 count = TSU_STORE_COLUMNS + 40;
    record(count);
    mode(PLAYBACK_MODE_FORWARD);
    steps(5);
    mode(PLAYBACK_MODE_END);
    steps(1);  // the reader asks for the end fill and puts its message up
    EXPECT_EQ(u32("CPSP"), (U32)PLAYBACK_MODE_END_FILL);
    EXPECT_EQ(T_MMC_eSaveStatus(), BUSY_ENDFILL);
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
    EXPECT_EQ(T_MMC_eSaveStatus(), BUSY_ENDFILL_DONE);
    EXPECT_TRUE(s_bWaitEndFillDone);
    EXPECT_EQ(ring().u16NextFreeColumn, ringAtStart);  // filled, not drawn
    EXPECT_GE(store().u32ColumnsInUse, 818u);

    for (SONAR_WINDOW& w : g_sHistory.SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
    mode(PLAYBACK_MODE_PAUSED_END);
    EXPECT_FALSE(s_bEndFill);
    EXPECT_FALSE(s_bWaitEndFillDone);
    EXPECT_TRUE(g_sHistory.SonarViewInfo.Window[0].bTriggerTotalScreenUpdate);  // drawn from the stores
    const U32 columns = T_N_HISTORY_u32ColumnsAdded(1);
    steps(1);  // paused at the end: nothing is read
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(1), columns);
}

TEST_F(RecordPlayback, BeamMaskFollowsTheRecordedBeams) {
    struct Step {
        BEAM beam;
        U32 csbp;
    };
    const Step table[] = {
        {0, 1}, {1, 3}, {0, 3}, {1, 3},  // beams 0 and 1 alternating
        {2, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {0, 7},
        {0, 5},                          // eleven more without beam 1: it leaves
        {0, 1},                          // and beam 2 after twelve
    };
    std::vector<BEAM> beams;
    for (const Step& s : table) beams.push_back(s.beam);
    record(beams);
    mode(PLAYBACK_MODE_FORWARD);
    // Each beam's end is told after its last ping: the mask follows the pings, then empties.
    U32 seen = 0;
    for (size_t i = 0; i < beams.size() + 6; i++) {
        steps(1);
        seen |= u32("CSBP");
    }
    EXPECT_EQ(seen, 7u);
    EXPECT_EQ(u32("CSBP"), 0u);
    // No beam left: paused at the end (the reader, read on, finds its index at the end).
    EXPECT_TRUE(u32("CPSP") == PLAYBACK_MODE_PAUSED_END || u32("CPSP") == PLAYBACK_MODE_PAUSED);
}

TEST_F(RecordPlayback, EveryDescriptorComesBack) {
    record(std::vector<BEAM>{1, 4, 1, 4, 1});
    for (U32 m : {PLAYBACK_MODE_FORWARD, PLAYBACK_MODE_4XFORWARD, PLAYBACK_MODE_REVERSE, PLAYBACK_MODE_BEGIN,
                  PLAYBACK_MODE_2XREVERSE}) {
        mode(m);
        for (int i = 0; i < 8; i++) {
            steps(1);
            sync();  // a blank ping's column comes after its descriptor is back
            EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT) << "mode " << m << " step " << i;
        }
    }
}

TEST_F(RecordPlayback, PausedOrNotPlayingReadsNothing) {
    record(5);
    H_DATABASE_vDeleteEntry(FCC("CRBS"));  // the writer's; a read would publish it again
    for (U32 m : {PLAYBACK_MODE_PAUSED, PLAYBACK_MODE_PAUSED_BEGIN, PLAYBACK_MODE_PAUSED_END}) {
        t_n_ping::s_u32PlaybackMode = m;
        steps(1);
        EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("CRBS"), nullptr)) << "mode " << m;
    }
    t_n_ping::s_u32PlaybackMode = PLAYBACK_MODE_FORWARD;
    U_PING_vSetPlayback(FALSE);
    steps(1);
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("CRBS"), nullptr));
    EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT);
}

TEST_F(RecordPlayback, ASeekRequestIsHandedToTheReaderAndCleared) {
    record(5);
    t_n_ping::s_u32PlaybackMode = PLAYBACK_MODE_FORWARD;
    t_n_ping::s_bNeedSeekPing = TRUE;
    steps(1);
    EXPECT_TRUE(T_N_PING_bGetNeedSeekPing()) << "waits for the process task's times";
    const S32 times[5] = {-1, 3, -1, -1, -1};
    T_MMC_vSeekPingsInPlaybackFile(times);
    steps(1);
    EXPECT_FALSE(T_N_PING_bGetNeedSeekPing());
    EXPECT_EQ(store().aTsuStore[0].u32TimeStamp, 3u) << "played from the time sought";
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

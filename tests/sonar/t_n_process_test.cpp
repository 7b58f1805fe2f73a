// The process task running in the test process: hand-made pings mailed to mailbox 9, their
// descriptors back in Q_PING, the published keys and the accumulated columns.
#include "sonar/t_n_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_store.h"
#include "platform/dd_sd.h"
#include "platform/dd_sonar_sim.h"
#include "platform/h_coproc.h"
#include "process_fixture.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "sonar/s_bottomtype.h"
#include "sonar/s_coproc.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping_internal.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_playback.h"

namespace {

using tessix_test::eventually;
using tessix_test::HandPing;

class ProcessTask : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<tessix_test::TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        tessix_test::vInitProcessRuntime();
        S_TRANSDUCER_vSet2DTransducer(1);
        setU32("SSEN", 1);
        setU32("CCST", STATE_NORMAL_RUN);
        setU32("SSSP", 5);  // one column per ping
        setU32("CSRB", 1);
    }

    // Starts the task; with bRun it also lets it past the wait for the history.
    void start(bool bRun = true) {
        L_MBOX_DefineSema(M_PROCESS, SEMA_MBOX_PROCESS);
        ASSERT_EQ(L_TASK_Start(PROCESSTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TSNR"), nullptr) != 0; }));
        if (bRun) {
            // What the history task has ready before it lets the process task run.
            T_N_HISTORY_vInitColumnStores();
            L_SEMA_Signal(SEMA_TNHIST_WAIT);
            sync();
        }
    }
    static void setU32(const char (&k)[5], U32 v, U32 p = P_NORMAL) {
        H_DATABASE_bUpdateValueU32(FCC(k), v, p);
    }
    static U32 u32(const char (&k)[5], U32 fallback = 0xDEAD) {
        U32 v = fallback;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    // Returns once the task has handled everything mailed to it so far.
    static void sync() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_PROCESS, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    static void post(void* m, PRIORITY prio = MSG_PRIORITY_NORMAL) {
        ASSERT_EQ(L_MBOX_Send(M_PROCESS, static_cast<MsgHeader*>(m), prio, 0), 0);
    }
    static void mailPing(PING_DESCRIPTOR* d, PRIORITY prio = MSG_PRIORITY_NORMAL) {
        auto* m = U_MAIL_pNew<PING_MESSAGE>(CMD_ID_SONAR_PROCESS_PING);
        m->pReturnDescriptor = d;
        post(m, prio);
    }
    // Mails the ping, waits until it is handled and checks it came back.
    static void ping(PING_DESCRIPTOR* d) {
        mailPing(d);
        sync();
        PING_DESCRIPTOR* back = nullptr;
        ASSERT_EQ(L_QUEUE_Get(Q_PING, &back), 0) << "descriptor not returned";
        ASSERT_EQ(back, d);
        EXPECT_EQ(L_QUEUE_Inquire(Q_PING), 0);
    }
    static void blank(BEAM beam) {
        auto* m = U_MAIL_pNew<MSG_BLANK_SCROLL_PING>(CMD_ID_BLANK_SCROLL_PING);
        m->Beam = beam;
        post(m);
        sync();
    }
    static void playbackMode(U32 mode) {
        auto* m = U_MAIL_pNew<MSG_NEW_PLAYBACK_STATE>(CMD_ID_NEW_PLAYBACK_STATE);
        m->u32NewPlaybackState = mode;
        post(m);
        sync();
    }
    static ACCUMULATOR_STATUS take(BEAM beam) {
        BOOLEAN noise;
        return T_N_PROCESS_eGetDataForDisplay(beam, nullptr, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0,
                                              nullptr, 0, 0, 0, FALSE, &noise, nullptr, 0, nullptr, 0);
    }
    // A simulated 200 kHz ping whose depth the simulator gives.
    static std::unique_ptr<HandPing> simulated(BEAM beam, float depth, U32 hz = 200000) {
        auto p = std::make_unique<HandPing>(beam, 3000, hz);
        p->d.bSimulated = TRUE;
        p->d.fDepthMetres = depth;
        p->fill(0, 3000, 120);
        return p;
    }

    // A writable card in slot 0, or none.
    void card(bool present) {
        CARD_FLAGS f = {};
        if (present) {
            std::filesystem::create_directories(m_root->file("dev/mmcblk0"));
            std::filesystem::create_directories(m_root->file("mnt"));
            ASSERT_TRUE(DD_SD_bInitCard(0));
            f.bCardPresent = 1;
            f.bWriteEnabled = 1;
        }
        T_MMC_vSetCardFlags(0, f);
    }
    // Bytes of a file of the first recording, -1 when it is not there.
    long recorded(const char* file) const {
        struct stat st;
        const std::string path = m_root->file(std::string("mnt/mmc0/RECORD/") + file);
        return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
    }

    std::unique_ptr<tessix_test::TempDir> m_root;
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(ProcessTask);
TESSIX_PROCESS_PER_TEST(ProcessCycle);

TEST_F(ProcessTask, PingsPublishDepthsAndFillTheAccumulator) {
    start();
    auto p = simulated(1, 10.0f);
    const U32 columns = T_N_HISTORY_u32ColumnsAdded(1);
    L_SEMA_SetPending(SEMA_RTS);
    // The first ping starts the 250 ms publishing window; ping until the best depth is out.
    ASSERT_TRUE(eventually(
        [&] {
            p->d.fDepthMetres = 10.0f;
            ping(&p->d);
            return H_DATABASE_bFetchFloat(FCC("IDEP"), nullptr) != 0;
        },
        20000));
    float ide2 = 0, idep = 0, twe = 0, tve = 0;
    DB_ATTRIBUTES a{};
    BOOLEAN valid = FALSE;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDE2"), &ide2, &valid, &a));
    EXPECT_EQ(ide2, 10.0f);
    EXPECT_TRUE(valid);
    EXPECT_EQ(a.u32TimeOut, 2u);
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDEP"), &idep, nullptr, &a));
    EXPECT_EQ(idep, 10.0f);
    EXPECT_EQ(a.u32TimeOut, 6u);
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("ITWE"), &twe));
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("ITVE"), &tve));
    EXPECT_EQ(twe, -1.0f);
    EXPECT_EQ(tve, -1.0f);
    EXPECT_NE(u32("CSPT"), 0xDEADu);
    // The real-time beam woke the history; each ping added one column of beam 1.
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_RTS), -lsSEMA_DONE);
    EXPECT_GT(T_N_HISTORY_u32ColumnsAdded(1), columns);
    // The history took columns from the accumulator; one is there to repeat or a new one waits.
    EXPECT_NE(take(1), ACCUMULATOR_HAD_NO_DATA);
    EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(1), ((U32)(10 * 2000000.0 / 1463) + 13) / 26);
    // The low-frequency beam publishes its own key.
    auto lf = simulated(0, 30.0f, 83000);
    ping(&lf->d);
    float ide8 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDE8"), &ide8));
    EXPECT_EQ(ide8, 30.0f);
}

TEST_F(ProcessTask, SonarOffReturnsPingsUntouched) {
    start();
    auto p = simulated(1, 10.0f);
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 3.0f, P_NORMAL, D_DEPTH, nullptr, 6);
    setU32("SSEN", 0);
    sync();
    EXPECT_FALSE(H_DATABASE_bFetchFloat(FCC("IDEP"), nullptr));
    const U32 columns = T_N_HISTORY_u32ColumnsAdded(1);
    ping(&p->d);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(1), columns);
    EXPECT_EQ(take(1), ACCUMULATOR_HAD_NO_DATA);
    EXPECT_FALSE(H_DATABASE_bFetchFloat(FCC("IDE2"), nullptr));
}

TEST_F(ProcessTask, UntransmittedPingsAreRecordedButAddNoColumn) {
    card(true);
    start();
    setU32("CSRE", 1);
    sync();
    ASSERT_EQ(recorded("R00001.DAT"), 0);
    auto p = simulated(1, 10.0f);
    p->d.u8TransmitCycles = 0;
    const U32 columns = T_N_HISTORY_u32ColumnsAdded(1);
    ping(&p->d);
    EXPECT_EQ(recorded("R00001/B001.IDX"), 8) << "each ping's index entry goes out with it";
    EXPECT_EQ(recorded("R00001/B001.SON"), 67 + 3000);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(1), columns);
    EXPECT_EQ(take(1), ACCUMULATOR_HAD_NO_DATA);
    // In playback they still scroll.
    setU32("CCST", STATE_PLAYBACK);
    sync();
    ping(&p->d);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(1), columns + 1);
    setU32("CSRE", 0);
    sync();
    EXPECT_EQ(recorded("R00001.DAT"), 64);
    EXPECT_EQ(recorded("R00001/B001.IDX"), 16);
}

TEST_F(ProcessTask, ARecordingThatCannotStartIsSwitchedBackOff) {
    card(false);
    start();
    ASSERT_FALSE(T_MMC_bMessageShown());
    setU32("CSRE", 1);
    sync();
    sync();  // the task's own write of "CSRE" comes back as a notice
    EXPECT_EQ(u32("CSRE"), 0u);
    EXPECT_TRUE(T_MMC_bMessageShown());
    EXPECT_EQ(T_MMC_eSaveStatus(), MMC_CREATE_ERROR);
}

TEST_F(ProcessTask, BlankColumnEmptiesTheAccumulatorAndScrolls) {
    start();
    auto p = simulated(1, 10.0f);
    ping(&p->d);
    const U32 columns = T_N_HISTORY_u32ColumnsAdded(1);
    blank(1);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(1), columns + 1);
    EXPECT_EQ(take(1), ACCUMULATOR_HAD_NO_DATA);
    blank(200);  // no such beam: nothing
}

TEST_F(ProcessTask, ShutdownReturnsTheDescriptorsStillInTheMailbox) {
    card(true);
    start(false);
    setU32("CSRE", 1);
    auto a = simulated(1, 10.0f), b = simulated(0, 20.0f, 83000);
    // Queued while the task still waits for the history: the shutdown comes first.
    auto* m = U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_SHUTDOWN);
    post(m);
    mailPing(&a->d, 4);
    mailPing(&b->d, 4);
    L_SEMA_Signal(SEMA_TNHIST_WAIT);
    ASSERT_TRUE(eventually([] { return L_QUEUE_Inquire(Q_PING) == 2; }));
    EXPECT_EQ(recorded("R00001/B001.SON"), -1) << "nothing recorded";
    EXPECT_FALSE(H_DATABASE_bFetchFloat(FCC("IDE2"), nullptr));  // returned unprocessed
}

TEST_F(ProcessTask, SeedingKeepsUserValuesAndFactoryResetRestoresDefaults) {
    setU32("SSNF", 75, P_NVR);
    setU32("SSFS", 9, P_NVR);
    start();
    EXPECT_EQ(u32("SSNF"), 75u);
    EXPECT_EQ(u32("SSFS"), 9u);
    EXPECT_EQ(g_sProcess.s_u32NoiseFilterValue, 75u);
    EXPECT_EQ(u32("SSCL"), 5u);
    EXPECT_EQ(u32("SDBW"), 2u);
    EXPECT_EQ(u32("SEAF"), 3u);
    EXPECT_EQ(u32("SDDS"), 1u);
    EXPECT_EQ(u32("TSNR"), (U32)M_PROCESS);
    EXPECT_EQ(u32("BDEP"), FCC("IDEP"));
    post(U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RESET_POS));
    sync();
    sync();
    EXPECT_EQ(u32("SSNF"), 25u);
    EXPECT_EQ(u32("SSFS"), 5u);
    EXPECT_EQ(g_sProcess.s_u32NoiseFilterValue, 25u);
    EXPECT_EQ(g_sProcess.db_u32FishSensitivity, 5u);
}

TEST_F(ProcessTask, DownLookingFrequencyNeedsTheModel) {
    start();
    const U32 model = g_sProcess.s_u32SupportedBeams;
    setU32("SWKF", FCC("SSF5"));
    sync();
    EXPECT_EQ(g_sProcess.s_fcidWKFreq == FCC("SSF5"), (model & 0x800) != 0);
    setU32("SWKF", FCC("SSF4"));
    sync();
    EXPECT_EQ(g_sProcess.s_fcidWKFreq, FCC("SSF4"));
}

TEST_F(ProcessTask, PlaybackDirectionChangeRefillsBeforeScrolling) {
    start();
    setU32("CCST", STATE_PLAYBACK);
    sync();
    auto p = simulated(1, 10.0f);
    p->d.u32PingIndex = 5;
    // Beam 3 is never pinged here: its store shows whether the history was emptied.
    FULL_SCREEN_TSU& unused = g_sHistory.TSUStore[3];
    unused.u32ColumnsInUse = 50;
    ping(&p->d);
    EXPECT_EQ(unused.u32ColumnsInUse, 0u);  // the first played ping empties the history
    unused.u32ColumnsInUse = 50;
    ping(&p->d);
    EXPECT_EQ(unused.u32ColumnsInUse, 50u);  // only the first

    playbackMode(8);  // forward
    S32 wait = 0;
    BOOLEAN needSeek = TRUE;
    T_MMC_u32ReadPingFromMMC(nullptr, &wait, 8, &needSeek);
    EXPECT_TRUE(needSeek) << "no seek asked for yet";
    playbackMode(4);  // reverse
    T_MMC_u32ReadPingFromMMC(nullptr, &wait, 4, &needSeek);
    EXPECT_FALSE(needSeek) << "the reader took the seek times";
    EXPECT_TRUE(g_sHistory.bReverseScroll.load());
    // Reverse pings carry their best depth but publish nothing.
    H_DATABASE_vDeleteEntry(FCC("IDE2"));
    std::vector<U32> added;
    for (int i = 0; i < 8; i++) {
        const U32 before = T_N_HISTORY_u32ColumnsAdded(1);
        ping(&p->d);
        added.push_back(T_N_HISTORY_u32ColumnsAdded(1) - before);
    }
    EXPECT_EQ(added, (std::vector<U32>{0, 0, 0, 0, 0, 0, 0, 1}));
    // The process task publishes no depth; the history publishes its newest stored column's.
    float ide2 = -1;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDE2"), &ide2));
    const FULL_SCREEN_TSU& st = g_sHistory.TSUStore[1];
    const U32 next = st.u32NextFreeColumn;
    EXPECT_EQ(ide2, st.aTsuStore[next == 0 ? TSU_STORE_COLUMNS - 1 : next - 1].fDepthMetres);
    EXPECT_EQ(p->d.fDepthMetres, 10.0f);
    playbackMode(6);  // pause keeps the direction
    EXPECT_TRUE(g_sHistory.bReverseScroll.load());
    setU32("CCST", STATE_NORMAL_RUN);
    sync();
    playbackMode(8);
    EXPECT_FALSE(g_sHistory.bReverseScroll.load());
}

// The steps of one ping, run directly in the test thread.
class ProcessCycle : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitProcessRuntime();
        S_TRANSDUCER_vSet2DTransducer(1);
        H_DATABASE_vDeleteEntry(FCC("SDPO"));
    }
    static void run(PING_DESCRIPTOR* d) {
        T_N_PROCESS_vProcessPing(d);
        PING_DESCRIPTOR* back = nullptr;
        ASSERT_EQ(L_QUEUE_Get(Q_PING, &back), 0);
        ASSERT_EQ(back, d);
    }
};

// The process step hands each descriptor back through Q_PING whole, in the first test of a
// process as in every later one, after the runtime reset that ends each test has given the queues
// their table shapes again (Q_PING's two bytes gave back only a pointer's low half-word, 0x5c80).
TEST(ProcessFixture, DescriptorPointersComeBackWholeAfterARuntimeReset) {
    // Far above 4 GiB, with nothing in the low half-word to hide a lost top.
    auto* const high = reinterpret_cast<PING_DESCRIPTOR*>(static_cast<uintptr_t>(0x7f1234560000ULL));
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        if (round > 0) ASSERT_TRUE(tessix_test::vResetRuntime());
        tessix_test::vInitProcessRuntime();
        S_TRANSDUCER_vSet2DTransducer(1);
        auto ping = std::make_unique<HandPing>(1, 400);
        T_N_PROCESS_vProcessPing(&ping->d);
        ASSERT_EQ(L_QUEUE_Put(Q_PING, &high), lsSUCCESS);
        PING_DESCRIPTOR* back = nullptr;
        ASSERT_EQ(L_QUEUE_Get(Q_PING, &back), lsSUCCESS);
        EXPECT_EQ(back, &ping->d);
        back = nullptr;
        ASSERT_EQ(L_QUEUE_Get(Q_PING, &back), lsSUCCESS);
        EXPECT_EQ(back, high);
        EXPECT_EQ(L_QUEUE_Inquire(Q_PING), 0);
    }
}

TEST_F(ProcessCycle, DepthOffsetShiftsTheSamples) {
    const U32 n1m = ((U32)(1.0 * 2000000.0 / 1463) + 13) / 26;  // samples of 1 m
    struct Case {
        float offset;
        U32 count, expectedCount;
        S32 shift;  // where sample 1000 of the raw ping ends up, relative
    } cases[] = {
        {0.0f, 3000, 3000, 0},
        {0.03f, 3000, 3000, 0},
        {-0.03f, 3000, 3000, 0},
        {1.0f, 3000, 3000 + n1m, (S32)n1m},
        {-1.0f, 3000, 3000 - n1m, -(S32)n1m},
        {1.0f, PING_MAX_SAMPLES - 10, PING_MAX_SAMPLES, (S32)n1m},
        {100.0f, 3000, 3000 + 100 * n1m - 26, 0},  // checked by count only
        {-10.0f, 100, 0, 0},
        {2000.0f, 3000, PING_MAX_SAMPLES, 0},
        {-2000.0f, 3000, 0, 0},
    };
    for (const auto& c : cases) {
        H_DATABASE_bUpdateValueFloat(FCC("SDPO"), c.offset, P_NORMAL);
        HandPing p(1, c.count);
        p.raw[1000] = 222;
        run(&p.d);
        if (c.offset == 100.0f) {
            EXPECT_NEAR(p.d.u32NumberOfSamples, 3000 + 100 * n1m, 100);
            continue;
        }
        EXPECT_EQ(p.d.u32NumberOfSamples, c.expectedCount) << c.offset << " m, " << c.count;
        if (c.expectedCount == PING_MAX_SAMPLES && c.count == 3000) {
            EXPECT_EQ(p.raw[1000], 0);  // cleared
        } else if (c.expectedCount > 1000) {
            EXPECT_EQ(p.raw[1000 + c.shift], 222) << c.offset;
        }
        EXPECT_NEAR(p.d.fDepthOffsetFeet, c.offset > 0 ? c.offset * 3.2808333f : 0.0f, 1e-3);
    }
}

TEST_F(ProcessCycle, DeepDownLooking800kHzPublishesNothing) {
    S_TRANSDUCER_vSet2DTransducer(15);
    g_sProcess.s_u32DigitalDepthSource = 0;
    g_sProcess.s_fcidWKFreq = FCC("SSF5");
    struct Case {
        float depth;
        bool published;
    } cases[] = {{8.0f, false}, {5.0f, true}};
    for (const auto& c : cases) {
        H_DATABASE_vDeleteEntry(FCC("IDE4"));
        HandPing p(4, 3000, 800000);
        p.d.bSimulated = TRUE;
        p.d.fDepthMetres = c.depth;
        run(&p.d);
        float v = 0;
        EXPECT_EQ((bool)H_DATABASE_bFetchFloat(FCC("IDE4"), &v), c.published) << c.depth;
        if (!c.published) {
            EXPECT_EQ(p.d.fDepthMetres, 0.0f);
        } else {
            EXPECT_EQ(v, c.depth);
        }
    }
}

TEST_F(ProcessCycle, ImagingBeamsTakeTheBestDepthAndOverwrite) {
    S_TRANSDUCER_vSet2DTransducer(5);  // side-looking: beams 2 and 3 overwrite their column
    H_DATABASE_bUpdateEverythingFloat(FCC("IDE2"), 12.0f, P_NORMAL, D_DEPTH, nullptr, 2);
    HandPing p(2, 500, 455000);
    p.fill(0, 500, 200);
    run(&p.d);
    EXPECT_EQ(p.d.fDepthMetres, 12.0f);
    HandPing q(2, 300, 455000);
    run(&q.d);
    std::vector<U8> col(PING_MAX_SAMPLES);
    TSU_STORE_COLUMN c{};
    c.au8Data = col.data();
    c.u32TSUDataLength = PING_MAX_SAMPLES;
    BOOLEAN noise;
    ASSERT_EQ(T_N_PROCESS_eGetDataForDisplay(2, &c, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0,
                                             0, 0, FALSE, &noise, nullptr, 0, nullptr, 0),
              ACCUMULATOR_HAD_NEW_DATA);
    EXPECT_EQ(c.u32SamplesInStore, 300u);  // the second ping replaced the first
}

TEST_F(ProcessCycle, PingRateIsTheMeanOfRecentPeriodsRestartingOnAJump) {
    struct Step {
        U32 now, rate;
    } steps[] = {{1000, 1000}, {1100, 100}, {1200, 100}, {1320, 100},
                 {1420, 100},  {1580, 160}, {1740, 160}, {1800, 60}};
    for (const auto& st : steps) {
        vUpdatePingRateMeasure(st.now);
        U32 v = 0;
        ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("CSPT"), &v));
        EXPECT_EQ(v, st.rate) << "at " << st.now;
    }
}

TEST_F(ProcessCycle, RealBottomGivesDepthAndBottomType) {
    // 200 kHz pings with a hard bottom at 10 m, through filter, gain and the bottom finder.
    g_sProcess.s_BeamSelected = 1;
    const U32 bottom = ((U32)(10.0 * 2000000.0 / 1463) + 13) / 26;
    HandPing p(1, 3000);
    U32 seed = 1;
    for (int k = 0; k < 40; k++) {
        p.d.u32NumberOfSamples = 3000;
        for (U32 i = 0; i < 3000; i++) {
            seed = seed * 1664525u + 1013904223u;
            p.raw[i] = (U8)(40 + (seed >> 28));
        }
        for (U32 i = bottom; i < bottom + 80; i++) p.raw[i] = 250;
        p.d.u32TimeStampMilliSeconds = 1000 + 100 * k;
        run(&p.d);
    }
    float ide2 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDE2"), &ide2));
    EXPECT_NEAR(ide2, 10.0f, 0.3f);
    EXPECT_NEAR(p.d.fDepthMetres, 10.0f, 0.3f);
    double bh = 0, veg = 0;
    EXPECT_TRUE(bGetBtBHValue(&bh));
    EXPECT_GT(bh, 0.0);
    EXPECT_TRUE(bGetBtVegValue(&veg));
    // Publishing waits 250 ms between writes; a fresh choice publishes the next ping at once,
    // with the hardness now valid.
    T_N_PROCESS_vInitDepthChoice();
    g_sProcess.s_BeamSelected = 1;
    p.d.u32NumberOfSamples = 3000;
    run(&p.d);
    bGetBtBHValue(&bh);
    float twe = 0;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("ITWE"), &twe));
    EXPECT_FLOAT_EQ(twe, (float)bh);
}

TEST_F(ProcessCycle, SimulatedCoprocessorBottomIsFound) {
    // The 200 kHz pulse of the down-looking unit's transmit set, answered by the simulated
    // coprocessor and taken apart as the ping task does: the bottom finder must lock on, or the
    // ping task searches deeper for ever and rebuilds its transmit set at every set boundary.
    g_sProcess.s_BeamSelected = 1;
    H_DATABASE_vDeleteEntry(FCC("IDE2"));
    t_n_ping::s_db_TransducerSelect = 15;
    DD_SONAR_SIM_vOpen();
    MULTI_TX tx{};
    S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(&tx, 30, 3000, 185, 220, TXPOWER_LOW, 0, 0, 0, 0,
                                                 TXPOWER_LOW, 0, 0, 0, 0, TXPOWER_AUTO, 0, 0, 0, 0,
                                                 TXPOWER_AUTO, BOTH, 15, 0, 0);
    ASSERT_EQ(tx.u8NumberOfSequences, 1);
    ASSERT_EQ(DD_SONAR_SIM_s32Write(reinterpret_cast<const U8*>(&tx), sizeof tx), (S32)sizeof tx);
    std::vector<U8> reply(COPROC_DATA_BLOCK_SIZE);
    HandPing p(1, 3000);
    float ide2 = 0, bottom = 0;
    for (int k = 0; k < 12 && !(ide2 > 0.0f); k++) {
        const U64 now = L_CLOCK_qwGetTimeInMillis();
        bottom = DD_SONAR_SIM_fBottomDepth(DD_SONAR_SIM_u64SceneMillis());
        const S32 n = DD_SONAR_SIM_s32Read(reply.data(), (U32)reply.size());
        ASSERT_EQ(t_n_ping::eTakeReply(t_n_ping::PATH_DOWN, reply.data(), n, &p.d), t_n_ping::REPLY_PING);
        ASSERT_EQ(p.d.Beam, 1);
        p.d.u32TimeStampMilliSeconds = (U32)now;
        run(&p.d);
        ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDE2"), &ide2));
    }
    t_n_ping::s_db_TransducerSelect = 0;
    // The simulator's water carries sound at the unit's 1463 m/s.
    EXPECT_NEAR(ide2, bottom, 0.1f);
}

}  // namespace

// The ping task running against the simulated coprocessor, with a test task in the process task's
// place: the frames it sends, the descriptors it mails and their way back to the pool.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_pingselect.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sonar/s_ping_pool.h"
#include "sonar/s_synthsim.h"
#include "sonar/s_transducer.h"
#include "sonar/s_txcycles.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/t_n_process.h"

namespace {

using tessix_test::eventually;

// What the process task's stand-in saw of one descriptor.
struct SEEN {
    BEAM beam;
    U32 samples;
    U32 frequency;
    U8 cycles;
    U8 power;
    U8 noise;
    U8 peakNoise;
    U8 transducer;
    U32 period;
    U32 repliesRead;  // replies read by the ping task when the stand-in saw it
    U32 stampMs;
    BOOLEAN simulated;
    float depth;
};

struct FRAME {
    MULTI_TX tx;
    U32 repliesRead;
};

std::mutex s_lock;
std::vector<FRAME> s_frames;

void observeFrame(const MULTI_TX* pFrame, U32 u32RepliesRead) {
    std::lock_guard<std::mutex> g(s_lock);
    s_frames.push_back({*pFrame, u32RepliesRead});
}

class PingTask : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_root.path().c_str(), 1);
        setenv("TESSIX_SONAR", "sim", 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        g_u32SpeedOfSoundInWater = 1463;
        L_MBOX_DefineSema(M_PING, SEMA_MBOX_PING);
        L_MBOX_DefineSema(M_PROCESS, SEMA_MBOX_PROCESS);
        {
            std::lock_guard<std::mutex> g(s_lock);
            s_frames.clear();
        }
        t_n_ping::s_pfnFrameObserver = observeFrame;
        setU32("TSMG", M_HISTORY);
        setU32("SSTS", 1);
        setBool("SCFE", FALSE);
        setFloat("IDEP", 20.0f);
        setU32("CCST", STATE_NORMAL_RUN);
        pingList({1, 0});
        m_process =
            std::make_unique<tessix_test::TaskRunner>(tessix_test::kTestTasks[1], [this] { processTask(); });
    }
    void TearDown() override {
        L_TASK_Terminate(PINGTASK);
        m_stop = true;
        poke();
        m_process->Join();
        t_n_ping::s_pfnFrameObserver = nullptr;
        unsetenv("TESSIX_SONAR");
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }

    static void setU32(const char* k, U32 v) {
        H_DATABASE_bUpdateEverythingU32(t_n_ping::fcidOf(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    static void setBool(const char (&k)[5], BOOLEAN v) {
        H_DATABASE_bUpdateEverythingBoolean(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    static void setFloat(const char (&k)[5], float v) {
        H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    }
    static void pingList(std::initializer_list<BEAM> beams) {
        T_N_PING_vClearPingList(FALSE);
        for (BEAM b : beams) T_N_PING_bAddBeamToPingList(b, FALSE);
    }

    // Starts the ping task and lets it run the system; returns once it has handled the start.
    void start() {
        ASSERT_EQ(L_TASK_Start(PINGTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TPNG"), nullptr) != 0; }));
        auto* m = newMessage(CMD_ID_RUN_SYSTEM);
        L_MBOX_Send(M_PING, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
        sync();
    }
    static GENERIC_MESSAGE* newMessage(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        return m;
    }
    // Returns once the ping task has handled every notice and command mailed to it so far.
    static void sync() {
        auto* m = newMessage(CMD_ID_USER_TEST);
        L_MBOX_SendWait(M_PING, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    static void poke() {
        auto* m = newMessage(CMD_ID_USER_TEST);
        L_MBOX_Send(M_PROCESS, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
    }

    // The process task's place: checks each descriptor it is given, notes what it carries and puts
    // it back at once, as the process task does after its work (the ping task runs its next cycle
    // only on a descriptor coming back).
    void processTask() {
        while (!m_stop) {
            L_SEMA_Wait(SEMA_MBOX_PROCESS);
            while (MsgHeader* pMsg = L_MBOX_Receive(M_PROCESS)) {
                auto* g = reinterpret_cast<GENERIC_MESSAGE*>(pMsg);
                if (g->Cmd == CMD_ID_SONAR_PROCESS_PING) {
                    PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(g)->pReturnDescriptor;
                    const bool inPool = p >= &PingDescriptor[0] && p < &PingDescriptor[PING_DESCRIPTOR_COUNT];
                    // While it is here it cannot also be free.
                    if (!inPool || S_PING_POOL_s32Free() >= (S32)PING_DESCRIPTOR_COUNT) m_misused++;
                    {
                        std::lock_guard<std::mutex> lk(s_lock);
                        m_seen.push_back({p->Beam, p->u32NumberOfSamples, p->u32TransmitFrequencyHertz,
                                          p->u8TransmitCycles, p->u8TransmitPower, p->u8NoiseLevel,
                                          p->u8PeakNoiseLevel, p->u8Transducer,
                                          p->u32SamplePeriodMicroSeconds, t_n_ping::s_stats.u32RepliesRead,
                                          p->u32TimeStampMilliSeconds, p->bSimulated, p->fDepthMetres});
                    }
                    if (inPool) S_PING_POOL_vReturn(p);
                } else {
                    m_other++;
                }
                H_MEMORY_vDumpMail(pMsg);
            }
        }
    }

    size_t seenCount() {
        std::lock_guard<std::mutex> g(s_lock);
        return m_seen.size();
    }
    std::vector<SEEN> seen() {
        std::lock_guard<std::mutex> g(s_lock);
        return m_seen;
    }
    std::vector<FRAME> frames() {
        std::lock_guard<std::mutex> g(s_lock);
        return s_frames;
    }
    // Waits until n more descriptors than now have come.
    bool waitForMore(size_t n) {
        const size_t target = seenCount() + n;
        const bool ok = eventually([&] { return seenCount() >= target; }, 30000);
        if (!ok)
            ADD_FAILURE() << "pool " << S_PING_POOL_s32Free() << " cycles " << t_n_ping::s_stats.u32Cycles
                          << " frames " << t_n_ping::s_stats.u32FramesBuilt << "/"
                          << t_n_ping::s_stats.u32FramesSent << " replies "
                          << t_n_ping::s_stats.u32RepliesRead;
        return ok;
    }
    // Stops pinging and waits until every descriptor is back in the pool: every ping made so far
    // has been seen.
    void standbyAndCollect() {
        setBool("CSBM", TRUE);
        sync();
        EXPECT_TRUE(eventually([] { return S_PING_POOL_s32Free() == (S32)PING_DESCRIPTOR_COUNT; }, 30000))
            << S_PING_POOL_s32Free() << " free";
    }
    static void resume() {
        setBool("CSBM", FALSE);
        sync();
    }

    tessix_test::TempDir m_root;
    std::unique_ptr<tessix_test::TaskRunner> m_process;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_misused{0};
    std::atomic<int> m_other{0};
    std::vector<SEEN> m_seen;
};

// A packed field by value: gtest binds references to what it compares.
template <typename T>
T v(T x) {
    return x;
}

const TX_SEQUENCE& sequenceOfChannel(const MULTI_TX& tx, U8 channel, U16 freq) {
    for (U32 i = 0; i < tx.u8NumberOfSequences; i++)
        if (tx.MultiSonar[i].TxPulse.u8ChannelId == channel && tx.MultiSonar[i].TxPulse.u16TxFreq == freq)
            return tx.MultiSonar[i];
    static TX_SEQUENCE none{};
    ADD_FAILURE() << "no sequence on channel " << (int)channel << " at " << freq << " kHz";
    return none;
}

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(PingTask);

TEST_F(PingTask, TwoDBeamsAlternateFromOneFrameAndEveryDescriptorComesBack) {
    start();
    ASSERT_TRUE(waitForMore(12));
    const std::vector<FRAME> f = frames();
    ASSERT_EQ(f.size(), 1u) << "nothing changed: one frame for all pings";
    const MULTI_TX& tx = f[0].tx;
    ASSERT_EQ(tx.u8NumberOfSequences, 2);
    // Depth 20 m: ping 25 m, medium power on both beams, cycles from the depth tables.
    const TX_SEQUENCE& high = sequenceOfChannel(tx, 0, 200);
    const TX_SEQUENCE& low = sequenceOfChannel(tx, 0, 83);
    EXPECT_EQ(v(high.eTxPower0), TXPOWER_MED);
    EXPECT_EQ(v(low.eTxPower0), TXPOWER_MED);
    EXPECT_EQ(v(high.TxPulse.u16TxCycles), S_TXCYCLES_u8CalculateTxCycles(1, 25.0f, 0, 1));
    EXPECT_EQ(v(low.TxPulse.u16TxCycles), 8);
    EXPECT_EQ(v(tx.MultiSonar[0].TxPulse.u16TxFreq), 200) << "high beam first";
    float cspd = 0;
    H_DATABASE_bFetchFloat(FCC("CSPD"), &cspd);
    EXPECT_FLOAT_EQ(cspd, 25.0f);
    // Both listen at least 20 m × (1 + the smallest factor), at most 20 m × (1 + the largest).
    const U32 minSamples = ((U32)(20.0f * 2.221f * 2000000.0f / 1463) + 13) / 26;
    const U32 maxSamples = ((U32)(20.0f * 2.398f * 2000000.0f / 1463) + 13) / 26 + 1;
    EXPECT_GE(v(high.u32Samples), minSamples);
    EXPECT_LE(v(high.u32Samples), maxSamples);
    EXPECT_EQ(v(high.u32Samples), v(low.u32Samples));

    const std::vector<SEEN> s = seen();
    for (size_t i = 0; i < s.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].beam, i % 2 == 0 ? 1 : 0) << "beams alternate in frame order";
        const TX_SEQUENCE& seq = s[i].beam == 1 ? high : low;
        EXPECT_EQ(s[i].samples, v(seq.u32Samples));
        EXPECT_EQ(s[i].cycles, v(seq.TxPulse.u16TxCycles));
        EXPECT_EQ(s[i].frequency, s[i].beam == 1 ? 200000u : 83000u);
        EXPECT_EQ(s[i].power, 1);
        EXPECT_EQ(s[i].period, 26u);
        EXPECT_EQ(s[i].transducer, 1);
        // The simulated coprocessor's noise bytes lie between 4 and 13.
        EXPECT_GE(s[i].noise, 4);
        EXPECT_LE(s[i].peakNoise, 13);
        EXPECT_LE(s[i].noise, s[i].peakNoise);
    }
    EXPECT_EQ(m_misused, 0) << "a descriptor was mailed while it was free";
    standbyAndCollect();
    EXPECT_EQ(m_other, 0);
}

TEST_F(PingTask, ChangedSettingsRebuildOnlyAtASetBoundary) {
    start();
    ASSERT_TRUE(waitForMore(3));
    // Changes that reach the task between the two replies of a set wait for the set's end.
    const struct {
        const char* name;
        const char* key;
        U32 value;
        bool rebuild;
    } steps[] = {
        {"manual power", "SSTP", TXPOWER_LOW, true},
        {"manual cycles", "SSTC", 5, true},
        {"same cycles again", "SSTC", 5, false},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.name);
        const size_t before = frames().size();
        setU32(st.key, st.value);
        sync();
        ASSERT_TRUE(waitForMore(6));
        EXPECT_EQ(frames().size(), before + (st.rebuild ? 1 : 0));
    }
    // The depth to ping rebuilds when it moves more than 0.05 m: 20 m of bottom ping 25 m.
    for (const auto& d : {std::pair<float, bool>{20.032f, false}, {20.048f, true}}) {
        const size_t before = frames().size();
        setFloat("IDEP", d.first);
        ASSERT_TRUE(waitForMore(6));
        EXPECT_EQ(frames().size(), before + (d.second ? 1 : 0)) << d.first;
    }

    const std::vector<FRAME> f = frames();
    ASSERT_GE(f.size(), 3u);
    for (size_t i = 1; i < f.size(); i++)
        EXPECT_EQ((f[i].repliesRead - f[0].repliesRead) % 2, 0u) << "frame " << i << " cut a set short";
    const MULTI_TX& last = f.back().tx;
    for (U32 i = 0; i < last.u8NumberOfSequences; i++) {
        EXPECT_EQ(v(last.MultiSonar[i].eTxPower0), TXPOWER_LOW);
        EXPECT_EQ(v(last.MultiSonar[i].TxPulse.u16TxCycles), 5);
    }
    // Every descriptor read after the last frame carries its cycles.
    for (const SEEN& s : seen())
        if (s.repliesRead > f.back().repliesRead + 2) {
            EXPECT_EQ(s.cycles, 5);
        }
    standbyAndCollect();
}

TEST_F(PingTask, NoPingWhenTheSettingsForbidIt) {
    const struct {
        const char* name;
        const char* key;
        U32 value;
    } cases[] = {
        {"sonar off", "SSEN", FALSE},
        {"standby", "CSBM", TRUE},
        {"transducer 16 outside simulation", "SSTS", 16},
        {"transducer without a path", "SSTS", 3},
        {"PC connection", "CCST", STATE_PC_CONNECT},
    };
    start();
    ASSERT_TRUE(waitForMore(2));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setU32(c.key, c.value);
        sync();
        ASSERT_TRUE(eventually([] { return S_PING_POOL_s32Free() == (S32)PING_DESCRIPTOR_COUNT; }, 30000));
        const size_t n = seenCount();
        const size_t nFrames = frames().size();
        // Twenty more wake-ups of the loop, each by a descriptor put back: none of them pings.
        for (int i = 0; i < 20; i++) {
            const U32 cycles = t_n_ping::s_stats.u32Cycles;
            if (PING_DESCRIPTOR* p = S_PING_POOL_pTake()) S_PING_POOL_vReturn(p);
            ASSERT_TRUE(eventually([cycles] { return t_n_ping::s_stats.u32Cycles > cycles; }, 30000));
        }
        EXPECT_EQ(seenCount(), n);
        EXPECT_EQ(frames().size(), nFrames);
        // The idle step takes one and hands it straight back: none is kept.
        EXPECT_TRUE(eventually([] { return S_PING_POOL_s32Free() == (S32)PING_DESCRIPTOR_COUNT; }, 30000))
            << S_PING_POOL_s32Free();
        // Back to pinging for the next case.
        setU32("SSEN", TRUE);
        setU32("CSBM", FALSE);
        setU32("SSTS", 1);
        setU32("CCST", STATE_NORMAL_RUN);
        sync();
        ASSERT_TRUE(waitForMore(2));
    }
    standbyAndCollect();
}

TEST_F(PingTask, RecordingLimitsThePingRate) {
    start();
    setU32("SRPS", 4);
    setBool("CSRE", TRUE);
    sync();
    ASSERT_TRUE(waitForMore(1));
    const size_t first = seenCount();
    ASSERT_TRUE(waitForMore(6));
    const std::vector<SEEN> s = seen();
    // Four pings a second: cycle ends at least 250 ms apart; the stamps are taken at the same point
    // of every cycle, give or take the little work before it.
    EXPECT_GE(s[first + 5].stampMs - s[first].stampMs, 5u * 250u - 50u);
    standbyAndCollect();
}

TEST_F(PingTask, AfterShutdownTheTaskOnlyTakesItsMail) {
    start();
    ASSERT_TRUE(waitForMore(2));
    auto* m = newMessage(CMD_ID_SHUTDOWN);
    L_MBOX_SendWait(M_PING, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    H_MEMORY_vFree(m);
    ASSERT_TRUE(eventually([] { return S_PING_POOL_s32Free() == (S32)PING_DESCRIPTOR_COUNT; }, 30000));
    const size_t n = seenCount();
    for (int i = 0; i < 5; i++) {
        if (PING_DESCRIPTOR* p = S_PING_POOL_pTake()) S_PING_POOL_vReturn(p);
        setU32("SSTC", 3 + i);  // settings are no longer followed either
        sync();
    }
    EXPECT_EQ(seenCount(), n);
    EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT);
}

TEST_F(PingTask, IceModeChangeShutsTheSystemDownWithStatus25) {
    EXPECT_EXIT(
        {
            start();
            setBool("CSIC", TRUE);
            for (;;) L_CLOCK_Sleep(1000);
        },
        ::testing::ExitedWithCode(25), "");
}

TEST_F(PingTask, DownLookingPathOnTransducer15) {
    setU32("SSTS", 15);
    pingList({1, 0, 4});
    start();
    ASSERT_TRUE(waitForMore(9));
    const std::vector<FRAME> f = frames();
    ASSERT_EQ(f.size(), 1u);
    const MULTI_TX& tx = f[0].tx;
    ASSERT_EQ(tx.u8NumberOfSequences, 3);
    EXPECT_EQ(v(tx.MultiSonar[0].TxPulse.u16TxFreq), 200);
    EXPECT_EQ(v(tx.MultiSonar[1].TxPulse.u16TxFreq), 462) << "the low slot carries 462 kHz";
    EXPECT_EQ(v(tx.MultiSonar[0].eTxPower0), TXPOWER_LOW);
    EXPECT_EQ(v(tx.MultiSonar[1].eTxPower0), TXPOWER_LOW);
    EXPECT_EQ(v(tx.MultiSonar[1].TxPulse.u16TxCycles), S_TXCYCLES_u8CalculateTxCycles(2, 25.0f, 0, 15));
    EXPECT_EQ(v(tx.MultiSonar[2].TxPulse.u8ChannelId), 3);
    EXPECT_EQ(v(tx.MultiSonar[2].eTxPower0), TXPOWER_HI);
    EXPECT_EQ(v(tx.MultiSonar[2].TxPulse.u16TxCycles), 18);

    const std::vector<SEEN> s = seen();
    const BEAM order[3] = {1, 0, 4};
    for (size_t i = 0; i < s.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].beam, order[i % 3]);
        if (s[i].beam != 4) {
            EXPECT_EQ(s[i].frequency, s[i].beam == 0 ? 462000u : 200000u);
        }
    }
    standbyAndCollect();
}

TEST_F(PingTask, DownLookingPathWithoutTheLowBeam) {
    // The 2D view of transducer 15 pings the high beam and the down-looking beam only.
    setU32("SSTS", 15);
    pingList({1, 4});
    start();
    ASSERT_TRUE(waitForMore(6));
    const std::vector<FRAME> f = frames();
    ASSERT_EQ(f.size(), 1u);
    const MULTI_TX& tx = f[0].tx;
    ASSERT_EQ(tx.u8NumberOfSequences, 2);
    EXPECT_EQ(v(tx.MultiSonar[0].TxPulse.u8ChannelId), 0);
    EXPECT_EQ(v(tx.MultiSonar[1].TxPulse.u8ChannelId), 3);
    const std::vector<SEEN> s = seen();
    for (size_t i = 0; i < s.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].beam, i % 2 == 0 ? 1 : 4);
        EXPECT_EQ(s[i].samples, v(tx.MultiSonar[i % 2].u32Samples));
    }
    standbyAndCollect();
}

TEST_F(PingTask, HighFrequencyImagingPathFixesTheBandsWithoutHighFrequencyMode) {
    setU32("SSTS", 31);
    pingList({4});
    start();
    setU32("SC4L", 430);
    setU32("SC4U", 510);
    H_DATABASE_bUpdateEverythingU32(FCC("SWKF"), FCC("SSF4"), P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
    const struct {
        U32 mode;  // "SZWK"
        U16 start, end;
    } cases[] = {{1, 430, 510}, {0, 420, 520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        setU32("SZWK", c.mode);
        sync();
        ASSERT_TRUE(waitForMore(3));
        const MULTI_TX tx = frames().back().tx;
        ASSERT_EQ(tx.u8NumberOfSequences, 1);
        EXPECT_EQ(v(tx.MultiSonar[0].TxPulse.u16TxFreq), c.start);
        EXPECT_EQ(v(tx.MultiSonar[0].TxPulse.u16EndFreq), c.end);
        const SEEN last = seen().back();
        EXPECT_EQ(last.beam, 4);
        EXPECT_EQ(last.transducer, 31);
    }
    standbyAndCollect();
}

TEST_F(PingTask, SideLookingPathTakesTheCurrentSideRange) {
    setU32("SSTS", 2);
    pingList({1, 0, 2, 3});
    const struct {
        float current;  // "CVKR"
        float range;    // what the side beams listen to
    } cases[] = {{0.0f, 10.0f}, {30.0f, 30.0f}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        setFloat("CVKR", c.current);
        ASSERT_TRUE(waitForMore(8));
        const MULTI_TX tx = frames().back().tx;
        ASSERT_EQ(tx.u8NumberOfSequences, 4);
        const U32 expected = ((U32)(c.range * 2000000.0f / 1463) + 13) / 26;
        EXPECT_EQ(v(tx.MultiSonar[2].TxPulse.u8ChannelId), 1);
        EXPECT_EQ(v(tx.MultiSonar[2].u32Samples), expected);
        EXPECT_EQ(v(tx.MultiSonar[3].u32Samples), expected);
        EXPECT_EQ(v(tx.MultiSonar[2].eTxPower0), TXPOWER_HI);
        float cssd = 0;
        H_DATABASE_bFetchFloat(FCC("CSSD"), &cssd);
        EXPECT_FLOAT_EQ(cssd, c.range);
    }
    std::set<BEAM> beams;
    for (const SEEN& s : seen()) beams.insert(s.beam);
    EXPECT_EQ(beams, (std::set<BEAM>{0, 1, 2, 3}));
    standbyAndCollect();
}

// The 2D sample counts travel as 16-bit values: a listen range beyond 65,535 samples is cut to
// 65,535 rather than wrapped to a short one (here about 1,900 m of listening, some 100,000 samples,
// would wrap to about 35,000).
TEST_F(PingTask, TwoDSampleCountsStopAt65535) {
    setFloat("SSMD", 2000.0f);
    setFloat("IDEP", 1500.0f);
    start();
    ASSERT_TRUE(waitForMore(12));
    const MULTI_TX tx = frames().back().tx;
    ASSERT_EQ(tx.u8NumberOfSequences, 2);
    EXPECT_EQ(v(sequenceOfChannel(tx, 0, 83).u32Samples), 65535u);
    // The high beam listens to 350 m at most.
    EXPECT_EQ(v(sequenceOfChannel(tx, 0, 200).u32Samples), ((U32)(350.0f * 2000000.0f / 1463) + 13) / 26);
    const std::vector<SEEN> s = seen();
    EXPECT_EQ(s.back().samples, s.back().beam == 0 ? 65535u : 18403u);
    standbyAndCollect();
}

// The combined side-and-down imaging transducer in the two imaging views: the history chooses the
// beams of each view, and one set pings every one of them in turn, so each comes back.
TEST_F(PingTask, CombinedImagingTransducerPingsEveryBeamOfItsImagingViews) {
    setU32("SSTS", 31);
    setU32("SZWK", 0);
    T_N_HISTORY_vResetState();
    T_N_HISTORY_vCreateHistoryBitmaps();
    S_TRANSDUCER_vSet2DTransducer(31);
    s_db_TransducerSelect = 31;
    T_N_HISTORY_vSetupBeamBlending();
    auto chooseView = [](LAYER_ID view) {
        g_sHistory.CurrentView = view;
        g_sHistory.CurrentSplit = SPLIT_FULL_WINDOW;
        vSetupSonarWindows();
        vSelectPingMode();
    };
    chooseView(NADRELIMAGING_VIEW_PRIORITY);
    start();
    for (LAYER_ID view : {NADRELIMAGING_VIEW_PRIORITY, SONAR_SIDEVIEW}) {
        SCOPED_TRACE(view);
        chooseView(view);
        std::vector<BEAM> chosen;
        for (BEAM b = 0; b < STORED_BEAMS; b++)
            if (g_sHistory.sBeamInfo[b].bPinging) chosen.push_back(b);
        ASSERT_EQ(chosen, (std::vector<BEAM>{1, 2, 3, 4}));
        ASSERT_TRUE(waitForMore(12));

        const MULTI_TX tx = frames().back().tx;
        ASSERT_EQ(tx.u8NumberOfSequences, 4);
        // 200 kHz, left, right, down; the side and down bands fixed by the selected keys ("SSF4").
        const struct {
            U8 channel;
            U16 start, end;
        } want[] = {{0, 200, 200}, {1, 400, 500}, {2, 400, 500}, {3, 420, 520}};
        for (U32 i = 0; i < 4; i++) {
            EXPECT_EQ(v(tx.MultiSonar[i].TxPulse.u8ChannelId), want[i].channel);
            EXPECT_GT(v(tx.MultiSonar[i].TxPulse.u16TxCycles), 0) << "a pulse of no cycles sends nothing";
            if (i == 0) continue;
            EXPECT_EQ(v(tx.MultiSonar[i].TxPulse.u16TxFreq), want[i].start);
            EXPECT_EQ(v(tx.MultiSonar[i].TxPulse.u16EndFreq), want[i].end);
        }
        EXPECT_EQ(v(tx.MultiSonar[1].u32Samples), ((U32)(10.0f * 2000000.0f / 1463) + 13) / 26)
            << "the sides listen to the side range";

        const std::vector<SEEN> s = seen();
        std::multiset<BEAM> last;
        for (size_t i = s.size() - 8; i < s.size(); i++) {
            last.insert(s[i].beam);
            EXPECT_EQ(s[i].transducer, 31);
            EXPECT_GT(s[i].samples, 0u);
            EXPECT_GT(s[i].cycles, 0) << "the process step takes no ping of no cycles";
            if (s[i].beam >= 2) {
                EXPECT_EQ(s[i].frequency, s[i].beam == 4 ? 420000u : 400000u);
            }
        }
        EXPECT_EQ(last, (std::multiset<BEAM>{1, 1, 2, 2, 3, 3, 4, 4}));
    }
    EXPECT_EQ(m_misused, 0);
    standbyAndCollect();
}

// A combined set has room for one 2D beam beside the three imaging sequences: with both 2D beams
// asked for they take turns from set to set, so neither is left unpinged.
TEST_F(PingTask, BothTwoDBeamsTakeTurnsBesideTheImagingBeams) {
    setU32("SSTS", 26);
    pingList({1, 0, 2, 3, 4});
    start();
    ASSERT_TRUE(waitForMore(24));
    const std::vector<FRAME> f = frames();
    ASSERT_GE(f.size(), 4u);
    for (size_t i = 1; i < f.size(); i++) {
        SCOPED_TRACE(i);
        ASSERT_EQ(f[i].tx.u8NumberOfSequences, 4);
        EXPECT_EQ(f[i].repliesRead - f[i - 1].repliesRead, 4u) << "one whole set between frames";
        EXPECT_NE(v(f[i].tx.MultiSonar[0].TxPulse.u16TxFreq), v(f[i - 1].tx.MultiSonar[0].TxPulse.u16TxFreq));
    }
    std::set<BEAM> beams;
    for (const SEEN& s : seen()) beams.insert(s.beam);
    EXPECT_EQ(beams, (std::set<BEAM>{0, 1, 2, 3, 4}));
    standbyAndCollect();
}

// The set follows the beams of the ping list, not only its length: a list that keeps its size but
// names another beam is a new set.
TEST_F(PingTask, ASetFollowsTheBeamsOfTheList) {
    const struct {
        BEAM beam;
        U16 kHz;
    } steps[] = {{1, 200}, {0, 83}, {1, 200}};
    pingList({steps[0].beam});
    start();
    for (const auto& st : steps) {
        SCOPED_TRACE(st.beam);
        standbyAndCollect();
        pingList({st.beam});
        resume();
        ASSERT_TRUE(waitForMore(3));
        const std::vector<FRAME> f = frames();
        ASSERT_FALSE(f.empty());
        ASSERT_EQ(f.back().tx.u8NumberOfSequences, 1);
        EXPECT_EQ(v(f.back().tx.MultiSonar[0].TxPulse.u16TxFreq), st.kHz);
        const std::vector<SEEN> s = seen();
        for (size_t i = s.size() - 2; i < s.size(); i++) EXPECT_EQ(s[i].beam, st.beam) << i;
    }
    standbyAndCollect();
}

// Without a demonstration recording in the data folder the Simulator state plays the scenario:
// each sequence of the set comes back filled by the generator for its own beam, and nothing is
// sent to the coprocessor.
TEST_F(PingTask, SimulatorWithoutARecordingPlaysTheScenario) {
    const struct {
        U32 transducer;
        std::initializer_list<BEAM> list;
        std::multiset<BEAM> set;
    } cases[] = {{1, {1, 0}, {0, 1}}, {31, {1, 2, 3, 4}, {1, 2, 3, 4}}};
    setU32("CCST", STATE_SIMULATION);
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transducer);
        // Nothing of the earlier setting is still on its way once pinging resumes; a set already
        // begun may still finish, as a new set never cuts one short.
        standbyAndCollect();
        setU32("SSTS", c.transducer);
        pingList(c.list);
        resume();
        const size_t n = c.set.size();
        ASSERT_TRUE(waitForMore(3 * n));
        const std::vector<SEEN> s = seen();
        std::multiset<BEAM> sets;
        for (size_t i = s.size() - 2 * n; i < s.size(); i++) {
            sets.insert(s[i].beam);
            EXPECT_TRUE(s[i].simulated);
            EXPECT_EQ(s[i].samples, SYNTHSIM_SAMPLES);
            EXPECT_EQ(s[i].transducer, c.transducer);
            EXPECT_EQ(s[i].noise, 0);
            // The scenario's bottom lies between 3 and 9.5 m.
            EXPECT_GE(s[i].depth, 2.9f);
            EXPECT_LE(s[i].depth, 9.6f);
        }
        std::multiset<BEAM> twice = c.set;
        twice.insert(c.set.begin(), c.set.end());
        EXPECT_EQ(sets, twice);
    }
    EXPECT_TRUE(frames().empty());
    standbyAndCollect();
}

}  // namespace

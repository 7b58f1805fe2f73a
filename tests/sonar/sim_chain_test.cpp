// The whole chain from the simulated coprocessor to the history ring: 300 replies of the 200 kHz
// beam taken apart as the ping task takes them, through the process step and the column intake
// into window 0's ring, one column a ping. The ring's colours are the sample values themselves, so
// the test reads what the picture shows.

#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <vector>

#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_store.h"
#include "history/t_n_history_windows.h"
#include "platform/dd_sonar_sim.h"
#include "platform/h_coproc.h"
#include "process_fixture.h"
#include "sonar/s_coproc.h"
#include "sonar/s_grayscale.h"
#include "sonar/s_transducer.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_ping_internal.h"

namespace {

constexpr U32 kPings = 300;
constexpr U32 kPingMs = 100;
constexpr float kRangeMetres = 20.0f;
constexpr COLOR kTrace = 0x7777;       // the bottom line: not a sample colour
constexpr COLOR kBackground = 0x0001;  // not a sample colour either

U64 s_u64NowMs = 0;
U64 fakeClock() {
    return s_u64NowMs;
}

class SimulatedChain : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitProcessRuntime();
        COLOR_vFetchColorTableSection(0, 256, m_saved);
        H_DATABASE_bUpdateValueU32(FCC("SSSP"), 5, P_NORMAL);  // one column a ping
        H_DATABASE_bUpdateValueU32(FCC("SSTS"), 1, P_NORMAL);
        S_TRANSDUCER_vSet2DTransducer(1);
        t_n_ping::s_db_TransducerSelect = 1;
        S_TVG_TvgRawSonarSet2DMode(TRUE);  // the 2D gain the unit starts with

        T_N_HISTORY_vResetState();
        T_N_HISTORY_vCreateHistoryBitmaps();
        T_N_HISTORY_vInitColumnStores();
        HISTORY_STATE& h = g_sHistory;
        h.beamSelect = 1;
        h.CurrentView = SONAR_VIEW_PRIORITY;
        h.CurrentSplit = SPLIT_FULL_WINDOW;
        vSetupSonarWindows();
        h.sBeamInfo[1].bPinging = TRUE;
        h.BackGroundColor = kBackground;
        h.bDrawDepthLine = TRUE;
        gCOLOR_pcolColorTable[32] = kTrace;
        for (U32 v = 0; v < 256; v++) h.StandardBeamGrayScaleTable.acColor[v] = (COLOR)(0x8000 | v);
        h.StandardBeamGrayScaleTable.ePostProcessMode = POST_PROCESS_NONE;
        SONAR_WINDOW& w = h.SonarViewInfo.Window[0];
        ASSERT_EQ(w.Beam, 1);
        w.bManualDepthRange = TRUE;
        w.u32UpperSample = 0;
        w.u32LowerSample = T_N_HISTORY_u32MetresToSamples(kRangeMetres);

        s_u64NowMs = 0;
        DD_SONAR_SIM_vSetClock(fakeClock);
        DD_SONAR_SIM_vSetSeed(3);
    }
    void TearDown() override {
        DD_SONAR_SIM_vSetClock(nullptr);
        S_TVG_TvgRawSonarSet2DMode(FALSE);
        T_N_HISTORY_vResetState();
        COLOR_vSetColorTableSection(0, 256, m_saved);
    }

    static SONAR_WINDOW& window() { return g_sHistory.SonarViewInfo.Window[0]; }
    static U32 rows() { return window().u32HistoryHeight; }
    static COLOR ring(U32 x, U32 rowFromTop) {
        return *G_PIXEL_pu16Physical(window().ScreenHistory.pBmp, (PIXEL)x, (PIXEL)rowFromTop);
    }
    // The sample value a pixel shows, or -1 for the bottom line and the background.
    static int value(U32 x, U32 rowFromTop) {
        const COLOR c = ring(x, rowFromTop);
        return (c & 0x8000) && c != kTrace ? (int)(c & 0xFF) : -1;
    }
    static U32 rowOf(double metres) { return (U32)(metres / kRangeMetres * rows()); }

    // Runs the pings; m_column[k] is the ring column ping k was drawn in.
    void run() {
        MULTI_TX tx{};
        const U32 samples = ((U32)(40.0 * 2000000.0 / 1463) + 13) / 26;
        S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(&tx, 16, samples, 200, 200, TXPOWER_MED, 0, 0, 0, 0,
                                                     TXPOWER_AUTO, 0, 0, 0, 0, TXPOWER_AUTO, 0, 0, 0, 0,
                                                     TXPOWER_AUTO, BOTH, 1, 0, 2);
        ASSERT_EQ(DD_SONAR_SIM_s32Write(reinterpret_cast<const U8*>(&tx), sizeof tx), (S32)sizeof tx);
        std::vector<U8> reply(COPROC_DATA_BLOCK_SIZE);
        tessix_test::HandPing p(1, 0);
        for (U32 k = 0; k < kPings; k++) {
            s_u64NowMs = (U64)k * kPingMs;
            if (k + 1 == kPings) T_N_PROCESS_vInitDepthChoice();  // publishes at once (else every 250 ms)
            const S32 n = DD_SONAR_SIM_s32Read(reply.data(), (U32)reply.size());
            ASSERT_EQ(t_n_ping::eTakeReply(t_n_ping::PATH_2D, reply.data(), n, &p.d), t_n_ping::REPLY_PING);
            ASSERT_EQ(p.d.Beam, 1);
            ASSERT_EQ(p.d.u32NumberOfSamples, samples);
            p.d.u32TimeStampMilliSeconds = (U32)s_u64NowMs;
            T_N_PROCESS_vProcessPing(&p.d);
            PING_DESCRIPTOR* back = nullptr;
            ASSERT_EQ(L_QUEUE_Get(Q_PING, &back), lsSUCCESS);
            const U16 next = window().ScreenHistory.u16NextFreeColumn;
            m_column.push_back(next == 0 ? 0 : next - 1u);
        }
    }
    // The deepest row of the bottom line in a column, or -1.
    static int bottomLine(U32 x) {
        int row = -1;
        for (U32 r = 0; r < rows(); r++)
            if (ring(x, r) == kTrace) row = (int)r;
        return row;
    }
    // The top row of an echo of at least `level` over two rows, searched from `from` to `to`.
    static int echoTop(U32 x, U32 from, U32 to, int level) {
        for (U32 r = from; r + 1 < to; r++)
            if (value(x, r) >= level && value(x, r + 1) >= level) return (int)r;
        return -1;
    }

    std::vector<U32> m_column;
    COLOR m_saved[256];
};

TEST_F(SimulatedChain, BottomFishArchAndDepthReadout) {
    run();
    ASSERT_EQ(m_column.size(), kPings);
    // One column a ping, newest at the ring's next free column.
    EXPECT_EQ(m_column.back() - m_column.front(), kPings - 1);

    // The bottom line of the newest columns lies at the scene's depth, the bottom's echo below it.
    for (U32 k = kPings - 50; k < kPings; k += 7) {
        SCOPED_TRACE(k);
        const double depth = DD_SONAR_SIM_fBottomDepth((U64)k * kPingMs);
        const int line = bottomLine(m_column[k]);
        ASSERT_GE(line, 0);
        EXPECT_NEAR(line, (int)rowOf(depth), 2);
        EXPECT_GE(value(m_column[k], line + 2), 100);
    }

    // A fish crossing under the boat draws an arch: its echo is nearest straight under the boat and
    // deeper on both sides, rising and falling across the columns.
    DD_SONAR_SIM_FISH fish[32];
    const U32 n = DD_SONAR_SIM_u32Fish(3000, (kPings - 30) * kPingMs, fish, 32);
    int arches = 0;
    for (U32 i = 0; i < n; i++) {
        const DD_SONAR_SIM_FISH& f = fish[i];
        const bool alone = (i == 0 || f.u64PassMs - fish[i - 1].u64PassMs > 4500) &&
                           (i + 1 == n || fish[i + 1].u64PassMs - f.u64PassMs > 4500);
        if (!alone || f.fDepth < 3.0f || f.fDepth > DD_SONAR_SIM_fBottomDepth(f.u64PassMs) - 2.0f) continue;
        SCOPED_TRACE(i);
        const U32 centre = (U32)(f.u64PassMs / kPingMs);
        const U32 side = (U32)(0.35 * f.u32CrossingMs / kPingMs);
        const U32 from = rowOf(f.fDepth) - 6, to = rowOf(f.fDepth * 1.1) + 8;
        std::vector<int> tops;
        for (U32 k = centre - side; k <= centre + side; k++)
            tops.push_back(echoTop(m_column[k], from, to, 40));
        const int apex = tops[side];
        ASSERT_GE(apex, 0);
        EXPECT_NEAR(apex, (int)rowOf(f.fDepth), 2);
        ASSERT_GE(tops.front(), 0);
        ASSERT_GE(tops.back(), 0);
        // Half way out the slant range is some 3% longer than the depth.
        EXPECT_GT(tops.front(), apex + 1);
        EXPECT_GT(tops.back(), apex + 1);
        // Rows rise towards the middle and fall after it.
        EXPECT_LE(*std::max_element(tops.begin() + side, tops.end()) - tops.back(), 1);
        EXPECT_LE(*std::max_element(tops.begin(), tops.begin() + side) - tops.front(), 1);
        arches++;
    }
    EXPECT_GE(arches, 1);

    // The depth readouts: the 200 kHz beam's and the unit's.
    const float depth = DD_SONAR_SIM_fBottomDepth((U64)(kPings - 1) * kPingMs);
    float ide2 = 0, idep = 0;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDE2"), &ide2));
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDEP"), &idep));
    EXPECT_NEAR(ide2, depth, 0.05f);
    EXPECT_NEAR(idep, depth, 0.05f);
}

// Speckle in the water and the clutter under the surface lie where the sensitivity decides: a high
// setting shows them, a low one leaves the water clear.
TEST_F(SimulatedChain, SensitivityShowsOrHidesTheWaterAndTheSurfaceClutter) {
    run();
    S32 levels[256];
    GRAYSCALE_TABLE t{};
    t.ps32IndexTable = levels;
    struct Count {
        U32 water = 0, waterShown = 0, clutter = 0, clutterShown = 0;
    };
    auto count = [&](U8 sensitivity) {
        S_GRAYSCALE_vRecalulateGrayScaleTable(&t, sensitivity, 20, 10, POST_PROCESS_NONE, 0, 0);
        Count c;
        for (U32 k = kPings - 100; k < kPings; k++) {
            const U32 x = m_column[k];
            const U32 bottom = rowOf(DD_SONAR_SIM_fBottomDepth((U64)k * kPingMs));
            for (U32 r = rowOf(3.0); r + rowOf(1.0) < bottom; r++) {
                const int v = value(x, r);
                if (v < 0) continue;
                c.water++;
                c.waterShown += levels[v] > 0;
            }
            // The first 3 m below the ring-down.
            for (U32 r = rowOf(0.3); r < rowOf(3.0); r++) {
                const int v = value(x, r);
                if (v < 0) continue;
                c.clutter++;
                c.clutterShown += levels[v] > 0;
            }
        }
        return c;
    };
    const Count low = count(5), usual = count(10), high = count(18);
    ASSERT_GT(low.water, 1000u);
    EXPECT_LT(low.waterShown, low.water / 50) << "a low sensitivity leaves the water clear but for a grain";
    EXPECT_GT(high.waterShown, high.water / 2) << "a high one shows its speckle";
    EXPECT_LT(usual.waterShown, high.waterShown / 10);
    // The clutter band under the surface shows at every sensitivity, deeper the higher it is.
    EXPECT_GT(low.clutterShown, low.clutter / 6);
    EXPECT_GT(high.clutterShown, low.clutterShown * 3 / 2);
    EXPECT_GT(usual.clutterShown, low.clutterShown);
}

}  // namespace

// The simulated coprocessor's 200 kHz replies through the ping split and the process step, with the
// bottom first beyond the end of short pings and then well inside long ones. The short pings hold
// nothing but the clutter under the surface, which the bottom finder locked on for good; once the
// bottom's echo is in every ping, far stronger than that clutter, the depth must follow the bottom
// again and the automatic range with it, not stay on a 2 m range over a depth of some 0.6 m.

#include <gtest/gtest.h>
#include <math.h>

#include <cmath>
#include <vector>

#include "platform/dd_sonar_sim.h"
#include "platform/h_coproc.h"
#include "process_fixture.h"
#include "sonar/s_coproc.h"
#include "sonar/s_depth.h"
#include "sonar/s_transducer.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_ping_internal.h"

namespace {

constexpr U32 kPingMs = 100;

U64 s_u64NowMs = 0;
U64 fakeClock() {
    return s_u64NowMs;
}

class SurfaceLock : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitProcessRuntime();
        H_DATABASE_bUpdateValueU32(FCC("SSTS"), 1, P_NORMAL);
        S_TRANSDUCER_vSet2DTransducer(1);
        t_n_ping::s_db_TransducerSelect = 1;
        S_TVG_TvgRawSonarSet2DMode(TRUE);
        s_u64NowMs = 0;
        DD_SONAR_SIM_vSetClock(fakeClock);
        L_QUEUE_Purge(Q_PING);  // descriptors other tests left there
    }
    void TearDown() override {
        L_QUEUE_Purge(Q_PING);
        DD_SONAR_SIM_vSetFlatBottom(0);
        DD_SONAR_SIM_vSetClock(nullptr);
        S_TVG_TvgRawSonarSet2DMode(FALSE);
    }

    static void listenTo(float fMetres) {
        MULTI_TX tx{};
        const U32 samples = ((U32)(fMetres * 2000000.0 / 1463) + 13) / 26;
        S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(&tx, 16, samples, 200, 200, TXPOWER_MED, 0, 0, 0, 0,
                                                     TXPOWER_AUTO, 0, 0, 0, 0, TXPOWER_AUTO, 0, 0, 0, 0,
                                                     TXPOWER_AUTO, BOTH, 1, 0, 2);
        ASSERT_EQ(DD_SONAR_SIM_s32Write(reinterpret_cast<const U8*>(&tx), sizeof tx), (S32)sizeof tx);
    }
    // Pings from ping `from` to `to`; the depth each gave.
    std::vector<float> ping(U32 from, U32 to) {
        std::vector<float> depths;
        std::vector<U8> reply(COPROC_DATA_BLOCK_SIZE);
        for (U32 k = from; k < to; k++) {
            s_u64NowMs = (U64)k * kPingMs;
            const S32 n = DD_SONAR_SIM_s32Read(reply.data(), (U32)reply.size());
            EXPECT_EQ(t_n_ping::eTakeReply(t_n_ping::PATH_2D, reply.data(), n, &m_ping.d),
                      t_n_ping::REPLY_PING);
            m_ping.d.u32TimeStampMilliSeconds = (U32)s_u64NowMs;
            T_N_PROCESS_vProcessPing(&m_ping.d);
            L_QUEUE_Purge(Q_PING);  // the descriptor handed back: it is ours
            depths.push_back(m_ping.d.fDepthMetres);
        }
        return depths;
    }

    tessix_test::HandPing m_ping{1, 0};
};

TEST_F(SurfaceLock, TheBottomTakesOverFromTheClutterItsPingsMissed) {
    struct Case {
        U32 seed;
        float fShortMetres;  // the first pings' reach, short of the bottom (6 m or more)
        U32 u32ShortPings;
    };
    const Case cases[] = {{3, 3.0f, 100}, {11, 2.2f, 60}, {29, 4.0f, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        S_DEPTH_vResetState();
        s_u64NowMs = 0;  // the scene's time starts again with the seed
        DD_SONAR_SIM_vSetSeed(c.seed);
        listenTo(c.fShortMetres);
        const std::vector<float> blind = ping(0, c.u32ShortPings);
        // Nothing but the clutter answered: what the finder made of it lies above the bottom.
        for (float d : blind) EXPECT_LT(d, c.fShortMetres);

        listenTo(40.0f);
        const U32 from = c.u32ShortPings, to = from + 300;
        const std::vector<float> depths = ping(from, to);
        // Some two seconds to take the bottom; from then on every ping finds it.
        for (U32 k = from + 30; k < to; k++) {
            SCOPED_TRACE(k);
            const float truth = DD_SONAR_SIM_fBottomDepth((U64)k * kPingMs);
            ASSERT_NEAR(depths[k - from], truth, 0.3f);
        }
        // The automatic range is chosen from that depth: the standard range above the bottom.
        const float last = depths.back();
        const U16 range = S_DEPTH_u16SelectDepthRange((U16)last, U_METRES);
        EXPECT_GT(range, DD_SONAR_SIM_fBottomDepth((U64)(to - 1) * kPingMs));
        EXPECT_GE(range, 16);
    }
}

// The harbour's shallows: the bottom some 2.5 to 5 m down, the clutter under the surface reaching
// down to 1.2 to 2.6 m and now and then as strong as a soft bottom's echo, fish between. The clutter
// runs on from the ring-down past where the search begins (0.6 m): read as an echo there it was
// the bottom on a third of the pings. Now the depth is the bottom's but for a fish at half its
// depth now and then, which looks like the first of two returns.
TEST_F(SurfaceLock, ShallowBottomUnderTheClutterIsFound) {
    const struct {
        float fBottom;
        U32 seed;
    } cases[] = {{2.5f, 5}, {3.0f, 8}, {3.85f, 9}, {4.3f, 2}, {5.0f, 12}, {5.0f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fBottom << " m, seed " << c.seed);
        S_DEPTH_vResetState();
        s_u64NowMs = 0;
        DD_SONAR_SIM_vSetSeed(c.seed);
        DD_SONAR_SIM_vSetFlatBottom(c.fBottom);
        listenTo(25.0f);
        const std::vector<float> depths = ping(0, 1500);
        U32 found = 0, checked = 0, clutter = 0, firstClutter = 0;
        for (U32 k = 20; k < depths.size(); k++) {
            const float truth = DD_SONAR_SIM_fBottomDepth((U64)k * kPingMs);
            checked++;
            if (std::fabs(depths[k] - truth) <= 0.3f) {
                found++;
                continue;
            }
            // No depth, or a fish taken for the first return: never the clutter's top.
            if (depths[k] > 0 && depths[k] <= 1.3f && clutter++ == 0) firstClutter = k;
        }
        EXPECT_EQ(clutter, 0u) << "the first at ping " << firstClutter;
        EXPECT_GE(found, checked * 9 / 10);
    }
}

}  // namespace

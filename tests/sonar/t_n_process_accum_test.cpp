// The return accumulators: pings folded in, columns taken out.
#include <gtest/gtest.h>

#include "process_fixture.h"
#include "runtime/l_mutex.h"
#include "sonar/s_fresamp.h"

namespace {

using tessix_test::HandPing;

// What the resampler makes of these samples in a column of the same length.
std::vector<U8> same(std::vector<U8> v) {
    std::vector<U8> out(v.size());
    S_FRESAMPLE_vFastResample(v.data(), (U32)v.size(), (U32)v.size(), out.data(), (U32)out.size());
    return out;
}

class Accumulators : public ::testing::Test {
protected:
    void SetUp() override { tessix_test::vInitProcessRuntime(); }

    // Places a ping of beam 4 (its gain buffer is the source) with the given samples.
    static void place(BEAM beam, const std::vector<U8>& samples, float depth = 10.0f, U32 stamp = 0,
                      BOOLEAN simulated = FALSE) {
        HandPing p(beam, (U32)samples.size());
        std::copy(samples.begin(), samples.end(), beam <= 1 ? s_u8TmpTvgData : p.tvg.data());
        p.d.fDepthMetres = depth;
        p.d.u32TimeStampMilliSeconds = stamp;
        p.d.bSimulated = simulated;
        vPlaceInAccumulator(beam, &p.d, nullptr);
    }
    // Takes the column into a store of `len` samples.
    static ACCUMULATOR_STATUS take(BEAM beam, std::vector<U8>* out, TSU_STORE_COLUMN* col = nullptr,
                                   BOOLEAN force = FALSE) {
        static std::vector<U8> store(PING_MAX_SAMPLES);
        TSU_STORE_COLUMN local{};
        if (!col) col = &local;
        if (!col->au8Data) {
            col->au8Data = store.data();
            col->u32TSUDataLength = PING_MAX_SAMPLES;
        }
        BOOLEAN noise = FALSE;
        const ACCUMULATOR_STATUS r =
            T_N_PROCESS_eGetDataForDisplay(beam, col, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0,
                                           0, 0, force, &noise, nullptr, 0, nullptr, 0);
        if (out) out->assign(col->au8Data, col->au8Data + col->u32SamplesInStore);
        return r;
    }
};

TEST_F(Accumulators, ColumnIsTheMaximumOfItsPings) {
    for (BEAM beam : {0, 1, 4}) {
        place(beam, {10, 50, 30, 0});
        place(beam, {40, 20, 30});         // shorter: merges its length only
        place(beam, {0, 0, 0, 0, 90, 5});  // longer: extends the column
        std::vector<U8> col;
        EXPECT_EQ(take(beam, &col), ACCUMULATOR_HAD_NEW_DATA);
        EXPECT_EQ(col, same({40, 50, 30, 0, 90, 5})) << "beam " << (int)beam;
        // The real-time column is the last ping alone.
        std::vector<U8> rts(6, 0xAA);
        T_N_PROCESS_vGetRtsDataForDisplay(beam, rts.data(), 0, 6, 6);
        EXPECT_EQ(rts, same({0, 0, 0, 0, 90, 5}));
    }
}

TEST_F(Accumulators, TakingSwitchesBuffers) {
    place(2, {1, 2, 3}, 10, 500);
    place(2, {4, 5, 6}, 10, 600);
    TSU_STORE_COLUMN col{};
    std::vector<U8> got;
    EXPECT_EQ(take(2, &got, &col), ACCUMULATOR_HAD_NEW_DATA);
    EXPECT_EQ(col.u32TimeStamp, 500u);  // the first ping's
    // Nothing new: nothing written.
    col.u32SamplesInStore = 99;
    EXPECT_EQ(take(2, nullptr, &col), ACCUMULATOR_HAD_NO_NEW_DATA);
    EXPECT_EQ(col.u32SamplesInStore, 99u);
    // A forced take resamples the previous column again.
    EXPECT_EQ(take(2, &got, &col, TRUE), ACCUMULATOR_HAD_NEW_DATA);
    EXPECT_EQ(got, same({4, 5, 6}));
    // A blank column empties both buffers.
    RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(2);
    L_MUTEX_LockWait(a->Resource);
    vClearAccumulator(2, TRUE);
    L_MUTEX_Unlock(a->Resource);
    EXPECT_EQ(take(2, nullptr), ACCUMULATOR_HAD_NO_DATA);
    EXPECT_EQ(take(7, nullptr), ACCUMULATOR_HAD_NO_DATA);
}

TEST_F(Accumulators, SmoothedDepth) {
    const auto samples = [](float m) { return ((U32)(m * 2000000.0 / 1463) + 13) / 26; };
    place(1, {1}, 10.0f);
    EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(1), samples(10));  // the first is taken as it is
    place(1, {1}, 0.0f);
    EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(1), samples(10));  // no depth changes nothing
    place(1, {1}, 18.0f);
    EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(1), (samples(18) + 7 * samples(10)) >> 3);
    place(1, {1}, 30.0f, 0, TRUE);  // simulated pings are not smoothed
    EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(1), samples(30));
    T_N_PROCESS_vClearAllAccumulators();
    EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(1), 0u);
    place(1, {1}, 5.0f);
    EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(1), samples(5));
}

TEST_F(Accumulators, OverwriteReplacesTheColumn) {
    place(4, {200, 200, 200, 200});
    HandPing p(4, 2);
    p.tvg[0] = 7;
    p.tvg[1] = 8;
    p.d.fDepthMetres = 3.0f;
    p.d.u32TimeStampMilliSeconds = 4321;
    vOverwriteAccumulator(4, &p.d);
    TSU_STORE_COLUMN col{};
    std::vector<U8> got;
    EXPECT_EQ(take(4, &got, &col), ACCUMULATOR_HAD_NEW_DATA);
    EXPECT_EQ(got, same({7, 8}));
    EXPECT_EQ(col.u32TimeStamp, 4321u);
    EXPECT_EQ(col.fDepthMetres, 3.0f);
}

TEST_F(Accumulators, StoreAndDisplayColumnsAreResampled) {
    std::vector<U8> ping(1000);
    for (U32 i = 0; i < 1000; i++) ping[i] = (U8)(i / 4);
    place(3, ping);
    std::vector<U8> store(300), display(100), zoom(50);
    TSU_STORE_COLUMN col{};
    col.au8Data = store.data();
    col.u32TSUDataLength = 300;
    BOOLEAN noise = TRUE;
    FISH_TARGET_LIST fish{};
    fish.u8NumberOfTargets = 3;
    const ACCUMULATOR_STATUS r =
        T_N_PROCESS_eGetDataForDisplay(3, &col, display.data(), 0, 1000, zoom.data(), 500, 100, nullptr, 0, 0,
                                       &fish, 100, 50, 0, FALSE, &noise, nullptr, 0, nullptr, 0);
    EXPECT_EQ(r, ACCUMULATOR_HAD_NEW_DATA);
    EXPECT_FALSE(noise);
    EXPECT_EQ(fish.u8NumberOfTargets, 0);
    EXPECT_EQ(col.u8SampleFactor, 4);  // 1000 samples into 300: four to one
    EXPECT_EQ(col.u32SamplesInStore, 250u);
    EXPECT_NEAR(store[0], 0, 1);
    EXPECT_NEAR(store[249], 249, 1);
    // The display spans the whole column, the zoom samples 500 to 599.
    EXPECT_NEAR(display[0], 1, 2);
    EXPECT_NEAR(display[99], 248, 3);
    EXPECT_NEAR(zoom[0], 125, 1);
    EXPECT_NEAR(zoom[49], 149, 1);
    EXPECT_EQ(col.HeadingSource, HEADING_SOURCE_NO_DATA);
}

}  // namespace

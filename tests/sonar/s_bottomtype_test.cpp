#include "sonar/s_bottomtype.h"

#include <gtest/gtest.h>

#include <cmath>

#include "process_fixture.h"

namespace {

using tessix_test::HandPing;

class BottomType : public ::testing::Test {
protected:
    void SetUp() override { tessix_test::vInitProcessRuntime(); }

    // Sample index of a two-way range, as the module rounds it.
    static U32 idx(double twoWayMicrosTimesC) { return (U32)((13 + (U32)(twoWayMicrosTimesC / 1463)) / 26); }

    // A 200 kHz ping of background `bg` with a bottom echo of `level` from d to 1.2 d.
    static void ping(HandPing& p, float d, U8 bg, U8 level) {
        p.fill(0, p.d.u32NumberOfSamples, bg);
        p.fill(idx(d * 2000000.0), idx(d * 1.2 * 2000000.0), level);
    }
    static double hardness() {
        double v = 0;
        bGetBtBHValue(&v);
        return v;
    }
    static BOOLEAN hardValid() {
        double v;
        return bGetBtBHValue(&v);
    }
    static BOOLEAN vegValid() {
        double v;
        return bGetBtVegValue(&v);
    }
};

TEST_F(BottomType, ElevenMeasurementsMakeTheValuesValid) {
    HandPing p(1, 4000);
    ping(p, 20.0f, 10, 120);
    for (int i = 1; i <= 10; i++) {
        InvalidBtData();
        BTUpdate(&p.d, 20.0f, WATER_FRESH);
        EXPECT_FALSE(hardValid()) << i;
        EXPECT_FALSE(vegValid()) << i;
    }
    BTUpdate(&p.d, 20.0f, WATER_FRESH);
    EXPECT_TRUE(hardValid());
    EXPECT_TRUE(vegValid());
    EXPECT_GT(hardness(), 0);
}

TEST_F(BottomType, HardnessIsTheBottomWindowsEnergy) {
    HandPing p(1, 4000);
    const float d = 20.0f;
    ping(p, d, 0, 120);
    SetBTGain(0);
    BTUpdate(&p.d, d, WATER_SALT_DEEP);
    const double m = (double)(float)(26 * 1463 * 5e-7);
    double expected = 0;
    for (U32 i = idx(d * 1940000.0); i < idx(d * 2600000.0); i++) {
        const double y = pow(10.0, (p.raw[i] * 0.125 + i * 0.08 * m) * 0.05);
        expected += y * y;
    }
    expected *= m * 0.1;
    EXPECT_NEAR(hardness() / expected, 1.0, 1e-6);
    // The gain scales it: 0 dB is 1, +10 dB is 10.
    S_BOTTOMTYPE_vReset();
    SetBTGain(10);
    BTUpdate(&p.d, d, WATER_SALT_DEEP);
    EXPECT_NEAR(hardness() / expected, 10.0, 1e-5);
    // Samples outside the window do not count.
    S_BOTTOMTYPE_vReset();
    const double inside = hardness();
    (void)inside;
    p.fill(idx(d * 1.31 * 2000000.0), 4000, 250);
    p.fill(0, idx(d * 0.96 * 2000000.0), 250);
    BTUpdate(&p.d, d, WATER_SALT_DEEP);
    EXPECT_NEAR(hardness() / expected, 1.0, 1e-6);
}

TEST_F(BottomType, VegetationIsTheEnergyJustAboveTheBottom) {
    HandPing p(1, 4000);
    const float d = 20.0f;
    ping(p, d, 0, 120);
    BTUpdate(&p.d, d, WATER_FRESH);
    double bare = 0;
    bGetBtVegValue(&bare);
    S_BOTTOMTYPE_vReset();
    p.fill(idx((d - 0.40) * 2000000.0), idx((d - 0.20) * 2000000.0), 240);  // weed
    BTUpdate(&p.d, d, WATER_FRESH);
    double weed = 0;
    bGetBtVegValue(&weed);
    EXPECT_GT(weed, bare * 100);
    // A school above the window changes nothing.
    S_BOTTOMTYPE_vReset();
    ping(p, d, 0, 120);
    p.fill(idx((d - 2.0) * 2000000.0), idx((d - 1.0) * 2000000.0), 100);
    BTUpdate(&p.d, d, WATER_FRESH);
    double school = 0;
    bGetBtVegValue(&school);
    EXPECT_EQ(school, bare);
}

TEST_F(BottomType, MissingMeasurementsInvalidate) {
    HandPing p(1, 4000);
    ping(p, 20.0f, 10, 120);
    for (int i = 0; i < 11; i++) BTUpdate(&p.d, 20.0f, WATER_FRESH);
    ASSERT_TRUE(hardValid());
    ASSERT_TRUE(vegValid());
    // 21 pings of other beams keep it; the 22nd drops the hardness only.
    for (int i = 0; i < 21; i++) InvalidBtData();
    EXPECT_TRUE(hardValid());
    InvalidBtData();
    EXPECT_FALSE(hardValid());
    EXPECT_EQ(hardness(), -1.0);
    EXPECT_TRUE(vegValid());

    // A bottom too deep for the ping: no hardness; 1.05 m or less: no vegetation.
    struct Case {
        float d;
        bool hard, veg;
    } cases[] = {{60.0f, false, true}, {90.0f, false, false}, {1.05f, true, false}, {1.2f, true, true}};
    for (const auto& c : cases) {
        S_BOTTOMTYPE_vReset();
        for (int i = 0; i < 11; i++) BTUpdate(&p.d, c.d, WATER_FRESH);
        EXPECT_EQ((bool)hardValid(), c.hard) << c.d;
        EXPECT_EQ((bool)vegValid(), c.veg) << c.d;
        if (!c.hard) {
            EXPECT_EQ(hardness(), -1.0);
        }
    }
}

TEST_F(BottomType, GainLine) {
    testing::internal::CaptureStdout();
    SetBTGain(3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("m_dBTGain 1.99"), std::string::npos) << out;
    // Any stored value gives a finite factor, so the hardness stays a number.
    HandPing p(1, 4000);
    ping(p, 20.0f, 0, 120);
    for (double db : {2147483647.0, -2147483648.0, (double)NAN}) {
        S_BOTTOMTYPE_vReset();
        SetBTGain(db);
        for (int i = 0; i < 11; i++) BTUpdate(&p.d, 20.0f, WATER_FRESH);
        EXPECT_TRUE(std::isfinite(hardness())) << db;
        EXPECT_GE(hardness(), 0.0) << db;
    }
}

}  // namespace

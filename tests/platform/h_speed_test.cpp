/*
 * Checks how paddlewheel pulses become a water speed, first by handing the conversion a count and
 * an interval, then by polling a device file that the test rewrites. The conversion utility is
 * initialised before speeds are computed. The file holds a running 32-bit total, so a poll works
 * on the difference from the previous reading and on the time between them.
 */
#include "platform/h_speed.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "platform/dd_speed.h"
#include "runtime/u_convert.h"

namespace {

TEST(WaterSpeed, PulseRatesGoThroughTheirCalibrationBand) {
    U_CONVERT_vInitialiseConversionUtility();
    // Below one pulse a second the band 0 factor still applies: 5 Hz gives 0.5675 m/s, so 1 pulse
    // in 2000 ms, 0.5 Hz, gives a tenth of that.
    const struct {
        U32 pulses;
        U32 ms;
        float metresPerSecond;
        BOOLEAN plausible;
    } kCases[] = {
        {20, 1000, 2.0604f, TRUE},   // band 1: 4.005 knots
        {700, 1000, 69.10f, FALSE},  // band 10: about 134 knots
        {5, 1000, 0.5675f, TRUE},    // band 0
        {1, 2000, 0.05675f, TRUE},   // below one pulse a second: band 0
        {300, 1000, 29.613f, TRUE},  // band 29 is limited to the last
    };
    for (const auto& c : kCases) {
        // A speed left unwritten would stay at -1 and fail the check below; the implausible case
        // has to deliver its speed too.
        float speed = -1;
        EXPECT_EQ(H_SPEED_bSpeedFromPulses(c.pulses, c.ms, &speed), c.plausible) << c.pulses;
        EXPECT_NEAR(speed, c.metresPerSecond, c.metresPerSecond * 0.002) << c.pulses;
    }
}

class PaddleWheel : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        U_CONVERT_vInitialiseConversionUtility();
        std::filesystem::create_directories(m_root.path() + "/dev");
    }
    // Replaces the whole file with the new total, four bytes in host byte order.
    void count(U32 pulses) {
        std::ofstream(m_root.path() + "/dev/paddlewheel", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(&pulses), 4);
    }
    tessix_test::TempDir m_root;
};

TEST_F(PaddleWheel, CountsBetweenPollsBecomeASpeed) {
    // The block runs in a child process, which keeps its polling state out of the other tests.
    // Failed expectations there do not reach the parent by themselves, so the exit code carries
    // them.
    EXPECT_EXIT(
        {
            // The unit's clock, not the machine's: a loaded machine must not change the rate.
            tessix_test::TestClock clock;
            count(0xFFFFFFF0);
            H_SPEED_vInit();
            float speed = -1;
            EXPECT_FALSE(H_SPEED_bGetSpeed(&speed)) << "the first poll only starts measuring";
            clock.advance(100);
            count(0xFFFFFFF0);
            EXPECT_FALSE(H_SPEED_bGetSpeed(&speed));
            EXPECT_EQ(speed, 0.0f);
            clock.advance(500);
            count(4);  // 20 pulses across the wrap in 500 ms: 40 Hz
            EXPECT_TRUE(H_SPEED_bGetSpeed(&speed));
            EXPECT_NEAR(speed, 3.353f, 0.01f);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PaddleWheel, AMissingDeviceIsSilentOffTheUnit) {
    // No count was written, so the device file does not exist in this root.
    DD_SPEED_vInit();
    EXPECT_EQ(DD_SPEED_u32GetPulses(), 0u);
    float speed = -1;
    EXPECT_FALSE(H_SPEED_bGetSpeed(&speed));
}

}  // namespace

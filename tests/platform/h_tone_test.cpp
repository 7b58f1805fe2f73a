/*
 * Checks which buzzer file gets a tone and what is written to it, by reading the files back from a
 * temporary root. The fixture makes just the dev folder, and a test creates the buzzers it wants
 * found.
 */
#include "platform/h_tone.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/test_runtime.h"
#include "runtime/l_log.h"

namespace {

class Buzzer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        std::filesystem::create_directories(m_root.path() + "/dev");
    }
    void TearDown() override {
        // An open buzzer is written again by the next start, so one left open would take the next
        // test's tone.
        H_TONE_vStopTone();
        opt_notone = FALSE;
    }
    std::string written(const char* name) const {
        std::ifstream in(m_root.path() + "/dev/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The signed 32-bit value in host byte order; 2500 is C4 09 00 00 on a little-endian machine.
    static std::string hertz(S32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    tessix_test::TempDir m_root;
};

TEST_F(Buzzer, WritesWholeHertzToTheFirstBuzzerThatOpens) {
    std::ofstream(m_root.path() + "/dev/buzzer");
    H_TONE_vStartTone(2500.7f);
    EXPECT_EQ(written("buzzer"), hertz(2500)) << "falls back to the second device";
    H_TONE_vStartTone(1000.0f);
    EXPECT_EQ(written("buzzer"), hertz(1000)) << "the open buzzer is written again";
    H_TONE_vStopTone();

    std::ofstream(m_root.path() + "/dev/buzzer0");
    // After the stop the devices are tried afresh, and buzzer0 comes before buzzer.
    H_TONE_vStartTone(440.0f);
    EXPECT_EQ(written("buzzer0"), hertz(440));
}

TEST_F(Buzzer, NotoneAndAMissingBuzzerStaySilent) {
    H_TONE_vStartTone(440.0f);  // nothing to open
    std::ofstream(m_root.path() + "/dev/buzzer0");
    opt_notone = TRUE;
    H_TONE_vStartTone(440.0f);
    // The file exists this time, so it is the option that kept it empty.
    EXPECT_EQ(written("buzzer0"), "");
}

}  // namespace

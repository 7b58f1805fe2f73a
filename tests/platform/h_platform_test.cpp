/*
 * Runs platform setup once against a temporary root, then checks the files it leaves there and the
 * order in which it calls the chart steps. The fixture points TESSIX_ROOT at a fresh folder, so
 * the device paths resolve inside it. The steps cannot capture anything, so they report through
 * the file-wide s_calls.
 */
#include "platform/h_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"

namespace {

std::vector<std::string> s_calls;

class PlatformSetup : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        s_calls.clear();
    }
    // The step table is global state; left in place it would reach whatever runs later in this
    // process.
    void TearDown() override { H_PLATFORM_vSetChartSteps(nullptr); }
    std::string read(const char* p) const {
        std::ifstream in(m_root.path() + p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    tessix_test::TempDir m_root;
};

TEST_F(PlatformSetup, CreatesMissingStandInsKeepsExistingOnesAndRunsTheChartSteps) {
    std::filesystem::create_directories(m_root.path() + "/dev");
    std::ofstream(m_root.path() + "/dev/ainput1", std::ios::binary) << "\x10\x00";
    static const H_PLATFORM_CHART_STEPS kSteps = {
        [] { s_calls.push_back("cache"); },
        []() -> U32 {
            s_calls.push_back("patterns");
            return 0x80000000;
        },
        [] { s_calls.push_back("toolkit"); },
    };
    H_PLATFORM_vSetChartSteps(&kSteps);
    H_PLATFORM_vSetup();

    // Analog inputs are 16-bit little-endian: bytes 52 08 are 0x0852, which is 2130. Contents with
    // NULs need the explicit length.
    const struct {
        const char* path;
        std::string content;
    } kFiles[] = {
        {"/dev/ainput0", std::string("\x52\x08", 2)},  // 2130: 12.8 V
        {"/dev/ainput1", std::string("\x10\x00", 1)},  // kept as the test wrote it
        {"/dev/ainput2", std::string("\x67\x09", 2)},  // 2407: about 17 ºC
        {"/dev/paddlewheel", std::string(4, '\0')},
        {"/dev/buzzer0", ""},
        {"/sys/class/backlight/pwm-backlight/brightness", "250"},
        {"/sys/class/pwm/ehrpwm.2:0/run", "1"},
    };
    for (const auto& f : kFiles) EXPECT_EQ(read(f.path), f.content) << f.path;
    EXPECT_TRUE(std::filesystem::is_directory(m_root.path() + "/mnt"));
    EXPECT_EQ(s_calls, (std::vector<std::string>{"cache", "patterns", "toolkit"}));
}

}  // namespace

#include "platform/h_backlight.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"

namespace {

constexpr const char* kBrightness = "/sys/class/backlight/pwm-backlight/brightness";
constexpr const char* kRun = "/sys/class/pwm/ehrpwm.2:0/run";

class Backlight : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        for (const char* f : {kBrightness, kRun}) {
            std::filesystem::create_directories(std::filesystem::path(m_root.path() + f).parent_path());
            tessix_test::writeFile(m_root.path() + f, "");
        }
    }
    std::string file(const char* f) const { return tessix_test::readFile(m_root.path() + f); }
    static U32 level() {
        // Starts as a number that is no level, so a fetch that stores nothing can't pass for one.
        U32 v = 0xFFFFFFFF;
        H_DATABASE_bFetchU32(FCC("SBAK"), &v);
        return v;
    }
    tessix_test::TempDir m_root;
};

TEST_F(Backlight, SetupRaisesDarkStoredLevelsAndDefaultsByIceMode) {
    // A stored 2 is raised to 5 and written as "50", while 8 stays as it is. With nothing stored,
    // ice mode decides between 7 and 10.
    const struct {
        int stored;  // -1: none stored
        BOOLEAN ice;
        U32 level;
        const char* brightness;
    } kCases[] = {{2, FALSE, 5, "50"}, {8, FALSE, 8, "150"}, {-1, FALSE, 10, "250"}, {-1, TRUE, 7, "113"}};
    for (const auto& c : kCases) {
        // Clears the level of the row before, which the -1 rows need to be seen as having none.
        H_DATABASE_vInit();
        if (c.stored >= 0) H_DATABASE_bUpdateValueU32(FCC("SBAK"), (U32)c.stored, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SICE"), c.ice, P_NORMAL);
        H_BACKLIGHT_vSetup(M_DISPLAY);
        EXPECT_EQ(level(), c.level) << "stored " << c.stored;
        EXPECT_EQ(file(kBrightness), c.brightness) << "stored " << c.stored;
    }
}

TEST_F(Backlight, StepsStayWithinTheLevels) {
    // The result tells whether the level moved, not whether the full step fitted: 9 by 3 stops at
    // 10 and is TRUE, 10 by 1 is FALSE.
    const struct {
        U32 from;
        S32 amount;
        BOOLEAN changed;
        U32 to;
    } kCases[] = {
        {9, 3, TRUE, 10}, {10, 1, FALSE, 10}, {1, -3, TRUE, 0}, {0, -1, FALSE, 0}, {5, 0, FALSE, 5}};
    for (const auto& c : kCases) {
        H_DATABASE_bUpdateValueU32(FCC("SBAK"), c.from, P_NORMAL);
        EXPECT_EQ(H_BACKLIGHT_bChange(c.amount), c.changed) << c.from << " by " << c.amount;
        EXPECT_EQ(level(), c.to) << c.from << " by " << c.amount;
    }
    H_DATABASE_vInit();
    EXPECT_FALSE(H_BACKLIGHT_bChange(1));
}

TEST_F(Backlight, SaveRestoreAndTheDeviceFiles) {
    H_DATABASE_bUpdateValueU32(FCC("SBAK"), 3, P_NORMAL);
    H_BACKLIGHT_vSave();
    // Overwrites the 3 so that only the restore can bring it back.
    H_DATABASE_bUpdateValueU32(FCC("SBAK"), 9, P_NORMAL);
    H_BACKLIGHT_vRestore();
    EXPECT_EQ(level(), 3u);

    H_BACKLIGHT_vChangeIntensity(0);
    EXPECT_EQ(file(kBrightness), "1");
    // 11 lies above the top level of 10 and is ignored, so the file keeps the "1" that level 0
    // wrote.
    H_BACKLIGHT_vChangeIntensity(11);
    EXPECT_EQ(file(kBrightness), "1");
    H_BACKLIGHT_vEnableDisableBacklight(FALSE);
    EXPECT_EQ(file(kRun), "0");
    H_BACKLIGHT_vEnableDisableBacklight(TRUE);
    EXPECT_EQ(file(kRun), "1");
    // Without the sysfs files nothing fails.
    std::filesystem::remove_all(m_root.path() + "/sys");
    H_BACKLIGHT_vChangeIntensity(5);
    H_BACKLIGHT_vEnableDisableBacklight(TRUE);
}

}  // namespace

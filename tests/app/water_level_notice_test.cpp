// A water-level offset stored from an earlier run, and the first 3D view of the next: the unit says
// the depths are shifted, in a box on the presented page (read back with Pillow) and in its log.
// Without an offset nothing is said.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fixtures/key_device.h"
#include "fixtures/nmea_frames.h"
#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_log.h"
#include "fixtures/unit_process.h"
#include "platform/dd_keyboard.h"

namespace {

using tessix_test::eventually;
using tessix_test::TempDir;
using tessix_test::UnitProcess;

constexpr int kNoticeWait = 90000;  // ms: sanitizer builds on a loaded machine start slowly

// The share (per cent) of the middle of the page that its commonest colour covers when that is a
// dark grey: the face of a message box.
const char* const kBoxFaceScript =
    "import sys\n"
    "from PIL import Image\n"
    "im = Image.open(sys.argv[1]).convert('RGB').crop((230, 200, 570, 280))\n"
    "n, c = max(im.getcolors(1 << 20))\n"
    "grey = max(c) - min(c) <= 4 and 60 <= c[0] <= 120\n"
    "print(100 * n // (im.size[0] * im.size[1]) if grey else 0)\n";

class WaterLevelNotice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tessix_test::writeFile(m_data.file("face.py"), kBoxFaceScript));
        ASSERT_TRUE(UnitProcess::bStoreSettings(m_data.path()));
        m_keys = std::make_unique<tessix_test::KeyDevice>(m_root.path());
        ASSERT_TRUE(m_unit.FirstRun(*m_keys, kNoticeWait)) << m_unit.Log();
    }
    std::string screen() const { return m_data.file("screen.png"); }
    // The box face's share of the middle of the presented page; -1 when the page cannot be read.
    int face() {
        const std::string now = m_data.file("now.png");
        std::error_code ec;
        std::filesystem::copy_file(screen(), now, std::filesystem::copy_options::overwrite_existing, ec);
        std::string out;
        if (ec || tessix_test::runProgram({"/usr/bin/python3", m_data.file("face.py"), now}, "", &out) != 0)
            return -1;
        return std::stoi(out);
    }
    // The next start with the offset stored, up to the sky view, a 3D view, chosen with VIEW. It
    // opens on the snapshot view with the first start's quick set-up answered, so that the first
    // 3D view is the one VIEW brings. The chart views come with a GPS fix: a receiver feeds one.
    void toSkyView(float fOffset) {
        ASSERT_TRUE(UnitProcess::bStoreSettings(m_data.path(), {{FCC("SCLO"), DB_dbFromFloat(fOffset)},
                                                                {FCC("SRDF"), DB_dbFromU32(0)},
                                                                {FCC("SVEW"), DB_dbFromU32(155)}}));
        m_gps = std::make_unique<tessix_test::PortFeed>(
            m_root.path() + "/dev/ttyO5",
            tessix_test::withChecksum("GPRMC,101500,A,4530.000,N,08412.000,W,5.2,90.0,150624,,,A") +
                tessix_test::withChecksum("GPGGA,101500,4530.000,N,08412.000,W,1,08,0.9,176.0,M,-35.0,M,,"),
            1000);
        m_unit.Start({"nodisclaimer"}, {{"TESSIX_SCREENSHOT", screen()}});
        ASSERT_TRUE(m_unit.LeaveSplash(*m_keys, kNoticeWait)) << m_unit.Log();
        // Running: every task has had its start (a view may have come before the splash was left).
        ASSERT_TRUE(m_unit.Logged(tessix_test::kUnitRuns, kNoticeWait, true)) << m_unit.Log();
        ASSERT_TRUE(m_unit.ToView(*m_keys, 45, 20)) << m_unit.Log();
    }

    TempDir m_root, m_data;
    UnitProcess m_unit{m_root.path(), m_data.path()};
    std::unique_ptr<tessix_test::KeyDevice> m_keys;
    std::unique_ptr<tessix_test::PortFeed> m_gps;
};

TESSIX_PROCESS_PER_TEST(WaterLevelNotice);

TEST_F(WaterLevelNotice, FirstThreeDViewSaysTheOffset) {
    toSkyView(2.0f);
    EXPECT_TRUE(
        m_unit.Logged("T_NAV_bWaterOffsetWarningCheck: Water Level Offset is set to 2m", kNoticeWait, true))
        << m_unit.Log();
    // The box stays 10 s from its first drawing, whatever the view: on to a plainer view than the
    // perspective one, whose frames a loaded machine draws slowly.
    EXPECT_TRUE(m_unit.PressUntil(*m_keys, DKEY_VIEW, "eCurrentView ", 5)) << m_unit.Log();
    int share = -1;
    EXPECT_TRUE(eventually([&] { return !m_unit.Running() || (share = face()) > 60; }, kNoticeWait))
        << "the box's face: " << share << " % of the middle";

    EXPECT_TRUE(m_unit.Running()) << m_unit.Log();
}

TEST_F(WaterLevelNotice, NoOffsetNoWord) {
    toSkyView(0.0f);
    // The check is made on the view change: past it, a few seconds on.
    tessix_test::sleepMs(3000);
    EXPECT_EQ(m_unit.Log().find("Water Level Offset is set"), std::string::npos);
    EXPECT_TRUE(m_unit.Running()) << m_unit.Log();
}

}  // namespace

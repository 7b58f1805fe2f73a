// The unit on a PC with its simulated GPS receiver, as scripts/run starts it: the receiver found
// through the NMEA task's own scan, the chart view with down-looking imaging (a new unit's first
// view, there with the transducer) drawing the boat once the fix comes, the boat moving between the
// chart's renders as ZOOM IN asks for them, and the chart cursor's step; with the sample harbour of
// scripts/run's first run, the first view's chart pane drawing the detailed harbour chart, and no
// "No GPS Receiver Connected" note while the unit looks for the receiver it then finds. In the
// ThreadSanitizer tree the unit is that build, which ends at its first report.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtGui/QImage>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/key_device.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_log.h"
#include "fixtures/unit_process.h"
#include "platform/dd_keyboard.h"

namespace {

using tessix_test::eventually;

constexpr int kRunWait = 90000;  // ms: sanitizer builds on a loaded machine start slowly
constexpr double kRunDeg = 3.14159265358979323846 / 180;

class SimulatedReceiverRun : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        ASSERT_TRUE(tessix_test::UnitProcess::bStoreSettings(m_data.path()));
        m_keys = std::make_unique<tessix_test::KeyDevice>(m_root.path());
        std::string out;
        if (harbour()) {
            if (!tessix_test::haveProgram("/usr/bin/gmt")) GTEST_SKIP() << "gmt not installed";
            // The sample harbour as scripts/run writes it on a first run.
            ASSERT_EQ(tessix_test::runProgram({HARBOUR_GEN_BIN, m_root.path()}, "", &out), 0) << out;
        } else {
            // A base map, so that the chart task renders (and logs where) as the view changes.
            const std::string internal = m_root.path() + "/usr/tessix/Vossart";
            std::filesystem::create_directories(internal);
            ASSERT_EQ(tessix_test::runProgram({CHART_GEN_BIN, "basemap", internal}, "", &out), 0) << out;
        }
        m_log.Open(m_data.file("tessix.log"));
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            const int fd = open(m_log.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
            setenv("TESSIX_DISPLAY", "none", 1);
            setenv("TESSIX_SONAR", "sim", 1);
            setenv("TESSIX_GPS", "sim", 1);
            if (harbour())
                setenv("TESSIX_SCREENSHOT", screen().c_str(), 1);
            else
                unsetenv("TESSIX_SCREENSHOT");
            execl(TESSIX_BIN, TESSIX_BIN, "nodisclaimer", (char*)nullptr);
            _exit(127);
        }
    }
    virtual bool harbour() const { return false; }
    std::string screen() const { return m_data.file("screen.png"); }
    void TearDown() override {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // The first match after what was waited for before.
    bool logged(const std::string& pattern, std::smatch* match = nullptr) {
        return m_log.WaitMatch(pattern, kRunWait, match);
    }
    // A key pressed again until the unit took it (its click, or the effect's text in the log), then
    // the pattern's first match logged after the first press.
    bool pressUntil(U32 raw, const std::string& effect, const std::string& pattern,
                    std::smatch* match = nullptr) {
        m_log.Skip();
        return tessix_test::PressUntilTaken(*m_keys, m_log, raw, effect) && logged(pattern, match);
    }
    // EXIT once the quick set-up of the first start is open, until the unit took it.
    bool leaveQuickSetUp() { return tessix_test::LeaveQuickSetUp(*m_keys, m_log, kRunWait); }

    tessix_test::TempDir m_root, m_data;
    std::unique_ptr<tessix_test::KeyDevice> m_keys;
    tessix_test::UnitLog m_log;
    pid_t m_pid = -1;
};

TESSIX_PROCESS_PER_TEST(SimulatedReceiverRun);

TEST_F(SimulatedReceiverRun, TheChartComesWithTheFixTheBoatMovesAndTheCursorSteps) {
    ASSERT_TRUE(logged("gps sim: a receiver at 4800 baud on /dev/pts/"));
    // Unattended, the start goes on after the splash; the chart with down-looking imaging, the new
    // unit's first view, is there once the receiver has been found and has a fix, under the quick
    // set-up of the first start.
    ASSERT_TRUE(logged("eCurrentView 54,")) << m_log.Text().substr(0, 20000);
    ASSERT_TRUE(leaveQuickSetUp()) << "EXIT leaves the quick set-up\n" << m_log.Tail();
    // Before the fix the chart is drawn at the unit's default place.
    ASSERT_TRUE(m_log.WaitEver(tessix_test::kGpsFix, kRunWait)) << m_log.Tail();
    // Each ZOOM IN renders the chart at a new scale around the boat: its position then.
    const std::string rendered = "total rendering time in ms ";
    const std::string render = rendered + "\\d+, scale ([0-9.]+), pos ([-0-9.]+), ([-0-9.]+)";
    std::smatch m;
    ASSERT_TRUE(pressUntil(DKEY_ZOOM_IN, rendered, render, &m));
    const double scale1 = std::stod(m[1]), lat1 = std::stod(m[2]), lon1 = std::stod(m[3]);
    // The open-water route off Espoo (no harbour file here), its first leg north-east.
    EXPECT_NEAR(lat1, 60.07, 0.02);
    EXPECT_NEAR(lon1, 24.78, 0.04);
    tessix_test::sleepMs(8000);
    ASSERT_TRUE(pressUntil(DKEY_ZOOM_IN, rendered, render, &m));
    const double scale2 = std::stod(m[1]), lat2 = std::stod(m[2]), lon2 = std::stod(m[3]);
    EXPECT_LT(scale2, scale1) << "ZOOM IN shows less ground a pixel";
    const double north = (lat2 - lat1) * 111320, east = (lon2 - lon1) * 111320 * std::cos(lat1 * kRunDeg);
    EXPECT_GT(std::hypot(north, east), 10.0) << "the boat moves at 5 knots";
    double bearing = std::atan2(east, north) / kRunDeg;
    if (bearing < 0) bearing += 360;
    EXPECT_NEAR(bearing, 59, 25) << "along its course";
    ASSERT_TRUE(tessix_test::PressUntilTaken(*m_keys, m_log, DKEY_ZOOM_OUT, "eCurrentView"))
        << "ZOOM OUT taken";
    // A short press of the cursor pad moves the cursor a visible step: 8 pixels east. The first press
    // may only bring the cursor up: pressed until two steps are logged, the last two compared (one
    // taken late may have added a step, which is another step like them).
    const std::regex step("nav: cursor step of (\\d+) pixels to (-?\\d+), (-?\\d+) \\((\\d+) pixels a metre");
    m_log.Skip();
    const size_t from = m_log.Text().size();
    std::vector<std::smatch> steps;
    std::string text;
    auto stepped = [&] {
        text = m_log.Text().substr(from);
        steps.assign(std::sregex_iterator(text.begin(), text.end(), step), std::sregex_iterator());
        return steps.size() >= 2;
    };
    ASSERT_TRUE(m_keys->PressUntil(DKEY_CURSOR_RIGHT, stepped, 150, 4000, 12)) << m_log.Tail();
    const std::smatch &first = steps[steps.size() - 2], &second = steps.back();
    const long x1 = std::stol(first[2]), y1 = std::stol(first[3]);
    const long pixels = std::stol(second[1]), x2 = std::stol(second[2]), y2 = std::stol(second[3]),
               icpm = std::stol(second[4]);
    EXPECT_EQ(pixels, 8);
    EXPECT_EQ(y2, y1);
    EXPECT_NEAR((double)(x2 - x1), 8.0 * 1048576 / icpm, 2.0)
        << "Mercator metres of 8 pixels at the scale shown";
    EXPECT_GT(x2 - x1, 0);
}

class HarbourFirstStart : public SimulatedReceiverRun {
protected:
    bool harbour() const override { return true; }
};

TESSIX_PROCESS_PER_TEST(HarbourFirstStart);

// The first view's chart pane (the right half of the page) in the detailed chart's colours: its land,
// and water in three shades or more, where the base map alone has one shade of water and land of its
// own colour (0xe0d090). RGB565 pages: within 10 of the land colour.
bool harbourDrawn(const std::string& page) {
    QImage image(QString::fromStdString(page));
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    int total = 0, land = 0;
    for (int y = 0; y < image.height(); y++)
        for (int x = image.width() / 2; x < image.width(); x++, total++) {
            const QRgb c = image.pixel(x, y);
            counts[c & 0xFFFFFF]++;
            if (std::abs(qRed(c) - 0xc9) <= 10 && std::abs(qGreen(c) - 0xb9) <= 10 &&
                std::abs(qBlue(c) - 0x7a) <= 10)
                land++;
        }
    int shades = 0;
    for (const auto& [c, k] : counts)
        if (k * 30 >= total && qBlue(c) > qRed(c) + 40) shades++;
    return land * 100 >= total && shades >= 3;
}

TEST_F(HarbourFirstStart, TheFirstViewShowsTheHarbourChart) {
    ASSERT_TRUE(logged("eCurrentView 54,")) << m_log.Text().substr(0, 20000);
    ASSERT_TRUE(leaveQuickSetUp()) << "EXIT leaves the quick set-up\n" << m_log.Tail();
    const std::string copy = m_data.file("page.png");
    EXPECT_TRUE(eventually(
        [&] {
            std::error_code ec;
            std::filesystem::copy_file(screen(), copy, std::filesystem::copy_options::overwrite_existing, ec);
            return !ec && harbourDrawn(copy);
        },
        kRunWait, 200))
        << "the chart pane of the first view draws the harbour chart";
    // The chart pane is there seconds before the NMEA task has found the receiver; it says nothing
    // of a missing receiver while the unit still looks for it, and the receiver is found in that
    // search. The base map opened first, the detailed chart laid over it.
    const std::string log = m_log.Text();
    const size_t note = log.find("GPS note \"No GPS Receiver Connected\"");
    EXPECT_EQ(note, std::string::npos) << log.substr(note == std::string::npos ? 0 : note, 200);
    const size_t base = log.find("/usr/tessix/Vossart/unified-basemap-r1.jub\n"),
                 detail = log.find("/usr/tessix/Vossart/helsinki-harbour.jub\n");
    ASSERT_NE(base, std::string::npos);
    ASSERT_NE(detail, std::string::npos);
    EXPECT_LT(base, detail);
    EXPECT_NE(log.rfind("create map file ", detail), std::string::npos);
}

}  // namespace

// A card holding a newer engine base map put in while the unit runs: the chart task offers the
// update, and the dialog is on the presented page (read back with Pillow) until EXIT declines it;
// taken, the update copies the card's map into the internal chart folder.
// In the ThreadSanitizer tree the unit is that build, which ends at its first report: the test then
// fails with the report.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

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

constexpr int kOfferWait = 60000;  // ms: sanitizer builds on a loaded machine start slowly

// The share (per cent) of the middle of the page that one grey covers: the face of a dialog box.
const char* const kOfferGreyScript =
    "import sys\n"
    "from PIL import Image\n"
    "im = Image.open(sys.argv[1]).convert('RGB').crop((220, 90, 580, 380))\n"
    "n, c = max(im.getcolors(1 << 20))\n"
    "grey = c[0] == c[1] == c[2] or max(c) - min(c) <= 2\n"
    "print(100 * n // (im.size[0] * im.size[1]) if grey and 40 <= c[0] <= 160 else 0)\n";

class BaseMapOffer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        // The factory's programming step: a serial number, so that the unit starts as sold.
        ASSERT_TRUE(tessix_test::UnitProcess::bStoreSettings(m_data.path()));
        m_keys = std::make_unique<tessix_test::KeyDevice>(m_root.path());
        // The unit's own base map, as chart_gen makes it (build 1234).
        const std::string internal = m_root.path() + "/usr/tessix/Vossart";
        std::filesystem::create_directories(internal);
        std::string out;
        ASSERT_EQ(tessix_test::runProgram({CHART_GEN_BIN, "basemap", internal}, "", &out), 0) << out;
        ASSERT_TRUE(tessix_test::writeFile(m_data.file("grey.py"), kOfferGreyScript));
    }
    void TearDown() override {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    std::string screen() const { return m_data.file("screen.png"); }
    // False once the unit has ended: a sanitizer build ends at its first report, and its last
    // picture then stays on the screenshot, which no wait for another picture should outlast.
    bool running() {
        if (m_pid <= 0) return false;
        if (waitpid(m_pid, nullptr, WNOHANG) == 0) return true;
        m_pid = -1;
        return false;
    }
    // The unit's log from its first sanitizer report, or the whole log when there is none.
    std::string report() {
        const std::string& log = m_log.Text();
        const size_t at = log.find("WARNING: ThreadSanitizer");
        return at == std::string::npos ? log : log.substr(at, 8000);
    }
    void start() {
        m_log.Open(m_data.file("tessix.log"));
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            const int fd = open(m_log.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("TESSIX_DISPLAY", "none", 1);
            setenv("TESSIX_SONAR", "sim", 1);
            setenv("TESSIX_SCREENSHOT", screen().c_str(), 1);
            execl(TESSIX_BIN, TESSIX_BIN, "nodisclaimer", (char*)nullptr);
            _exit(127);
        }
    }
    bool logged(const std::string& text, int ms = kOfferWait) { return m_log.Wait(text, ms); }
    // Until the key's click: EXIT closes what is open, or steps back to the view before.
    bool exitTaken() { return tessix_test::PressUntilTaken(*m_keys, m_log, DKEY_EXIT); }
    // Presses the key until the unit's click says it was taken; a slow unit gets 10 s a press, so
    // that a press taken late is not followed by another (each key moves the dialog on).
    bool taken(U32 raw) { return tessix_test::PressUntilTaken(*m_keys, m_log, raw, "", true, 150, 10000); }
    // The grey share of the middle of the presented page; -1 when it cannot be read.
    int grey() {
        const std::string now = m_data.file("now.png");
        std::error_code ec;
        std::filesystem::copy_file(screen(), now, std::filesystem::copy_options::overwrite_existing, ec);
        std::string out;
        if (ec || tessix_test::runProgram({"/usr/bin/python3", m_data.file("grey.py"), now}, "", &out) != 0)
            return -1;
        return std::stoi(out);
    }

    tessix_test::TempDir m_root, m_data;
    std::unique_ptr<tessix_test::KeyDevice> m_keys;
    tessix_test::UnitLog m_log;
    pid_t m_pid = -1;
};

TESSIX_PROCESS_PER_TEST(BaseMapOffer);

TEST_F(BaseMapOffer, NewerBaseMapOnACardShowsTheDialog) {
    start();
    ASSERT_TRUE(logged("eCurrentView 1,")) << "splash";
    // Past the start-up, the quick set-up of a first start closed: the sonar's page.
    ASSERT_TRUE(logged("eCurrentView ")) << "the first view";
    ASSERT_TRUE(tessix_test::LeaveQuickSetUp(*m_keys, m_log, kOfferWait)) << m_log.Tail();
    int share = -1;
    ASSERT_TRUE(
        eventually([&] { return !running() || ((share = grey()) >= 0 && share < 30); }, kOfferWait, 200))
        << "no dialog before the card: " << share << " % grey";
    ASSERT_TRUE(running()) << report();
    // The card, filled beside the slot and moved in whole: a newer build of the same base map.
    const std::string card = m_root.path() + "/dev/card";
    std::filesystem::create_directories(card);
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({CHART_GEN_BIN, "basemap", card, "2000"}, "", &out), 0) << out;
    std::filesystem::rename(card, m_root.path() + "/dev/mmcblk0");
    ASSERT_TRUE(logged("PMP DD_SD inserting MMC 1")) << m_log.Text();
    ASSERT_TRUE(logged("base map update offered from slot 0: 7.1234 to 7.2000")) << m_log.Text();
    EXPECT_TRUE(eventually([&] { return !running() || (share = grey()) > 60; }, kOfferWait, 200))
        << "the dialog's face: " << share << " % of the middle";
    ASSERT_TRUE(running()) << report();
    ASSERT_TRUE(exitTaken()) << m_log.Tail();
    EXPECT_TRUE(
        eventually([&] { return !running() || ((share = grey()) >= 0 && share < 30); }, kOfferWait, 200))
        << "declined: " << share << " % grey";
    EXPECT_TRUE(running()) << report();
    const std::string log = m_log.Text();
    EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos);
    EXPECT_EQ(log.find("WARNING: ThreadSanitizer"), std::string::npos) << report();
    EXPECT_EQ(log.find("map data update"), std::string::npos) << "declined: nothing updated";
}

TEST_F(BaseMapOffer, TakenUpdateReplacesTheMap) {
    start();
    ASSERT_TRUE(logged("eCurrentView 1,")) << "splash";
    ASSERT_TRUE(logged("eCurrentView ")) << "the first view";
    ASSERT_TRUE(m_log.WaitEver(tessix_test::kUnitRuns, kOfferWait)) << m_log.Tail();
    ASSERT_TRUE(exitTaken()) << m_log.Tail();
    const std::string card = m_root.path() + "/dev/card";
    std::filesystem::create_directories(card);
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({CHART_GEN_BIN, "basemap", card, "2000"}, "", &out), 0) << out;
    std::filesystem::rename(card, m_root.path() + "/dev/mmcblk0");
    ASSERT_TRUE(logged("base map update offered from slot 0: 7.1234 to 7.2000")) << m_log.Text();
    int share = -1;
    ASSERT_TRUE(eventually([&] { return !running() || (share = grey()) > 60; }, kOfferWait, 200))
        << "the dialog's face: " << share << " % of the middle";
    // RIGHT goes on to the question whether to stop; LEFT answers no, and the update runs.
    ASSERT_TRUE(taken(DKEY_CURSOR_RIGHT)) << report();
    ASSERT_TRUE(taken(DKEY_CURSOR_LEFT)) << report();
    ASSERT_TRUE(logged("map data update done", kOfferWait)) << report();
    const std::string internal = m_root.path() + "/usr/tessix/Vossart/";
    for (const char* name : {"unified-basemap-r1.jub", "unified-basemap-r1.k01", "unified-basemap-r1.k02"})
        EXPECT_EQ(tessix_test::readBytes(internal + name),
                  tessix_test::readBytes(m_root.path() + "/dev/mmcblk0/" + name))
            << name << " is the card's";
    // The chart task takes the new map, and the card comes back into service.
    EXPECT_TRUE(logged("has valid jub base map /usr/tessix/Vossart/unified-basemap-r1.jub", kOfferWait))
        << report();
    EXPECT_TRUE(eventually(
        [&] { return std::filesystem::exists(m_root.path() + "/mnt/mmc0/unified-basemap-r1.jub"); },
        kOfferWait))
        << report();
    EXPECT_TRUE(running()) << report();
    const std::string log = m_log.Text();
    EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos);
    EXPECT_EQ(log.find("WARNING: ThreadSanitizer"), std::string::npos) << report();
}

}  // namespace

// A short session with the whole program, as a user has it on a PC: a Normal start with a card in
// its slot, a few views and the menu, a second card put in, a snapshot, and power-off by holding
// POWER. In the ThreadSanitizer tree the program is the ThreadSanitizer build, which ends at its
// first report: the session then fails.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/key_device.h"
#include "fixtures/review_cards.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_log.h"
#include "fixtures/unit_process.h"
#include "platform/dd_keyboard.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::TempDir;

constexpr int kWait = 60000;  // ms: sanitizer builds on a loaded machine start slowly

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory's programming step: a serial number, so that the unit starts as sold.
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        ASSERT_TRUE(tessix_test::UnitProcess::bStoreSettings(m_data.path()));
        m_keys = std::make_unique<KeyDevice>(m_root.path());
        tessix_test::makeFolder(m_root.path() + "/dev/mmcblk0");
        m_log.Open(m_root.path() + "/tessix.log");
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            const int fd = open(m_log.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
            setenv("TESSIX_DISPLAY", "none", 1);
            setenv("TESSIX_SONAR", "sim", 1);
            unsetenv("TESSIX_SCREENSHOT");
            execl(TESSIX_BIN, TESSIX_BIN, (char*)nullptr);
            _exit(127);
        }
    }
    void TearDown() override {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // A press the unit took: its click, or the effect (when given) in the log.
    bool press(U32 raw, const std::string& effect = "", bool clicks = true) {
        return tessix_test::PressUntilTaken(*m_keys, m_log, raw, effect, clicks);
    }
    // A hold the unit took: until done() holds, held again when the scan missed it.
    bool hold(U32 raw, int ms, const std::function<bool()>& done) {
        return m_keys->PressUntil(raw, done, ms, kWait / 4, 3);
    }
    bool exists(const std::string& path, int ms = kWait) {
        return eventually(
            [&] {
                struct stat st;
                return stat((m_root.path() + path).c_str(), &st) == 0;
            },
            ms, 20);
    }

    TempDir m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
    tessix_test::UnitLog m_log;
    pid_t m_pid = -1;
};

// The unit's clock, paths and stores are set up once a process.
TESSIX_PROCESS_PER_TEST(Session);

TEST_F(Session, StartViewsMenuCardsSnapshotAndPowerOff) {
    // The history task logs each view it is shown in: "eCurrentView <view>,".
    ASSERT_TRUE(m_log.Wait("eCurrentView 1,", kWait)) << "splash";
    // A press before the start-up takes keys is lost, yet clicks: MENU again until the start menu.
    ASSERT_TRUE(
        tessix_test::PressUntilTaken(*m_keys, m_log, DKEY_MENU, "eCurrentView 2,", false, 150, kWait / 4))
        << m_log.Tail();
    ASSERT_TRUE(m_log.Wait("eCurrentView 2,", kWait)) << "start menu";
    ASSERT_TRUE(press(DKEY_CURSOR_RIGHT, "eCurrentView 4,"));  // Normal
    ASSERT_TRUE(m_log.Wait("eCurrentView 4,", kWait)) << "chart disclaimer";
    ASSERT_TRUE(press(DKEY_EXIT)) << "the disclaimer accepted";
    // A new unit's first view: the chart with down-looking imaging, which comes with the transducer
    // the start found; should it not be registered yet, another view stands in until it is.
    ASSERT_TRUE(m_log.Wait("eCurrentView 54,", kWait)) << "the first running view\n" << m_log.Tail();
    // The card task leaves cards alone until the start-up is over.
    ASSERT_TRUE(exists("/mnt/mmc0/")) << "the card present at the start is mounted";
    ASSERT_TRUE(tessix_test::LeaveQuickSetUp(*m_keys, m_log, kWait)) << "the quick set-up\n" << m_log.Tail();
    // VIEW steps on through the views after it and round to the 2D sonar view, then to the next.
    // Without a receiver a chart pane's GPS note comes up, holding the keys until EXIT puts it away.
    for (const char* view : {"eCurrentView 21,", "eCurrentView 22,"}) {
        int got = -1;
        for (int step = 0; step < 8 && got != 0; step++) {
            ASSERT_TRUE(tessix_test::PutGpsNoteAway(*m_keys, m_log)) << m_log.Tail();
            ASSERT_TRUE(press(DKEY_VIEW)) << m_log.Tail();
            got = m_log.WaitFirst({view, "eCurrentView ", tessix_test::kGpsNote}, kWait);
        }
        ASSERT_EQ(got, 0) << m_log.Tail();
    }
    ASSERT_TRUE(tessix_test::PutGpsNoteAway(*m_keys, m_log)) << m_log.Tail();
    ASSERT_TRUE(press(DKEY_MENU));
    ASSERT_TRUE(press(DKEY_EXIT));
    tessix_test::makeFolder(m_root.path() + "/dev/mmcblk2");
    ASSERT_TRUE(exists("/mnt/mmc1/")) << "a card put in later is mounted";
    ASSERT_TRUE(hold(DKEY_MARK, 2000, [&] { return exists("/dev/mmcblk0/SNAPSHOT/S00001.DAT", 0); }))
        << "the snapshot";
    int status = 0;
    ASSERT_TRUE(hold(DKEY_POWER, 4000, [&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }))
        << "power-off";
    m_pid = -1;
    const std::string& log = m_log.Text();
    EXPECT_EQ(log.find("ThreadSanitizer"), std::string::npos)
        << log.substr(log.find("ThreadSanitizer"), 6000);
    EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10) << "power-off";
}

}  // namespace

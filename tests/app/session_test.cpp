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

#include <string>
#include <vector>

#include "fixtures/key_device.h"
#include "fixtures/review_cards.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_keyboard.h"
#include "runtime/h_nvram.h"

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
        ASSERT_NE(H_NVRAM_eInit(), STATE_HARDWARE_FAILURE);
        const NVR_ENTRY entries[] = {{FCC("NVER"), DB_dbFromU32(NVR_VERSION)},
                                     {FCC("SENU"), DB_dbFromU32(12345)}};
        for (const NVR_ENTRY& e : entries) ASSERT_TRUE(H_NVRAM_bWriteFCID(&e));
        ASSERT_TRUE(H_NVRAM_vFlashWriteBack());
        m_keys = std::make_unique<KeyDevice>(m_root.path());
        tessix_test::makeFolder(m_root.path() + "/dev/mmcblk0");
        m_log = m_root.path() + "/tessix.log";
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            const int fd = open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

    // Waits for the text in the log after what was waited for before.
    bool logged(const std::string& text, int ms = kWait) {
        return eventually(
            [&] {
                const std::string log = tessix_test::readFile(m_log);
                const size_t at = log.find(text, m_seen);
                if (at == std::string::npos) return false;
                m_seen = at + text.size();
                return true;
            },
            ms);
    }
    // Waits for the first of the texts in the log after what was waited for before; its index, or -1.
    int loggedFirst(const std::vector<std::string>& texts, int ms = kWait) {
        int which = -1;
        eventually(
            [&] {
                const std::string log = tessix_test::readFile(m_log);
                size_t best = std::string::npos;
                for (size_t i = 0; i < texts.size(); i++) {
                    const size_t at = log.find(texts[i], m_seen);
                    if (at < best) {
                        best = at;
                        which = (int)i;
                    }
                }
                if (best == std::string::npos) return false;
                m_seen = best + texts[(size_t)which].size();
                return true;
            },
            ms);
        return which;
    }
    void hold(U32 raw, int ms) {
        m_keys->Press(raw);
        tessix_test::sleepMs(ms);
        m_keys->Release(raw);
        tessix_test::sleepMs(200);
    }
    void tap(U32 raw) { hold(raw, 150); }
    bool exists(const std::string& path) {
        return eventually(
            [&] {
                struct stat st;
                return stat((m_root.path() + path).c_str(), &st) == 0;
            },
            kWait);
    }

    TempDir m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
    std::string m_log;
    size_t m_seen = 0;
    pid_t m_pid = -1;
};

// The unit's clock, paths and stores are set up once a process.
TESSIX_PROCESS_PER_TEST(Session);

TEST_F(Session, StartViewsMenuCardsSnapshotAndPowerOff) {
    // The history task logs each view it is shown in: "eCurrentView <view>,".
    ASSERT_TRUE(logged("eCurrentView 1,")) << "splash";
    // A press before the start-up takes keys is lost: pressed again after a generous wait.
    bool menu = false;
    for (int i = 0; i < 3 && !menu; i++) {
        tap(DKEY_MENU);
        menu = logged("eCurrentView 2,", kWait / 3);
    }
    ASSERT_TRUE(menu) << "start menu";
    tap(DKEY_CURSOR_RIGHT);  // Normal
    ASSERT_TRUE(logged("eCurrentView 4,")) << "chart disclaimer";
    tap(DKEY_EXIT);
    // The chosen chart view waits for a fix; the next view stands in: the snapshot view, or the sky
    // view when the navigation task's review of the cards has registered it first.
    const int standIn = loggedFirst({"eCurrentView 155,", "eCurrentView 45,"});
    ASSERT_GE(standIn, 0) << "the first running view";
    // The card task leaves cards alone until the start-up is over.
    ASSERT_TRUE(exists("/mnt/mmc0/")) << "the card present at the start is mounted";
    tap(DKEY_EXIT);  // the quick set-up
    for (const char* view : {"eCurrentView 21,", "eCurrentView 22,"}) {
        if (standIn != 0) {
            tap(DKEY_VIEW);
            ASSERT_TRUE(logged("eCurrentView ")) << tessix_test::readFile(m_log);
            continue;
        }
        // The sky view joins the cycle when the card review registers it, which may come after the
        // stand-in view was shown: then it is the next one, and one more press goes on.
        int got = -1;
        for (int press = 0; press < 2 && got != 0; press++) {
            tap(DKEY_VIEW);
            got = loggedFirst({view, "eCurrentView 45,"});
        }
        ASSERT_EQ(got, 0) << tessix_test::readFile(m_log);
    }
    tap(DKEY_MENU);
    tap(DKEY_EXIT);
    tessix_test::makeFolder(m_root.path() + "/dev/mmcblk2");
    ASSERT_TRUE(exists("/mnt/mmc1/")) << "a card put in later is mounted";
    hold(DKEY_MARK, 2000);
    ASSERT_TRUE(exists("/dev/mmcblk0/SNAPSHOT/S00001.DAT")) << "the snapshot";
    hold(DKEY_POWER, 4000);
    int status = 0;
    ASSERT_TRUE(eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, kWait));
    m_pid = -1;
    const std::string log = tessix_test::readFile(m_log);
    EXPECT_EQ(log.find("ThreadSanitizer"), std::string::npos)
        << log.substr(log.find("ThreadSanitizer"), 6000);
    EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10) << "power-off";
}

}  // namespace

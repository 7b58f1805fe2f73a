// The whole program started on a data folder and a card of its own, as a user's unit meets them,
// and read through its log: a start says nothing that is not so, a snapshot tells how it ended,
// and the questions of a software update on the card wait for the end of the start-up and log
// every answer.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fixtures/key_device.h"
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

constexpr int kNoticesWait = 90000;  // ms: sanitizer builds on a loaded machine start slowly

class CardNotices : public ::testing::Test {
protected:
    void SetUp() override {
        // A unit as sold, never started: only its serial number is stored.
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        ASSERT_TRUE(tessix_test::UnitProcess::bStoreSettings(m_data.path()));
        m_keys = std::make_unique<KeyDevice>(m_root.path());
        std::filesystem::create_directories(card());
    }
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    std::string card() const { return m_root.path() + "/dev/mmcblk0"; }

    void start(const char* arg) {
        m_log.Open(m_root.path() + "/run.log");
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            const int fd = open(m_log.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
            setenv("TESSIX_DISPLAY", "none", 1);
            setenv("TESSIX_SONAR", "sim", 1);
            unsetenv("TESSIX_GPS");
            unsetenv("TESSIX_SCREENSHOT");
            execl(TESSIX_BIN, TESSIX_BIN, arg, (char*)nullptr);  // arg null: no switch
            _exit(127);
        }
    }
    std::string log() { return m_log.Text(); }
    std::string tail() { return m_log.Tail(); }
    bool logged(const std::string& text, int ms = kNoticesWait) { return m_log.WaitEver(text, ms); }
    // A key held for ms, pressed again until text is in the log: a loaded machine can miss a press,
    // and a question takes no key in its first half second.
    bool pressUntil(U32 raw, const std::string& text, int ms = 150) {
        return m_keys->PressUntil(
            raw, [&] { return log().find(text) != std::string::npos; }, ms, 8000, 8);
    }

    TempDir m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
    tessix_test::UnitLog m_log;
    pid_t m_pid = -1;
};

TESSIX_PROCESS_PER_TEST(CardNotices);

TEST_F(CardNotices, ANewUnitsStartAndASnapshotLogWhatHappened) {
    start("nodisclaimer");
    ASSERT_TRUE(logged("CSD0 to TRUE")) << "the card is brought into service once the unit runs\n" << tail();

    // A long MARK: the snapshot's end is told.
    ASSERT_TRUE(pressUntil(DKEY_MARK, "snapshot S00001.PNG saved", 2000)) << tail();
    EXPECT_TRUE(std::filesystem::exists(card() + "/SNAPSHOT/S00001.PNG"));

    const std::string said = log();
    EXPECT_EQ(said.find("Unmounting"), std::string::npos) << "nothing was mounted to unmount\n" << said;
    EXPECT_EQ(said.find("settings say upgrade"), std::string::npos) << "a new unit upgrades nothing\n"
                                                                    << said;
}

TEST_F(CardNotices, UpdateQuestionsWaitForTheStartAndLogEveryAnswer) {
    const std::string sbin = m_root.path() + "/usr/tessix/sbin";
    std::filesystem::create_directories(sbin);
    const std::string cmd = std::string("python3 ") + TESSIX_SOURCE_DIR + "/tools/make_update_file.py " +
                            card() + "/UPDATE.BIN --key " + m_root.path() + "/key.pem --public " + sbin +
                            "/PublicKey.key --model all --version 2400 > " + m_root.path() + "/make.log 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0) << tessix_test::readFile(m_root.path() + "/make.log");
    start(nullptr);

    // The splash goes on by itself after 12 s; the chart disclaimer (view 4) then holds the start-up
    // until EXIT: no question meanwhile.
    ASSERT_TRUE(logged("eCurrentView 4,")) << tail();
    EXPECT_EQ(log().find("Update question 1 up"), std::string::npos) << tail();
    ASSERT_TRUE(pressUntil(DKEY_EXIT, "Update question 1 up")) << tail();

    // Yes goes on to the second question; Yes there aborts, and each answer is logged.
    ASSERT_TRUE(pressUntil(DKEY_CURSOR_RIGHT, "Update question 1 answered Yes")) << tail();
    ASSERT_TRUE(logged("Update question 2 up")) << tail();
    ASSERT_TRUE(pressUntil(DKEY_CURSOR_RIGHT, "Update question 2 answered Yes")) << tail();
    EXPECT_TRUE(logged("Update aborted")) << tail();
    EXPECT_FALSE(std::filesystem::exists(m_root.path() + "/tmp/up_fname.txt"));
}

}  // namespace

// The whole-unit helpers with a shell standing in for the unit: a unit that ends while a test waits
// on its log (a crash, a sanitizer's report) ends the wait at once, and the wait says why.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "fixtures/key_device.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_log.h"
#include "fixtures/unit_process.h"
#include "platform/dd_keyboard.h"

namespace {

using tessix_test::TempDir;
using tessix_test::UnitProcess;

// Far longer than a shell takes to start and end on a loaded machine: a wait that lasts it did not
// see the end.
constexpr int kGenerous = 60000;

// A hundred numbered lines, "stand-in line 1" to 100.
const std::string kLines = "i=1; while [ $i -le 100 ]; do echo \"stand-in line $i\"; i=$((i+1)); done; ";

class UnitEnd : public ::testing::Test {
protected:
    void start(const std::string& script) { m_unit.Start({"-c", script}); }
    // Runs the wait, and how long it took.
    static std::chrono::milliseconds timed(const std::function<void()>& wait) {
        const auto start = std::chrono::steady_clock::now();
        wait();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }
    TempDir m_root, m_data;
    UnitProcess m_unit{m_root.path(), m_data.path(), "/bin/sh"};
};

// However the unit ends, a wait for what it never logs returns before its time is out, and what it
// prints names the end, holds the log's last sixty lines and no earlier one, and a sanitizer's
// report from its start.
TEST_F(UnitEnd, AWaitStopsAndSaysHowTheUnitEnded) {
    const struct {
        const char* what;
        std::string script;
        const char* end;
        const char* report;  // in the report beside the last lines, or empty
    } cases[] = {
        {"a crash", kLines + "kill -SEGV $$", "ended by signal 11", ""},
        {"an exit", kLines + "exit 3", "exited with status 3", ""},
        {"a sanitizer",
         "echo '==77==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010'; "
         "echo '    #0 0x4f00 in stand_in_frame'; " +
             kLines + "exit 1",
         "exited with status 1", "#0 0x4f00 in stand_in_frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.script);
        bool found = true;
        testing::internal::CaptureStdout();
        const auto took = timed([&] { found = m_unit.Logged("never logged", kGenerous); });
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(found);
        EXPECT_LT(took.count(), kGenerous);
        EXPECT_NE(m_unit.Ended().find(c.end), std::string::npos) << m_unit.Ended();
        EXPECT_NE(printed.find("\"never logged\" in vain, stopped as the unit " + std::string(c.end)),
                  std::string::npos)
            << printed;
        EXPECT_NE(printed.find("stand-in line 41\nstand-in line 42\n"), std::string::npos) << printed;
        EXPECT_NE(printed.find("stand-in line 100\n"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("stand-in line 40\n"), std::string::npos) << printed;
        if (*c.report) {
            EXPECT_NE(printed.find("ERROR: AddressSanitizer: heap-use-after-free"), std::string::npos) << printed;
            EXPECT_NE(printed.find(c.report), std::string::npos) << printed;
        }
        // The next wait on the ended unit says so in a line instead of the log again.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(m_unit.Logged("never logged either", kGenerous));
        const std::string again = testing::internal::GetCapturedStdout();
        EXPECT_NE(again.find("reported above"), std::string::npos) << again;
        EXPECT_EQ(again.find("stand-in line 100"), std::string::npos) << again;
    }
}

// Every kind of wait on the log, and a key pressed until the unit takes it, stops at the end.
TEST_F(UnitEnd, EveryWaitStopsAtTheEnd) {
    tessix_test::KeyDevice keys(m_root.path());
    const struct {
        const char* what;
        std::function<bool()> wait;
    } waits[] = {
        {"Logged", [&] { return m_unit.Logged("never", kGenerous); }},
        {"WaitFirst", [&] { return m_unit.log().WaitFirst({"never", "nor this"}, kGenerous) >= 0; }},
        {"WaitMatch", [&] { return m_unit.log().WaitMatch("never [0-9]+", kGenerous); }},
        {"WaitEver", [&] { return m_unit.log().WaitEver("never", kGenerous); }},
        {"Until", [&] { return m_unit.log().Until([] { return false; }, kGenerous, "nothing"); }},
        {"PressUntilTaken",
         [&] { return tessix_test::PressUntilTaken(keys, m_unit.log(), DKEY_EXIT, "never", false, 150, kGenerous); }},
        {"LeaveQuickSetUp", [&] { return tessix_test::LeaveQuickSetUp(keys, m_unit.log(), kGenerous); }},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.what);
        start(kLines + "kill -ABRT $$");
        bool found = true;
        testing::internal::CaptureStdout();
        const auto took = timed([&] { found = w.wait(); });
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(found);
        EXPECT_LT(took.count(), kGenerous);
        EXPECT_NE(printed.find("ended by signal 6"), std::string::npos) << printed;
    }
}

// What the unit logged before it ended is still found, by a wait and by a look; a unit that runs is
// reported as running, one the test stopped as stopped.
TEST_F(UnitEnd, WhatCameBeforeTheEndIsFound) {
    start("echo 'last words'; echo 'and more'; exit 0");
    ASSERT_TRUE(tessix_test::eventually([&] { return !m_unit.Running(); }, kGenerous));
    EXPECT_TRUE(m_unit.Logged("last words", kGenerous));
    EXPECT_TRUE(m_unit.Logged("and more", 0));
    EXPECT_EQ(m_unit.Ended(), "exited with status 0");

    start("echo started; exec sleep 600");
    ASSERT_TRUE(m_unit.Logged("started", kGenerous));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_unit.Logged("never", 200));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_unit.Running());
    EXPECT_EQ(m_unit.Ended(), "");
    EXPECT_NE(printed.find("The unit still runs."), std::string::npos) << printed;
    EXPECT_NE(printed.find("started\n"), std::string::npos) << printed;
    m_unit.Stop();
    EXPECT_EQ(m_unit.Ended(), "was killed by the test");
}

}  // namespace

// The countdown timer: starting, expiry across the counter's wrap, the unanswered expiry dialog,
// the set-up dialog's keys and the factory reset, with the timer's clock injected.

#include <gtest/gtest.h>

#include <atomic>

#include "graphics/canvas.h"
#include "graphics/g_truetype.h"
#include "sensor_task_fixture.h"
#include "sensors/t_alarm.h"
#include "sensors/t_alarm_internal.h"

namespace {

using tessix_test::drain;
using tessix_test::Mail;
using tessix_test::SensorTask;

// The timer's time in milliseconds: the tests move it by 1000 for a second. The timer reads it
// through a plain function pointer, which cannot carry a context, so it has to be a global.
std::atomic<U32> s_now{0};
U32 clockNow() {
    return s_now;
}

// The timer's calls run as a task (they lock and mail); the alarm task itself is not running, so
// its mailbox shows what the timer asked of it.
class CountdownTimer : public SensorTask {
protected:
    void SetUp() override {
        SensorTask::SetUp();
        publish(FCC("TALR"), M_ALARM);
        publish(FCC("TVUE"), M_VIEW);
        publish(FCC("TKBD"), M_KEYB);
        // The test clock goes in before the timer first starts, so no real time gets into its
        // state.
        T_ALARM_vSetTimerClock(clockNow);
        run(T_ALARM_vTimerStart);
    }
    // The timer lives on from test to test: a dialog left open or an expiry left waiting would take
    // the next test's keys. Closed without a change and reset, it is as the process started.
    void TearDown() override {
        // The order matters. Exit closes an unchanged dialog but opens the question after a
        // change, so the state is read afresh before "No" is sent. The reset then withdraws an
        // expiry still waiting, and the clock is handed back last, when nothing is counting any
        // more.
        if (T_ALARM_sTimerState().bDisplayed) key(KEYBIT_EXIT);
        if (T_ALARM_sTimerState().bExitWarning) key(KEYBIT_CURSOR, CURSOR_WEST);  // "No"
        run(T_ALARM_vTimerFactoryReset);
        T_ALARM_vSetTimerClock(nullptr);
        SensorTask::TearDown();
    }
    static void run(void (*fn)(void)) { tessix_test::vRunAsTask(tessix_test::kSender, fn); }
    // No time passes by itself here: the timer moves on when its check is called. Jumping straight
    // to a moment is the same as having had no check in between.
    static void check(U32 at) {
        s_now = at;
        run(T_ALARM_vCheckTimer);
    }
    // Calls the key handler directly instead of mailing it. The message lives on the stack, which
    // is enough because the handler returns before it goes away.
    static void key(U32 bit, CURSOR_POSITION cursor = CURSOR_ILLEGAL, KEY_STATE state = KEY_DOWN) {
        MSG_KEY_CHANGE k = {};
        k.Header.Cmd = CMD_ID_KEY_CHANGE;
        k.key = bit;
        k.state = state;
        k.cursor = cursor;
        tessix_test::vRunAsTask(tessix_test::kSender, [&] { T_ALARM_vTimerHandleKey(&k); });
    }
    // What was mailed to the alarm task: "+31" a raise of the timer alarm, "-31" its clear.
    static std::string alarmMail() {
        std::string out;
        for (const Mail& m : drain(M_ALARM)) {
            if (m.cmd == CMD_ID_SET_ALARM) {
                const auto& a = m.as<ALARM_SET_MESSAGE>();
                out += "+" + std::to_string(a.Priority) + "(" + std::to_string(a.InitialToneID) + "," +
                       std::to_string(a.ReminderToneID) + ") ";
            }
            if (m.cmd == CMD_ID_CLEAR_ALARM)
                out += "-" + std::to_string(m.as<ALARM_CLEAR_MESSAGE>().Priority) + " ";
        }
        return out;
    }
    static void setDuration(U32 seconds) {
        // Storing the value is not enough; the timer takes the duration from the database when
        // vTimerStart runs.
        H_DATABASE_bUpdateValueU32(FCC("STAW"), seconds, P_NORMAL);
        run(T_ALARM_vTimerStart);
    }
};

TEST_F(CountdownTimer, ADurationOfZeroCannotStart) {
    run(T_ALARM_vStartTimer);
    check(1000);
    EXPECT_FALSE(T_ALARM_sTimerState().bLaunched);
    EXPECT_EQ(alarmMail(), "");
}

TEST_F(CountdownTimer, ExpiresOnTimeAcrossTheCounterWrap) {
    setDuration(10);
    // 5000 ms before the 32-bit counter returns to 0, so a run of 10 s ends at 5000 on the far
    // side of the wrap. Comparing plain end times would go wrong here; the elapsed difference does
    // not.
    s_now = 0xFFFFFFFFu - 4999;
    run(T_ALARM_vStartTimer);
    ASSERT_TRUE(T_ALARM_sTimerState().bLaunched);
    // Remaining time is cut to whole seconds: at 0xFFFFFFFF, 4999 ms have passed and 5001 are
    // left, which shows as 5. At 4999 one millisecond is left and shows as 0, yet the timer still
    // runs.
    const struct {
        U32 at;
        S32 remaining;
    } running[] = {{0xFFFFFFFFu - 3999, 9}, {0xFFFFFFFFu, 5}, {3000, 2}, {4999, 0}, {5000, 0}};
    for (const auto& r : running) {
        check(r.at);
        EXPECT_TRUE(T_ALARM_sTimerState().bLaunched) << r.at;
        // Starts at -1, a value not in the table, so a fetch that writes nothing cannot pass as a
        // remaining time of 0.
        S32 left = -1;
        H_DATABASE_bFetchS32(FCC("ITAW"), &left);
        EXPECT_EQ(left, r.remaining) << r.at;
    }
    EXPECT_EQ(alarmMail(), "");
    // At 5000 exactly 10 s had passed and the timer was still running. It expires at the first
    // check after more than the duration has gone by.
    check(5001);
    const ALARM_TIMER_STATE s = T_ALARM_sTimerState();
    EXPECT_FALSE(s.bLaunched);
    EXPECT_TRUE(s.bToConfirm);
    EXPECT_EQ(alarmMail(), "+31(9,9) ") << "the timer alarm with the alarm tone, first and reminder";
    bool warning = false;
    for (const Mail& m : drain(M_VIEW))
        if (m.cmd == CMD_ID_REGISTER_LAYER && m.as<MSG_REGISTER_LAYER>().layer == ALARM_TIMER_WARNING_LAYER)
            warning = true;
    EXPECT_TRUE(warning) << "the expiry dialog is shown";
}

TEST_F(CountdownTimer, AnUnansweredExpiryEndsAfterThirtyOneSeconds) {
    setDuration(5);
    s_now = 100;
    run(T_ALARM_vStartTimer);
    // Started at 100, the 5 s are over at 5100, and this is the first check after that. The dialog
    // is still open 30 s after this check and is closed by the one at 31 s.
    check(5200);
    ASSERT_TRUE(T_ALARM_sTimerState().bToConfirm);
    drain(M_ALARM);
    for (U32 second = 1; second <= 30; second++) {
        check(5200 + second * 1000);
        ASSERT_TRUE(T_ALARM_sTimerState().bToConfirm) << second;
    }
    check(5200 + 31000);
    EXPECT_FALSE(T_ALARM_sTimerState().bToConfirm);
    EXPECT_EQ(alarmMail(), "-31 ");
    EXPECT_EQ(fetchU32(FCC("ITAW")), 5u) << "the data box shows the duration again";
}

TEST_F(CountdownTimer, TheExpiryDialogRepeatsOrClears) {
    setDuration(2);
    s_now = 0;
    run(T_ALARM_vStartTimer);
    check(2500);
    drain(M_ALARM);
    key(KEYBIT_EXIT);
    EXPECT_TRUE(T_ALARM_sTimerState().bToConfirm) << "exit does nothing here";
    // Repeat starts the same 2 s again while the clock stands at 2500, so the check at 5000 finds
    // the second run expired as well. The alarm is withdrawn at once, hence "-31".
    key(KEYBIT_CURSOR, CURSOR_EAST);  // repeat
    ALARM_TIMER_STATE s = T_ALARM_sTimerState();
    EXPECT_TRUE(s.bLaunched);
    EXPECT_FALSE(s.bToConfirm);
    EXPECT_EQ(alarmMail(), "-31 ");
    check(5000);
    drain(M_ALARM);
    key(KEYBIT_CURSOR, CURSOR_WEST);  // clear
    s = T_ALARM_sTimerState();
    EXPECT_FALSE(s.bLaunched);
    EXPECT_FALSE(s.bToConfirm);
    EXPECT_EQ(alarmMail(), "-31 ");
}

TEST_F(CountdownTimer, TheSetupDialogEditsWithinLimitsAndAsksBeforeLosingChanges) {
    run(T_ALARM_vInitTimer);
    ASSERT_TRUE(T_ALARM_sTimerState().bDisplayed);
    key(KEYBIT_CURSOR, CURSOR_WEST);  // hours at 0 stay
    // More presses than there are hours, to tell a stop from a wrap: counting round after 23 would
    // end at 6. The 70 presses on the minutes do the same, where a wrap would end at 10.
    for (int i = 0; i < 30; i++) key(KEYBIT_CURSOR, CURSOR_EAST);
    EXPECT_EQ(T_ALARM_sTimerState().u32Hours, 23u) << "hours stop at 23";
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    for (int i = 0; i < 70; i++) key(KEYBIT_CURSOR, CURSOR_EAST);
    // Lets go of the pad. The presses above were sent without a release, and a pad that counts as
    // held goes on stepping with redraws.
    key(KEYBIT_CURSOR, CURSOR_UP, KEY_UP);
    ALARM_TIMER_STATE s = T_ALARM_sTimerState();
    EXPECT_EQ(s.u32Minutes, 59u) << "minutes stop at 59";
    // 23 * 3600 + 59 * 60 = 86340 s. The duration follows the fields while they are edited, before
    // anything is saved.
    EXPECT_EQ(s.u32Duration, 23u * 3600 + 59 * 60);
    key(KEYBIT_EXIT);
    EXPECT_TRUE(T_ALARM_sTimerState().bExitWarning) << "leaving after a change asks first";
    // North would move the highlight if the dialog still took the key. It stays on 1, the minutes,
    // because the open question comes first.
    key(KEYBIT_CURSOR, CURSOR_NORTH);
    EXPECT_EQ(T_ALARM_sTimerState().u32Highlight, 1u) << "the question takes no other key";
    key(KEYBIT_CURSOR, CURSOR_WEST);  // "No"
    s = T_ALARM_sTimerState();
    EXPECT_FALSE(s.bDisplayed);
    EXPECT_EQ(s.u32Duration, 0u) << "the old duration comes back";
    EXPECT_EQ(fetchU32(FCC("STAW"), 0), 0u);
}

TEST_F(CountdownTimer, SaveAndStartStoresTheDurationAndRuns) {
    run(T_ALARM_vInitTimer);
    // The highlight starts on the hours; two steps down reach the seconds and a third reaches the
    // start row, where east saves and starts instead of changing a number.
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    key(KEYBIT_CURSOR, CURSOR_EAST);  // 1 s
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    key(KEYBIT_CURSOR, CURSOR_EAST);  // start
    const ALARM_TIMER_STATE s = T_ALARM_sTimerState();
    EXPECT_FALSE(s.bDisplayed);
    EXPECT_TRUE(s.bLaunched);
    EXPECT_EQ(fetchU32(FCC("STAW")), 1u);
    // The dialog opens again on the saved 1 s, so a single step gives 2 s. Exit then asks about
    // the change, and east answers "Yes", which stores it.
    run(T_ALARM_vInitTimer);
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    key(KEYBIT_CURSOR, CURSOR_EAST);  // 2 s
    key(KEYBIT_EXIT);
    key(KEYBIT_CURSOR, CURSOR_EAST);  // "Yes": save and close
    EXPECT_FALSE(T_ALARM_sTimerState().bDisplayed);
    EXPECT_EQ(fetchU32(FCC("STAW")), 2u);
}

TEST_F(CountdownTimer, AFactoryResetWithdrawsAnOpenExpiry) {
    setDuration(3);
    s_now = 0;
    run(T_ALARM_vStartTimer);
    check(4000);
    // Drops the "+31" of the expiry, so the mail checked at the end comes from the reset alone.
    drain(M_ALARM);
    ASSERT_TRUE(T_ALARM_sTimerState().bToConfirm);
    run(T_ALARM_vTimerFactoryReset);
    const ALARM_TIMER_STATE s = T_ALARM_sTimerState();
    EXPECT_FALSE(s.bToConfirm);
    EXPECT_EQ(s.u32Duration, 0u);
    EXPECT_EQ(alarmMail(), "-31 ");
    EXPECT_EQ(fetchU32(FCC("STAW")), 0u);
    EXPECT_EQ(fetchU32(FCC("ITAW")), 0u);
}

TEST_F(CountdownTimer, HoldingTheCursorSpeedsUpWithEachRedraw) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    tessix_test::Canvas canvas(800, 480, 0x1234);
    const auto redraw = [&] {
        // Drawing is also what drives the repeat: each draw while the pad is held may step the
        // highlighted field, so the number of redraws decides the value and not the clock.
        tessix_test::vRunAsTask(tessix_test::kSender, [&] { T_ALARM_vDrawTimer(canvas.bitmap(), nullptr); });
        return T_ALARM_sTimerState().u32Hours;
    };
    run(T_ALARM_vInitTimer);
    // Pressed and not released: the press itself makes 1, and the pad counts as held during the
    // redraws that follow.
    key(KEYBIT_CURSOR, CURSOR_EAST);
    ASSERT_EQ(T_ALARM_sTimerState().u32Hours, 1u);
    // The first three redraws only wait. The fourth adds 1, the fifth to the ninth add 2 each (2,
    // 4, 6, 8, 10, 12), and from the tenth on it is 3 each. The step from 21 would reach 24 and is
    // stopped at 23.
    const U32 expected[] = {1, 1, 1, 2, 4, 6, 8, 10, 12, 15, 18, 21, 23, 23};
    for (U32 hours : expected) EXPECT_EQ(redraw(), hours);
    EXPECT_FALSE(canvas.Changed().empty()) << "the dialog is drawn";
    key(KEYBIT_CURSOR, CURSOR_WEST);
    key(KEYBIT_CURSOR, CURSOR_UP, KEY_UP);
    const U32 released = T_ALARM_sTimerState().u32Hours;
    // Six redraws are more than the three that a held pad waits through, so a pad still taken as
    // held would have moved the hours by now.
    for (int i = 0; i < 6; i++) EXPECT_EQ(redraw(), released) << "a released pad steps no more";
    EXPECT_EQ(T_ALARM_sTimerState().u32Duration, released * 3600);
}

}  // namespace

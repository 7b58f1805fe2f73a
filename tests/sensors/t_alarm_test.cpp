// The alarm task: alarms stacked by priority, their banner layer, keys and tones, acknowledgement
// and choices, replacement, refused requests, copies of texts and tones, and the reminder.

#include "sensors/t_alarm.h"

#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <string>

#include "base/u_wstring.h"
#include "fixtures/test_runtime.h"
#include "graphics/canvas.h"
#include "graphics/g_truetype.h"
#include "runtime/l_sema.h"
#include "sensor_task_fixture.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

namespace {

using tessix_test::drain;
using tessix_test::eventually;
using tessix_test::Mail;
using tessix_test::SensorTask;

// The alarm callbacks take no arguments, so they can report only through globals. They are atomic
// because the alarm task runs beside the test that reads them. No test sets them back to zero:
// each one starts from zero because it has a process of its own.
std::atomic<int> s_cancelA{0}, s_cancelB{0}, s_left{0}, s_right{0};
void cancelA() {
    s_cancelA++;
}
void cancelB() {
    s_cancelB++;
}
void left() {
    s_left++;
}
void right() {
    s_right++;
}

// Runs the real alarm task against mailboxes that the test owns. A helper builds a message and
// posts it to M_ALARM, and the flush after it lets the task finish before the test looks. What the
// task did is then read in two ways: from the T_ALARM getters, and from the mail it left for the
// view, keyboard and tone tasks, none of which runs here.
class AlarmTask : public SensorTask {
protected:
    void SetUp() override {
        SensorTask::SetUp();
        // The three mailboxes are published before the task starts, so whatever it sends while
        // starting already has somewhere to go.
        publish(FCC("TTON"), M_TONE);
        publish(FCC("TVUE"), M_VIEW);
        publish(FCC("TKBD"), M_KEYB);
        start(T_ALARM_vMain, FCC("TALR"));
        // The flush comes before the drains: mail sent during start-up is then already in the
        // boxes and gets thrown away, and the first registrations() or tones() of a test reports
        // just what the test caused.
        flush(M_ALARM);
        drain(M_VIEW);
        drain(M_KEYB);
        drain(M_TONE);
    }
    static ALARM_SET_MESSAGE* alarm(ALARM_PRIORITY slot, const char* text,
                                    TONE_SEQUENCE first = TONE_USE_CUSTOM,
                                    TONE_SEQUENCE reminder = TONE_USE_CUSTOM,
                                    ALARM_CALLBACK cancel = nullptr) {
        // The message is zeroed, so choices, choice callbacks and custom tones are null unless a
        // test fills them in. It comes from the program's own heap and is handed over by post(),
        // so no test frees it.
        auto* m = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(ALARM_SET_MESSAGE)));
        // This is the plain request. A test that wants choices has to change the command to
        // CMD_ID_SET_EXT_ALARM before raising; filling in the choice fields is not enough.
        m->header.Cmd = CMD_ID_SET_ALARM;
        m->Priority = slot;
        // Just the pointer goes into the message. The text must stay valid until the task has
        // handled the request, which raise() ensures by flushing before it returns.
        m->pMessageString = text;
        m->InitialToneID = first;
        m->ReminderToneID = reminder;
        m->pFunctionAlarmCancel = cancel;
        return m;
    }
    static void raise(ALARM_SET_MESSAGE* m) {
        post(M_ALARM, m);
        flush(M_ALARM);
    }
    // The slot is a plain S32, so tests can also send numbers that name no alarm, such as -1 or
    // 500.
    static void clear(S32 slot) {
        auto* m = static_cast<ALARM_CLEAR_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(ALARM_CLEAR_MESSAGE)));
        m->header.Cmd = CMD_ID_CLEAR_ALARM;
        m->Priority = (ALARM_PRIORITY)slot;
        post(M_ALARM, m);
        flush(M_ALARM);
    }
    // Sends one press and no release, straight to the alarm task as the keyboard task would. Keys
    // other than the cursor leave the direction at CURSOR_ILLEGAL.
    static void key(U32 bit, CURSOR_POSITION cursor = CURSOR_ILLEGAL) {
        auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        m->Header.Cmd = CMD_ID_KEY_CHANGE;
        m->key = bit;
        m->state = KEY_DOWN;
        m->count = 1;
        m->cursor = cursor;
        post(M_ALARM, m, KEY_MAIL_PRIORITY);
        flush(M_ALARM);
    }
    // The standard tones mailed to the tone task since the last look.
    static std::vector<U32> tones() {
        std::vector<U32> out;
        for (const Mail& m : drain(M_TONE)) {
            // These checks run on whatever is in the tone box, so a test that calls tones() also
            // proves that nothing but play requests marked as alarm tones was sent.
            EXPECT_EQ(m.cmd, CMD_ID_PLAY_TONE);
            EXPECT_TRUE(m.as<MSG_PLAY_TONE>().bAlarmTone);
            out.push_back(m.as<MSG_PLAY_TONE>().StandardToneID);
        }
        return out;
    }
    static std::string shownText() {
        char text[ALARM_TEXT_BYTES + 8] = {};
        return T_ALARM_bShownText(text, sizeof text) ? text : "<none>";
    }
    // Registrations (+) and withdrawals (-) of the alarm layer and keys since the last look.
    static std::string registrations() {
        std::string out;
        for (const Mail& m : drain(M_VIEW)) {
            if (m.cmd == CMD_ID_REGISTER_LAYER)
                out += "+layer" + std::to_string(m.as<MSG_REGISTER_LAYER>().layer) + " ";
            if (m.cmd == CMD_ID_UNREGISTER_LAYER)
                out += "-layer" + std::to_string(m.as<MSG_UNREGISTER_LAYER>().layer) + " ";
        }
        // The view box is read completely before the keyboard box, so the string does not tell
        // whether a layer mail was sent before a key mail. Within one box the order is real:
        // "-keys1022 pass4" means that the key was passed on after the withdrawal.
        for (const Mail& m : drain(M_KEYB)) {
            if (m.cmd == CMD_ID_REGISTER_FOR_KEYS)
                out += "+keys" + std::to_string(m.as<MSG_REGISTER_FOR_KEYS>().keys) + " ";
            if (m.cmd == CMD_ID_UNREGISTER_FOR_KEYS)
                out += "-keys" + std::to_string(m.as<MSG_UNREGISTER_FOR_KEYS>().keys) + " ";
            if (m.cmd == CMD_ID_PASS_KEY_ON) {
                EXPECT_EQ(m.as<MSG_PASS_KEY_ON>().from, (MBOX)M_ALARM);
                out += "pass" + std::to_string(m.as<MSG_PASS_KEY_ON>().key) + " ";
            }
        }
        return out;
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(AlarmTask);

TEST_F(AlarmTask, TheMostImportantAlarmIsShownAndHeardFirst) {
    raise(alarm(WATER_TEMPERATURE_ALARM, "Temp", TONE_GENERAL_ALERT));
    EXPECT_EQ(registrations(), "+layer331 +keys1022 ");
    EXPECT_EQ(tones(), std::vector<U32>{TONE_GENERAL_ALERT});
    // Off course outranks water temperature, so it takes over the banner and its first tone sounds
    // at once, while the first alarm stays stored beneath it.
    raise(alarm(NAV_OFF_COURSE_ALARM, "Off Course", TONE_ALARM_ALERT));
    EXPECT_EQ(T_ALARM_eShownAlarm(), NAV_OFF_COURSE_ALARM);
    EXPECT_EQ(tones(), std::vector<U32>{TONE_ALARM_ALERT});
    // The timer alarm ranks below both others. It is stored, which makes the count 3, but its
    // TONE_TEST is held back until it reaches the top.
    raise(alarm(TIMER_ALARM, "Later", TONE_TEST));
    EXPECT_EQ(T_ALARM_eShownAlarm(), NAV_OFF_COURSE_ALARM);
    EXPECT_TRUE(tones().empty()) << "a less important alarm is not heard while another is shown";
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 3u);
    EXPECT_EQ(registrations(), "") << "the layer and keys stay as they are";

    clear(NAV_OFF_COURSE_ALARM);
    EXPECT_EQ(T_ALARM_eShownAlarm(), WATER_TEMPERATURE_ALARM);
    EXPECT_EQ(shownText(), "Temp");
    EXPECT_TRUE(tones().empty()) << "its first tone sounded when it was shown before";
    // With both higher alarms gone the timer alarm is shown for the first time, so the tone held
    // back since its raise is played now.
    clear(WATER_TEMPERATURE_ALARM);
    EXPECT_EQ(tones(), std::vector<U32>{TONE_TEST}) << "the waiting alarm's first tone plays once shown";
    clear(LEAST_IMPORTANT_ALARM);
    clear(-1);
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 1u) << "clearing a free slot or none changes nothing";
    clear(TIMER_ALARM);
    EXPECT_EQ(T_ALARM_eShownAlarm(), ALARM_PRIORITY_NONE);
    EXPECT_EQ(registrations(), "-layer331 -keys1022 ");
    // The last clear withdrew the layer and the keys. The task must remember that, or this alarm
    // would come up without a banner layer and without keys to dismiss it.
    raise(alarm(DEPTH_ALARM, "Again"));
    EXPECT_EQ(registrations(), "+layer331 +keys1022 ") << "the next alarm registers them again";
}

TEST_F(AlarmTask, AnyKeyAcknowledgesAPlainAlarmAndOnlyTheCursorAChoice) {
    // Depth outranks the navigation dialog, so it stays on top when the dialog is raised second.
    // The first key therefore meets the plain alarm and uncovers the dialog.
    raise(alarm(DEPTH_ALARM, "Shallow", TONE_USE_CUSTOM, TONE_USE_CUSTOM, cancelA));
    auto* ext = alarm(NAV_UI_ALARM, "Go?", TONE_USE_CUSTOM, TONE_USE_CUSTOM, cancelB);
    ext->header.Cmd = CMD_ID_SET_EXT_ALARM;
    ext->pLeftChoice = "No";
    ext->pRightChoice = "Yes";
    ext->pFunctionCbLeftKeyAction = left;
    ext->pFunctionCbRightKeyAction = right;
    raise(ext);
    key(KEYBIT_MENU);
    EXPECT_EQ(s_cancelA, 1) << "the plain alarm's cancel runs when a key dismisses it";
    EXPECT_EQ(T_ALARM_eShownAlarm(), NAV_UI_ALARM);
    // None of these may close a dialog with choices: two keys that are not the cursor, and the
    // cursor in a direction that stands for neither choice.
    const struct {
        U32 bit;
        CURSOR_POSITION cursor;
    } ignored[] = {
        {KEYBIT_EXIT, CURSOR_ILLEGAL}, {KEYBIT_CURSOR, CURSOR_NORTH}, {KEYBIT_INFO, CURSOR_ILLEGAL}};
    for (const auto& k : ignored) {
        key(k.bit, k.cursor);
        EXPECT_EQ(T_ALARM_eShownAlarm(), NAV_UI_ALARM) << k.bit << "/" << k.cursor;
    }
    // West picks the left choice: its callback runs once, and the alarm leaves its slot without
    // its cancel callback being called.
    key(KEYBIT_CURSOR, CURSOR_WEST);
    EXPECT_EQ(s_left, 1);
    EXPECT_EQ(s_right, 0);
    EXPECT_EQ(s_cancelB, 0) << "a choice is not a cancel";
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u);
}

// A navigation note or error reports what the user just did: the next key puts it away and goes on
// to do its own work, once the keys are withdrawn. An alarm keeps the key that acknowledges it, and
// so does a note while another alarm waits behind it.
TEST_F(AlarmTask, AKeyOnANavigationNoteGoesOnToItsOwner) {
    raise(alarm(NAV_UI_ALARM, "Waypoint R00001 Created", TONE_USE_CUSTOM, TONE_USE_CUSTOM, cancelB));
    EXPECT_EQ(registrations(), "+layer331 +keys1022 ");
    // The note is the only alarm, so the key dismisses it and is then handed back to the keyboard
    // task. It appears as "pass4", the value of KEYBIT_MENU.
    key(KEYBIT_MENU);
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u);
    EXPECT_EQ(s_cancelB, 1) << "the note's owner hears that it was put away";
    EXPECT_EQ(registrations(), "-layer331 -keys1022 pass4 ") << "the press follows the withdrawal";

    raise(alarm(DEPTH_ALARM, "Shallow"));
    // The result is dropped on purpose: the call empties the boxes, so the next look shows just
    // what the key caused.
    registrations();
    key(KEYBIT_MENU);
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u);
    EXPECT_EQ(registrations(), "-layer331 -keys1022 ") << "an alarm's acknowledgement goes nowhere else";

    raise(alarm(WATER_TEMPERATURE_ALARM, "Warm"));
    // The note outranks the temperature alarm and covers it. Exit removes the note, but the layer
    // and keys are still needed for the alarm below, so nothing is withdrawn and the key is not
    // passed on.
    raise(alarm(NAV_UI_ALARM, "No Saved Waypoints Available"));
    registrations();
    key(KEYBIT_EXIT);
    EXPECT_EQ(T_ALARM_eShownAlarm(), WATER_TEMPERATURE_ALARM);
    EXPECT_EQ(registrations(), "") << "the alarm behind the note holds the keys";
}

TEST_F(AlarmTask, APlainRequestLosesAnyChoices) {
    // The choice fields are filled in but the command stays CMD_ID_SET_ALARM. Had the left choice
    // survived, the west key below would run left(); instead it acknowledges the alarm like any
    // other key.
    auto* m = alarm(DEPTH_ALARM, "Plain");
    m->pLeftChoice = "L";
    m->pFunctionCbLeftKeyAction = left;
    raise(m);
    key(KEYBIT_CURSOR, CURSOR_WEST);
    EXPECT_EQ(s_left, 0) << "command 60 drops the choices";
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u);
}

TEST_F(AlarmTask, ANewAlarmInAnOccupiedSlotCancelsTheOldOne) {
    raise(alarm(LOW_BATTERY_ALARM, "First", TONE_GENERAL_ALERT, TONE_USE_CUSTOM, cancelA));
    // Same slot, so the count stays at 1. The old alarm's cancel callback tells its owner that it
    // is gone, and the new one sounds its own first tone although an alarm was already shown.
    raise(alarm(LOW_BATTERY_ALARM, "Second", TONE_ALARM_ALERT, TONE_USE_CUSTOM, cancelB));
    EXPECT_EQ(s_cancelA, 1);
    EXPECT_EQ(s_cancelB, 0);
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 1u);
    EXPECT_EQ(shownText(), "Second");
    EXPECT_EQ(tones(), (std::vector<U32>{TONE_GENERAL_ALERT, TONE_ALARM_ALERT}));
}

TEST_F(AlarmTask, RequestsThatCannotBeStoredAreRefused) {
    // The first number past the last slot, one far beyond it, and two negative ones. A slot number
    // used without a range check would reach outside the stored alarms.
    for (S32 slot : {(S32)NUMBER_OF_SUPPORTED_ALARMS, 1000, -1, -7}) {
        raise(alarm((ALARM_PRIORITY)slot, "Bad", TONE_GENERAL_ALERT, TONE_USE_CUSTOM, cancelA));
        EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u) << slot;
    }
    clear(500);
    EXPECT_TRUE(tones().empty());
    // In this state even a valid slot is refused, but the requester is told through its cancel
    // callback. cancelB is used here so that the refused requests above cannot add to the count.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_INLINE_TEST, P_NORMAL);
    raise(alarm(DEPTH_ALARM, "In-line test", TONE_GENERAL_ALERT, TONE_USE_CUSTOM, cancelB));
    EXPECT_EQ(s_cancelB, 1) << "the in-line test cancels every alarm at once";
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u);
    EXPECT_TRUE(tones().empty());
}

TEST_F(AlarmTask, TextsAreCopiedAndCut) {
    char text[16];
    strcpy(text, "Anchor drag");
    raise(alarm(NAV_DRIFT_ALARM, text));
    // The caller's buffer is overwritten after the request was handled. The banner must still read
    // "Anchor drag", which it does only if the task took a copy.
    strcpy(text, "changed");
    EXPECT_EQ(shownText(), "Anchor drag");
    const std::string longText(1000, 'x');
    raise(alarm(DEPTH_ALARM, longText.c_str()));
    const std::string shown = shownText();
    // Two bytes are kept back even for a narrow text, because the same buffer must be able to hold
    // a wide text with its two-byte terminator.
    EXPECT_EQ(shown.size(), ALARM_TEXT_BYTES - 2) << "cut, with room for a wide terminator";
    raise(alarm(MOST_SERIOUS_ALARM, nullptr));
    EXPECT_EQ(shownText(), "<none>") << "an alarm without text draws nothing";

    clear(MOST_SERIOUS_ALARM);
    // The language must be switched before the raise, because it decides whether the text is
    // measured and cut in single bytes or in pairs.
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 22, P_NORMAL);  // a language of wide texts
    U_WSTRING_vUpdateCurrentLanguage();
    std::string wide;
    // Each character is a zero byte followed by 'W', so the length has to be given: without it the
    // literal would count as empty. 300 characters make 600 bytes, more than the task keeps.
    for (int i = 0; i < 300; i++) wide += std::string("\0W", 2);
    wide += std::string(2, '\0');
    raise(alarm(HARDWARE_FAULT_ALARM, wide.c_str()));
    char copy[ALARM_TEXT_BYTES] = {};
    ASSERT_TRUE(T_ALARM_bShownText(copy, sizeof copy));
    // A wide text ends at a pair of zero bytes. Half of each 'W' is zero, so both bytes of a pair
    // are tested; a cut through the middle of a character would give a different count.
    size_t chars = 0;
    while (copy[2 * chars] || copy[2 * chars + 1]) chars++;
    EXPECT_EQ(chars, (ALARM_TEXT_BYTES - 2) / 2) << "a wide text is cut between characters";
    EXPECT_EQ(std::string(copy, 4), std::string("\0W\0W", 4));
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(AlarmTask, TheReminderRepeatsACopyOfItsBurst) {
    // The middle frequency, 600, is the one read back as fNormal below. The burst lives on the
    // test's stack and the message carries just its address.
    TONE_BURST reminder = {1, 1, {{{500, 600, 700}, 20, 0}}, 0};
    auto* m = alarm(NAV_ARRIVAL_ALARM, "Arrived");
    m->pReminderCustomTone = &reminder;
    raise(m);
    reminder.tone[0].sFreq.fNormal = 1;  // the alarm keeps its own copy
    EXPECT_TRUE(tones().empty()) << "no first tone: the reminder comes a second later";
    std::vector<Mail> got;
    // The reminder comes from the passing of time, not from a message, so a flush cannot wait for
    // it. Each poll empties the tone box, so the mails are collected across polls; two of them
    // prove that the reminder repeats.
    ASSERT_TRUE(eventually([&] {
        for (Mail& mail : drain(M_TONE)) got.push_back(mail);
        return got.size() >= 2;
    }));
    for (const Mail& mail : got) {
        const auto& play = mail.as<MSG_PLAY_TONE>();
        EXPECT_EQ(play.StandardToneID, TONE_USE_CUSTOM);
        EXPECT_EQ(play.CustomToneCopy.tone[0].sFreq.fNormal, 600.0f);
    }
    key(KEYBIT_EXIT);
    drain(M_TONE);
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u);
}

TEST_F(AlarmTask, TheBannerDrawsTheShownTextOnly) {
    // The fonts have to be loaded before a banner can be drawn.
    ASSERT_TRUE(G_TRUETYPE_bInit());
    tessix_test::Canvas canvas(800, 480, 0x1234);
    // Clears the canvas, draws under the identity of a task, and returns how many pixels differ
    // from the background. Zero therefore means that nothing was drawn.
    const auto draw = [&] {
        canvas.Clear();
        tessix_test::vRunAsTask(tessix_test::kSender, [&] { vDrawCurrentAlarm(canvas.bitmap(), nullptr); });
        return canvas.Changed().size();
    };
    EXPECT_EQ(draw(), 0u) << "no alarm";
    raise(alarm(NAV_ARRIVAL_ALARM, "Arrival Alarm"));
    const size_t banner = draw();
    EXPECT_GT(banner, 0u);
    auto* ext = alarm(NAV_UI_ALARM, "Go?");
    ext->header.Cmd = CMD_ID_SET_EXT_ALARM;
    ext->pRightChoice = "Yes";
    ext->pFunctionCbRightKeyAction = right;
    raise(ext);
    // The pixel count serves as the banner's fingerprint: the same number as before the dialog was
    // raised shows that the dialog added nothing.
    EXPECT_EQ(draw(), banner) << "the more important banner stays on top";
    raise(alarm(NAV_OFF_COURSE_ALARM, nullptr));
    EXPECT_EQ(draw(), 0u) << "an alarm without text draws nothing";
    // Both alarms above the dialog have to go before it is drawn; clearing the off-course alarm
    // alone would bring the arrival banner back.
    clear(NAV_OFF_COURSE_ALARM);
    clear(NAV_ARRIVAL_ALARM);
    EXPECT_GT(draw(), 0u) << "the choice dialog";
}

TEST_F(AlarmTask, ClearingAllDropsEveryAlarmWithoutCallbacks) {
    raise(alarm(DEPTH_ALARM, "a", TONE_USE_CUSTOM, TONE_USE_CUSTOM, cancelA));
    raise(alarm(AIS_CPA_ALARM, "b", TONE_USE_CUSTOM, TONE_USE_CUSTOM, cancelA));
    // Clearing all is asked for by a semaphore, not by mail, so flushing the mailbox would not
    // wait for it and the test polls the count. Both alarms share cancelA, so one counter catches
    // a callback from either.
    L_SEMA_Signal(SEMA_CLEAR_ALARMS);
    ASSERT_TRUE(eventually([] { return T_ALARM_u32AlarmCount() == 0; }));
    EXPECT_EQ(s_cancelA, 0);
    EXPECT_EQ(T_ALARM_eShownAlarm(), ALARM_PRIORITY_NONE);
}

TEST_F(AlarmTask, ShutdownReleasesAlarmsAndStopsAccepting) {
    raise(alarm(DEPTH_ALARM, "a"));
    auto* down = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    down->Cmd = CMD_ID_SHUTDOWN;
    post(M_ALARM, down);
    flush(M_ALARM);
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u);
    // This request has a first tone, so the silence checked below shows that it was dropped and
    // not merely left off the banner.
    raise(alarm(DEPTH_ALARM, "b", TONE_GENERAL_ALERT));
    EXPECT_EQ(T_ALARM_u32AlarmCount(), 0u) << "nothing is stored after shutdown";
    EXPECT_TRUE(tones().empty());
}

TEST_F(AlarmTask, FactoryResetWritesTheAlarmDefaults) {
    // A value that differs from the default goes in first; otherwise the check for -41 could pass
    // without the reset having written anything.
    H_DATABASE_bUpdateValueFloat(FCC("SATP"), 12.0f, P_NORMAL);
    auto* reset = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    reset->Cmd = CMD_ID_RESET_POS;
    post(M_ALARM, reset);
    flush(M_ALARM);
    EXPECT_EQ(fetchFloat(FCC("SATP")), -41.0f);
    EXPECT_EQ(fetchFloat(FCC("SDA1")), 0.0f);
    EXPECT_EQ(fetchU32(FCC("SAIC")), 0u);
    EXPECT_EQ(fetchU32(FCC("STAW")), 0u);
}

}  // namespace

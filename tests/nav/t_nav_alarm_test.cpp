// Navigation alarms and popups: the messages the alarm task receives, cycle by cycle, and what
// acknowledgements do.

#include "nav/t_nav_alarm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"

namespace {

TESSIX_PROCESS_PER_TEST(NavAlarms);
TESSIX_PROCESS_PER_TEST(NavPopups);

// Equality leaves cancel out, so the mails built by set() and clear(), whose callback is null, can
// match received ones. A test that cares about the callback compares it separately.
struct Mail {
    CMD_ID cmd;
    ALARM_PRIORITY prio;
    std::string text;
    ALARM_CALLBACK cancel;
    bool operator==(const Mail& o) const { return cmd == o.cmd && prio == o.prio && text == o.text; }
};

std::ostream& operator<<(std::ostream& os, const Mail& m) {
    return os << (m.cmd == CMD_ID_SET_ALARM ? "set " : "clear ") << m.prio << " '" << m.text << "'";
}

Mail set(ALARM_PRIORITY p, const char* text) {
    return Mail{CMD_ID_SET_ALARM, p, text, nullptr};
}

// The empty text matches what mails() stores for a clear message.
Mail clear(ALARM_PRIORITY p) {
    return Mail{CMD_ID_CLEAR_ALARM, p, "", nullptr};
}

// Everything mailed to the alarm task since the last call.
std::vector<Mail> mails() {
    std::vector<Mail> out;
    // The loop runs until the mailbox returns null, so a second call in a row gives an empty list.
    // Tests use this both to check that nothing was sent and to discard mails they don't care
    // about.
    while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
        // The command is read through the generic layout first, because it decides which message
        // type the same memory holds.
        auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
        Mail m{g->Cmd, ALARM_PRIORITY_NONE, "", nullptr};
        if (g->Cmd == CMD_ID_SET_ALARM) {
            auto* s = reinterpret_cast<ALARM_SET_MESSAGE*>(h);
            m.prio = s->Priority;
            // A std::string can't be built from a null pointer, so a missing text becomes an empty
            // one.
            m.text = s->pMessageString ? s->pMessageString : "";
            m.cancel = s->pFunctionAlarmCancel;
        } else {
            m.prio = reinterpret_cast<ALARM_CLEAR_MESSAGE*>(h)->Priority;
        }
        // The text has been copied into m by now. After this call h and the pointers read through
        // it must not be used.
        H_MEMORY_vDumpMail(h);
        out.push_back(m);
    }
    return out;
}

class NavAlarmTest : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        // This entry makes M_ALARM a receiver of "TALR". WithoutTheAlarmTaskTheFlagsStillChange
        // deletes it again and then gets no mails.
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    }
    void TearDown() override { mails(); }
};

class NavAlarms : public NavAlarmTest {};
class NavPopups : public NavAlarmTest {};

int s_arrivals = 0;
// Holds the completion callback of the latest arrival step until a test calls it, which lets a
// test run cycles while the step is still under way.
NAV_COMPLETION_FN s_pending = nullptr;
// An arrival step that completes only when the test says so.
void arrival(NAV_COMPLETION_FN done) {
    s_arrivals++;
    s_pending = done;
}

// One update of the alarm logic. With all conditions false it serves as a plain clock tick that
// runs down the popup countdowns.
void cycle(bool off, bool drift = false, bool past = false, bool arrive = false) {
    T_NAV_vUpdateAlarms(off, drift, past, arrive, arrival);
}

// Both alarms go through the same script. The step function feeds just the condition under test
// and leaves the others false.
TEST_F(NavAlarms, OffCourseAndDriftRaiseOncePerEpisode) {
    struct Case {
        ALARM_PRIORITY prio;
        const char* text;
        std::function<void(bool)> step;
        ALARM_CALLBACK ack;
    };
    const Case cases[] = {
        {NAV_OFF_COURSE_ALARM, "Off Course Alarm", [](bool c) { cycle(c); }, T_NAV_vOffCourseAlarmCancelled},
        {NAV_DRIFT_ALARM, "Drift Alarm", [](bool c) { cycle(false, c); }, T_NAV_vDriftAlarmCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int i = 0; i < 3600; i++) c.step(true);
        std::vector<Mail> got = mails();
        ASSERT_EQ(got, (std::vector<Mail>{set(c.prio, c.text)})) << "an hour off course, one alarm";
        // The comparison of mails above ignores the callback, so it is checked here.
        EXPECT_EQ(got[0].cancel, c.ack);
        c.step(false);
        EXPECT_EQ(mails(), (std::vector<Mail>{clear(c.prio)})) << "ends while showing";
        // Raise, acknowledge, one more cycle with the condition still true, then the end: the
        // single set mail expected below shows that the acknowledgement caused neither a second
        // alarm nor a clear.
        c.step(true);
        c.ack();  // the user dismisses it
        c.step(true);
        c.step(false);
        EXPECT_EQ(mails(), (std::vector<Mail>{set(c.prio, c.text)}))
            << "ends after the acknowledgement: no clear";
        c.step(true);
        EXPECT_EQ(mails(), (std::vector<Mail>{set(c.prio, c.text)})) << "a new episode";
        // Ends the episode and empties the mailbox, so that the next case starts with its
        // condition off and no old mails.
        c.step(false);
        mails();
    }
}

// Past and arrive are both true here, and the past-waypoint alarm alone is sent. The arrival step
// starts when that alarm times out.
TEST_F(NavAlarms, PastWaypointWinsAndTimesOutAtTheFifthUpdate) {
    s_arrivals = 0;
    cycle(false, false, true, true);
    EXPECT_EQ(mails(), (std::vector<Mail>{set(NAV_PAST_WAYPOINT_ALARM, "Past Waypoint")}));
    // The first call raised the alarm, so these are updates one to four after it. The next call is
    // the fifth, which clears the alarm and starts the arrival step.
    for (int i = 0; i < 4; i++) cycle(false, false, true, true);
    EXPECT_TRUE(mails().empty());
    EXPECT_EQ(s_arrivals, 0);
    cycle(false, false, true, true);
    EXPECT_EQ(mails(), (std::vector<Mail>{clear(NAV_PAST_WAYPOINT_ALARM)})) << "the fifth update after it";
    EXPECT_EQ(s_arrivals, 1);
    for (int i = 0; i < 10; i++) cycle(false, false, true, true);
    EXPECT_TRUE(mails().empty()) << "no new alarm until the arrival step completed";
    EXPECT_EQ(s_arrivals, 1);
    // Completing the step lets alarms through again: the next cycle, with arrive alone, raises the
    // arrival alarm.
    s_pending();
    cycle(false, false, false, true);
    EXPECT_EQ(mails(), (std::vector<Mail>{set(NAV_ARRIVAL_ALARM, "Arrival Alarm")}));
}

TEST_F(NavAlarms, AcknowledgedArrivalMovesOnAtOnce) {
    s_arrivals = 0;
    cycle(false, false, false, true);
    std::vector<Mail> got = mails();
    ASSERT_EQ(got.size(), 1u);
    cycle(false, false, false, true);
    // The callback carried in the mail is called as the alarm task would call it. The arrival step
    // starts inside this call, without waiting for the time-out.
    got[0].cancel();  // after two seconds
    EXPECT_EQ(s_arrivals, 1);
    s_pending();
    // Five cycles are enough to reach the time-out of an alarm still showing. The empty mailbox
    // afterwards also covers the second cycle and the acknowledgement, since nothing was read in
    // between.
    for (int i = 0; i < 5; i++) cycle(false);
    EXPECT_TRUE(mails().empty()) << "the time-out does nothing";
    EXPECT_EQ(s_arrivals, 1);
    EXPECT_FALSE(T_NAV_ALARM_sState().bArrivalActive);
}

TEST_F(NavAlarms, WithoutTheAlarmTaskTheFlagsStillChange) {
    H_DATABASE_vDeleteEntry(FCC("TALR"));
    cycle(true);
    EXPECT_TRUE(T_NAV_ALARM_sState().bOffCourseActive);
    EXPECT_TRUE(mails().empty());
}

TEST_F(NavAlarms, AisTextNamesTheWholeMmsiAndAcknowledgementCoversEveryTarget) {
    ais_DeviceInfo a{}, b{};
    a.aisInfo.MMSI = 123456789;
    b.aisInfo.MMSI = 987654321;
    T_NAV_vUpdateAisAlarm(TRUE, &a);
    // Repeating TRUE for the same target sends nothing new, while a second target gets an alarm of
    // its own.
    T_NAV_vUpdateAisAlarm(TRUE, &a);
    T_NAV_vUpdateAisAlarm(TRUE, &b);
    std::vector<Mail> got = mails();
    ASSERT_EQ(got, (std::vector<Mail>{set(AIS_CPA_ALARM, "AIS Alarm for <123456789>"),
                                      set(AIS_CPA_ALARM, "AIS Alarm for <987654321>")}));
    // The mailed text has 25 characters and the field holds the first 20, so the mail can't take
    // its text from this field.
    EXPECT_EQ(std::string(a.sAlarmString), "AIS Alarm for <12345") << "the pool's field keeps what fits";
    // The replacement acknowledges both (the pool is not involved here: flags set by hand).
    a.bAisAlarmCleared = b.bAisAlarmCleared = TRUE;
    T_NAV_vUpdateAisAlarm(FALSE, &a);
    T_NAV_vUpdateAisAlarm(FALSE, &b);
    EXPECT_TRUE(mails().empty()) << "acknowledged alarms end without a clear";
    // The acknowledgement counted for one episode: the target alarms again and, not acknowledged
    // this time, ends with a clear.
    T_NAV_vUpdateAisAlarm(TRUE, &a);
    T_NAV_vUpdateAisAlarm(FALSE, &a);
    EXPECT_EQ(mails(),
              (std::vector<Mail>{set(AIS_CPA_ALARM, "AIS Alarm for <123456789>"), clear(AIS_CPA_ALARM)}));
}

// Just the first language is filled in. Further entries are null, so the expected texts depend on
// language index 0 being in use.
const char* const kTemplate[NUMBER_OF_LANGUAGES] = {"Waypoint {name} saved"};
const char* const kPlain[NUMBER_OF_LANGUAGES] = {"No braces here"};
const char* const kError[NUMBER_OF_LANGUAGES] = {"Something failed"};

// The braces go together with the name between them. A null parameter counts as empty, which
// leaves two spaces, and a text without braces ignores its parameter.
TEST_F(NavPopups, NoteTextsFillTheBracedPart) {
    struct Case {
        const char* const* text;
        const char* param;
        const char* shown;
    };
    const Case cases[] = {
        {kTemplate, "WP007", "Waypoint WP007 saved"},
        {kTemplate, nullptr, "Waypoint  saved"},
        {kPlain, "ignored", "No braces here"},
    };
    for (const Case& c : cases) {
        T_NAV_vSetNavUINote(c.text, c.param, FALSE);
        EXPECT_EQ(mails(), (std::vector<Mail>{set(NAV_UI_ALARM, c.shown)}));
    }
}

// Both notes are sent before the mailbox is read. With one shared text buffer the first mail would
// show "TWO" as well.
TEST_F(NavPopups, QueuedNotesKeepTheirOwnTexts) {
    T_NAV_vSetNavUINote(kTemplate, "ONE", FALSE);
    T_NAV_vSetNavUINote(kTemplate, "TWO", FALSE);
    EXPECT_EQ(mails(), (std::vector<Mail>{set(NAV_UI_ALARM, "Waypoint ONE saved"),
                                          set(NAV_UI_ALARM, "Waypoint TWO saved")}));
}

TEST_F(NavPopups, CountdownsAndDismissals) {
    // A note goes after five cycles, one with countdown 2 after two.
    for (S32 countdown : {5, 2}) {
        T_NAV_vSetNavUINoteWithTimeout(kPlain, nullptr, countdown, FALSE);
        mails();
        // With countdown 5 these are four silent cycles and the fifth clears; with 2 it is one
        // silent cycle and the second clears.
        for (S32 i = 1; i < countdown; i++) cycle(false);
        EXPECT_TRUE(mails().empty());
        cycle(false);
        EXPECT_EQ(mails(), (std::vector<Mail>{clear(NAV_UI_ALARM)})) << countdown;
    }
    // Dismissing a raw note stops its countdown; a built note counts twice and still clears.
    T_NAV_ALARM_vSetNavUIRawNote("raw");
    mails()[0].cancel();
    // Six cycles, one more than a note lasts, so a countdown still running would show up as a
    // clear.
    for (int i = 0; i < 6; i++) cycle(false);
    EXPECT_TRUE(mails().empty());
    T_NAV_vSetNavUINote(kPlain, nullptr, FALSE);
    mails()[0].cancel();
    for (int i = 0; i < 5; i++) cycle(false);
    EXPECT_EQ(mails(), (std::vector<Mail>{clear(NAV_UI_ALARM)}));
}

TEST_F(NavPopups, ErrorsStayUntilDismissedOrCleared) {
    // The second call clears the error on show before setting it again, hence three mails in this
    // order.
    T_NAV_vSetNavUIError(kError);
    T_NAV_vSetNavUIError(kError);
    EXPECT_EQ(mails(), (std::vector<Mail>{set(NAV_UI_ALARM, "Something failed"), clear(NAV_UI_ALARM),
                                          set(NAV_UI_ALARM, "Something failed")}))
        << "the same error twice flickers once";
    // An error that replaces a raw note stops the note's countdown and stays.
    T_NAV_vClearNavUIError();
    T_NAV_ALARM_vSetNavUIRawNote("raw");
    std::vector<Mail> got = mails();
    T_NAV_vSetNavUIError(kError);
    // The error is already set when the note's callback runs, and the callback must leave it
    // standing. The note is the last entry because a clear for the earlier error may lie before
    // it.
    got.back().cancel();  // the alarm task replaces the note
    for (int i = 0; i < 6; i++) cycle(false);
    EXPECT_EQ(mails(), (std::vector<Mail>{set(NAV_UI_ALARM, "Something failed")}));
    EXPECT_TRUE(T_NAV_ALARM_sState().bUIErrorActive);
    T_NAV_vUIErrorCancelled();
    EXPECT_FALSE(T_NAV_ALARM_sState().bUIErrorActive);
}

}  // namespace

// The navigation task's question queue: order, keys, clicks and removal.

#include "nav/t_nav_conf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

namespace {

TESSIX_PROCESS_PER_TEST(NavConfQueue);

// The answer lambdas given to ask() capture nothing, so they report through this namespace-scope
// list. SetUp() empties it.
std::vector<std::string> s_log;

const char* const kFirst = "First question";
const char* const kSecond = "Second question";

// The cursor direction matters with KEYBIT_CURSOR; the other keys just carry the default.
MSG_KEY_CHANGE key(U32 bit, CURSOR_POSITION c = CURSOR_NORTH) {
    MSG_KEY_CHANGE m{};
    m.key = bit;
    m.state = KEY_DOWN;
    m.count = 1;
    m.cursor = c;
    return m;
}

// Fired since the last look, and cleared.
bool fired(SEMA s) {
    // A value of -lsSEMA_DONE means the semaphore was signalled and not yet taken. Reading it
    // leaves the signal in place, so the zero-tick wait takes it and the next call reports later
    // clicks alone.
    const bool f = L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE;
    if (f) L_SEMA_WaitTicks(s, 0);
    return f;
}

class NavConfQueue : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        s_log.clear();
    }
    static void ask(const char* statement, NAV_CONF_FN left, NAV_CONF_FN right) {
        // The left action belongs to "No" and the right one to "Yes", so CURSOR_WEST logs a "no"
        // and CURSOR_EAST a "yes".
        T_NAV_CONF_vShowOptions(nullptr, nullptr, statement, "No", "Yes", left, right);
    }
    static BOOLEAN press(MSG_KEY_CHANGE m) {
        BOOLEAN used = FALSE;
        // The lambda works on this frame's m and used by reference, which needs the task's work to
        // be finished before press() returns.
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [&] { used = T_NAV_CONF_bHandleKeys(&m); });
        return used;
    }
};

TEST_F(NavConfQueue, AnswersInOrderWithTheirOwnActions) {
    ask(
        kFirst, [] { s_log.push_back("first no"); }, [] { s_log.push_back("first yes"); });
    ask(
        kSecond, [] { s_log.push_back("second no"); }, [] { s_log.push_back("second yes"); });
    EXPECT_EQ(T_NAV_CONF_u32Count(), 2u);
    EXPECT_TRUE(press(key(KEYBIT_CURSOR, CURSOR_EAST)));
    EXPECT_EQ(T_NAV_CONF_u32Count(), 1u) << "the second shows at once";
    EXPECT_TRUE(press(key(KEYBIT_CURSOR, CURSOR_WEST)));
    EXPECT_EQ(s_log, (std::vector<std::string>{"first yes", "second no"}));
    EXPECT_EQ(T_NAV_CONF_u32Count(), 0u);
    EXPECT_FALSE(press(key(KEYBIT_EXIT))) << "an empty queue leaves keys alone";
}

TEST_F(NavConfQueue, KeysThatDoNotAnswer) {
    ask(kFirst, nullptr, nullptr);
    // Take any click left from before, so that the checks below see the signals of their own key
    // presses.
    fired(SEMA_KEYCLICK_BAD);
    fired(SEMA_KEYCLICK_GOOD);
    for (CURSOR_POSITION c : {CURSOR_NORTH, CURSOR_SOUTH}) {
        EXPECT_TRUE(press(key(KEYBIT_CURSOR, c)));
        EXPECT_TRUE(fired(SEMA_KEYCLICK_BAD));
    }
    for (U32 k : {KEYBIT_MARK, KEYBIT_GOTO, KEYBIT_INFO}) {
        EXPECT_TRUE(press(key(k))) << "swallowed";
        EXPECT_TRUE(fired(SEMA_KEYCLICK_BAD));
    }
    // An unhandled key returns FALSE and stays free for others. None of the keys so far has
    // removed the question.
    EXPECT_FALSE(press(key(KEYBIT_ZOOM_IN)));
    EXPECT_EQ(T_NAV_CONF_u32Count(), 1u);
    EXPECT_TRUE(press(key(KEYBIT_EXIT)));
    EXPECT_TRUE(fired(SEMA_KEYCLICK_GOOD)) << "EXIT without a left action";
    EXPECT_EQ(T_NAV_CONF_u32Count(), 0u);
}

// An EXIT action that removes its own question (or queues another) finds the queue consistent.
TEST_F(NavConfQueue, ActionsMayChangeTheQueue) {
    ask(
        kFirst, [] { T_NAV_CONF_vRemoveAllMatching(kFirst); }, nullptr);
    ask(
        kSecond, [] { ask(kFirst, nullptr, nullptr); }, nullptr);
    // The action removes its own question while it is being answered. A count of 1 shows that the
    // second question was not dropped along with it.
    EXPECT_TRUE(press(key(KEYBIT_EXIT)));
    EXPECT_EQ(T_NAV_CONF_u32Count(), 1u);
    // One question goes and its action adds one, so the count stays at 1.
    EXPECT_TRUE(press(key(KEYBIT_EXIT)));
    EXPECT_EQ(T_NAV_CONF_u32Count(), 1u) << "the second queued a new first";
    T_NAV_CONF_vReset(0);
    EXPECT_EQ(T_NAV_CONF_u32Count(), 0u);
}

TEST_F(NavConfQueue, RemovingMatchesKeepsTheRestInOrder) {
    ask(
        kFirst, [] { s_log.push_back("1"); }, nullptr);
    ask(
        kSecond, [] { s_log.push_back("2"); }, nullptr);
    ask(
        kSecond, [] { s_log.push_back("3"); }, nullptr);
    ask(
        kFirst, [] { s_log.push_back("4"); }, nullptr);
    // The queue 1, 2, 3, 4 loses both its head and its tail. The two kSecond entries have equal
    // text but remain separate questions, each with its own action.
    T_NAV_CONF_vRemoveAllMatching(kFirst);
    EXPECT_EQ(T_NAV_CONF_u32Count(), 2u);
    press(key(KEYBIT_EXIT));
    press(key(KEYBIT_EXIT));
    EXPECT_EQ(s_log, (std::vector<std::string>{"2", "3"}));
}

}  // namespace

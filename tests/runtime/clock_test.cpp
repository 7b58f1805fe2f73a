// The test clock: timers, timed waits and sleeps of tasks on a clock the test moves on.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"

using tessix_test::kTestTasks;
using tessix_test::TaskRunner;
using tessix_test::TestClock;
using tessix_test::vInitRuntime;
using tessix_test::vRunAsTask;

namespace {

constexpr SEMA kSema = 330;
// Doubles as the one-shot timer's semaphore and as the wake-up for a task that holds a mutex.
constexpr SEMA kStop = 331;

// Clock readings (ms) a task took, in order.
class Stamps {
public:
    // Called by the task while the test thread may be reading, hence the lock.
    void add() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ms.push_back(L_CLOCK_qwGetTimeInMillis());
    }
    // Gives the readings relative to t0; with 0 they stay absolute, which is enough for counting
    // them.
    std::vector<U64> since(U64 t0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<U64> out;
        for (U64 t : m_ms) out.push_back(t - t0);
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<U64> m_ms;
};

}  // namespace

TEST(TestClock, TimersExpireWhenTheClockReachesThem) {
    vInitRuntime();
    TestClock clock;
    const U64 t0 = clock.nowMs();
    Stamps periodic, once;
    TaskRunner task(kTestTasks[0], [&] {
        // First expiry after 100 ms, then every 40 ms: 100, 140, 180, 220. The timer below has
        // period 0 and expires once, at 130.
        TIMER_INFO* p = L_TIMER_Start(nullptr, 100, 40, kSema);
        TIMER_INFO* o = L_TIMER_Start(nullptr, 130, 0, kStop);
        // The list ends at the 0.
        const SEMA list[] = {kSema, kStop, 0};
        while (periodic.since(0).size() < 4) {
            if (L_SEMA_WaitMultiple(list) == kSema)
                periodic.add();
            else
                once.add();
        }
        // Read at 220, when the fourth expiry has just been taken; the next is due at 260.
        EXPECT_EQ(L_TIMER_GetRemaining(p), 40u);
        L_TIMER_Release(p);
        L_TIMER_Release(o);
    });
    clock.advance(99);
    // Checks directly after an advance rely on the task having dealt with what expired during it.
    EXPECT_TRUE(periodic.since(t0).empty());
    // Moves to 160, past 130 and 140 but short of 180.
    clock.advance(61);
    EXPECT_EQ(periodic.since(t0), (std::vector<U64>{100, 140}));
    EXPECT_EQ(once.since(t0), (std::vector<U64>{130}));
    // Moves to 240, past 180 and 220, so the task has its four stamps and leaves the loop. Without
    // this the join would wait for expiries that never come.
    clock.advance(80);
    task.Join();
    EXPECT_EQ(periodic.since(t0), (std::vector<U64>{100, 140, 180, 220}));
}

// Each timed wait of a task ends when the clock reaches its limit, not before.
TEST(TestClock, TimedWaitsOfTasksEndOnIt) {
    vInitRuntime();
    struct Wait {
        const char* name;
        std::function<bool()> timesOut;  // a wait of 250 ms that nothing ends early
    };
    const Wait waits[] = {
        {"semaphore", [] { return L_SEMA_WaitTicks(kSema, 250) == -lsTIMEOUT; }},
        {"mailbox", [] { return L_MBOX_ReceiveWaitTicks(M_DUMMY, 250) == nullptr; }},
        {"queue",
         [] {
             U16 v;
             return L_QUEUE_GetWaitTicks(Q_SOUND, &v, 250) == -lsQUEUE_EMPTY;
         }},
        {"sleep",
         [] {
             // Sleep gives no result to judge, so this case rests on the measured duration alone.
             L_CLOCK_Sleep(250);
             return true;
         }},
        {"mutex", [] { return L_MUTEX_LockTime(RES_DATABASE, 250) == -lsMUTEX_BUSY; }},
    };
    // A leftover signal, queue entry or mail would end the matching wait at once instead of
    // letting it time out.
    L_SEMA_SetPending(kSema);
    L_QUEUE_Purge(Q_SOUND);
    ASSERT_EQ(L_MBOX_Receive(M_DUMMY), nullptr);
    std::atomic<bool> release{false};
    // Another task has to own the mutex, or the mutex case would get it immediately. Its own wait
    // limit of 1000000 ms lies far beyond the 1250 ms that the five cases use.
    TaskRunner holder(kTestTasks[1], [&] {
        L_MUTEX_LockWait(RES_DATABASE);
        while (!release) L_SEMA_WaitTicks(kStop, 1000000);
        L_MUTEX_Unlock(RES_DATABASE);
    });
    TestClock clock;
    for (const Wait& w : waits) {
        SCOPED_TRACE(w.name);
        std::atomic<bool> done{false}, timedOut{false};
        std::atomic<U64> took{0};
        TaskRunner task(kTestTasks[0], [&] {
            const U64 t0 = L_CLOCK_qwGetTimeInMillis();
            timedOut = w.timesOut();
            took = L_CLOCK_qwGetTimeInMillis() - t0;
            done = true;
        });
        // Stopping one millisecond short and then adding it pins the limit at exactly 250.
        clock.advance(249);
        EXPECT_FALSE(done);
        clock.advance(1);
        EXPECT_TRUE(done);
        task.Join();
        EXPECT_TRUE(timedOut);
        EXPECT_EQ(took, 250u);
    }
    // Set before the signal: a holder woken while the flag is still false would go back to waiting
    // and keep the mutex.
    release = true;
    L_SEMA_Signal(kStop);
    holder.Join();
}

// The thread that started the clock moves it on while it waits itself, up to where its wait ends.
TEST(TestClock, TheTestThreadsOwnWaitsMoveItOn) {
    vInitRuntime();
    TestClock clock;
    const U64 t0 = clock.nowMs();
    L_SEMA_SetPending(kSema);
    EXPECT_EQ(L_SEMA_WaitTicks(kSema, 20), -lsTIMEOUT);
    EXPECT_EQ(clock.nowMs() - t0, 20u);
    EXPECT_EQ(L_MBOX_ReceiveWaitTicks(M_DUMMY, 30), nullptr);
    EXPECT_EQ(clock.nowMs() - t0, 50u);
    L_CLOCK_Sleep(25);
    EXPECT_EQ(clock.nowMs() - t0, 75u);
    // Ended early by a task: the clock stops where the task signalled.
    TaskRunner task(kTestTasks[0], [] {
        L_CLOCK_Sleep(40);
        L_SEMA_Signal(kSema);
    });
    // The task starts at 75, sleeps 40 ms and signals at 115, so the limit of 1000 ms is not used
    // up.
    EXPECT_EQ(L_SEMA_WaitTicks(kSema, 1000), lsSUCCESS);
    EXPECT_EQ(clock.nowMs() - t0, 115u);
    task.Join();
}

TEST(TestClock, OtherThreadsThatAreNotTasksWaitInRealTime) {
    vInitRuntime();
    TestClock clock;
    const U64 t0 = clock.nowMs();
    L_SEMA_SetPending(kSema);
    std::thread other([] {
        EXPECT_EQ(L_SEMA_WaitTicks(kSema, 20), -lsTIMEOUT);
        EXPECT_EQ(L_MBOX_ReceiveWaitTicks(M_DUMMY, 20), nullptr);
        L_CLOCK_Sleep(10);
    });
    // Returns although nobody advances the clock, since this thread's waits run in real time.
    other.join();
    EXPECT_EQ(clock.nowMs(), t0);
}

TEST(TestClock, AdvanceUntilStopsWhereTheConditionFirstHolds) {
    vInitRuntime();
    TestClock clock;
    std::atomic<int> ticks{0};
    TaskRunner task(kTestTasks[0], [&] {
        while (ticks < 5) {
            L_CLOCK_Sleep(70);
            ticks++;
        }
    });
    const U64 t0 = clock.nowMs();
    // Ticks come every 70 ms, so the third falls at 210.
    EXPECT_TRUE(clock.advanceUntil([&] { return ticks == 3; }));
    EXPECT_EQ(clock.nowMs() - t0, 210u);
    // The task stops at five ticks, so the condition cannot hold and the full 1000 ms pass: 210 +
    // 1000 = 1210.
    EXPECT_FALSE(clock.advanceUntil([&] { return ticks == 6; }, 1000));
    EXPECT_EQ(clock.nowMs() - t0, 1210u);
    task.Join();
}

// Stopping hands what still runs to the real clock, which goes on from the test clock's reading.
TEST(TestClock, StoppingCarriesTimersAndWaitsOver) {
    vInitRuntime();
    std::atomic<bool> woke{false};
    std::atomic<int> expiries{0};
    // Held by pointer so that the clock can be ended in mid-test while the task is still waiting.
    auto clock = std::make_unique<TestClock>();
    L_SEMA_SetPending(kSema);
    L_SEMA_SetPending(kStop);
    TaskRunner task(kTestTasks[0], [&] {
        TIMER_INFO* t = L_TIMER_Start(nullptr, 40, 0, kStop);
        woke = L_SEMA_WaitTicks(kSema, 30) == -lsTIMEOUT;
        // A result of 0 means the timer's signal arrived; a time-out after 10000 ms would leave
        // the count at zero.
        if (L_SEMA_WaitTicks(kStop, 10000) == 0) expiries++;
        L_TIMER_Release(t);
    });
    // The 30 ms wait and the 40 ms timer are both pending here, with about 20 and 30 ms left to
    // run in real time.
    clock->advance(10);
    EXPECT_FALSE(woke);
    const U64 stopped = clock->nowMs();
    clock.reset();
    EXPECT_GE(L_CLOCK_qwGetTimeInMillis(), stopped);
    task.Join();
    EXPECT_TRUE(woke);
    EXPECT_EQ(expiries, 1);
}

TEST(TestClock, SettingsTimeOutOnIt) {
    vInitRuntime();
    H_DATABASE_vInit();
    TestClock clock;
    // The last argument is the time-out in seconds. The value is still valid after 2 s and has
    // expired after 3.5 s, yet the key is found both times.
    H_DATABASE_bUpdateEverythingU32(FCC("TCLK"), 7, P_NORMAL, D_UNKNOWN, nullptr, 3);
    BOOLEAN valid = FALSE;
    clock.advance(2000);
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("TCLK"), nullptr, &valid));
    EXPECT_TRUE(valid);
    clock.advance(1500);
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("TCLK"), nullptr, &valid));
    EXPECT_FALSE(valid);
}

/*
 * Exercises the L_SEMA calls on a freshly initialised runtime, one behaviour per test: waiting on
 * lists, merging signals, timeouts, refusal of a second waiter and validation. A task that must
 * block runs in a TaskRunner or thread, and the test polls L_SEMA_GetWaitingTaskID until the wait
 * is registered before it signals or competes for the semaphore. That same call reports the state
 * afterwards: a task ID while someone waits, otherwise a negated pending, done or invalid code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fixtures/test_runtime.h"

using tessix_test::kTestTasks;
using tessix_test::TaskRunner;
using tessix_test::vInitRuntime;
using tessix_test::vRunAsTask;

TEST(Semaphore, WaitMultipleReturnsTheEarliestAndClearsOnlyIt) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        const SEMA A = 200, B = 201;
        ASSERT_EQ(L_SEMA_Signal(A), 0);
        ASSERT_EQ(L_SEMA_Signal(B), 0);
        // A was signalled first but is listed second, so the result A cannot come from list order.
        const SEMA list[] = {B, A, 0};
        EXPECT_EQ(L_SEMA_WaitMultiple(list), A);
        EXPECT_EQ(L_SEMA_GetWaitingTaskID(B), -lsSEMA_DONE);  // still fired
        EXPECT_EQ(L_SEMA_WaitMultiple(list), B);
        EXPECT_EQ(L_SEMA_GetWaitingTaskID(A), -lsSEMA_PENDING);
        EXPECT_EQ(L_SEMA_GetWaitingTaskID(B), -lsSEMA_PENDING);
    });
}

TEST(Semaphore, WaitMultipleWakesOnALaterSignalAndSkipsInvalidEntries) {
    vInitRuntime();
    TaskRunner waiter(kTestTasks[0], [] {
        // 999 and -4 are passed over and 0 ends the list, so the wait covers 210 and 211 only.
        const SEMA list[] = {999, 210, -4, 211, 0};
        EXPECT_EQ(L_SEMA_WaitMultiple(list), 211);
    });
    while (L_SEMA_GetWaitingTaskID(211) != kTestTasks[0]) L_CLOCK_Sleep(1);
    // Checked without another poll: once 211 shows the waiter, 210 must show it too. The wait on
    // 211 later returns, and 210 has to be released although it never fired.
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(210), kTestTasks[0]);
    EXPECT_EQ(L_SEMA_Signal(211), 0);
    waiter.Join();
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(210), -lsSEMA_PENDING);
}

TEST(Semaphore, SignalsMergeUntilTaken) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        EXPECT_EQ(L_SEMA_Signal(220), 0);
        // The overrun code reports a merge, not a second count: one Wait takes both signals and
        // the next one times out.
        EXPECT_EQ(L_SEMA_Signal(220), -lsSEMA_OVERRUN);
        EXPECT_EQ(L_SEMA_Wait(220), 0);
        EXPECT_EQ(L_SEMA_WaitTicks(220, 10), -lsTIMEOUT);
    });
}

TEST(Semaphore, TimeOutLeavesItClearAndUnownedAndKeepsALaterSignal) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        U64 t0 = L_CLOCK_qwGetTimeInMillis();
        EXPECT_EQ(L_SEMA_WaitTicks(230, 100), -lsTIMEOUT);
        EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, 100u);
        EXPECT_EQ(L_SEMA_GetWaitingTaskID(230), -lsSEMA_PENDING);
        L_SEMA_Signal(230);
        // Zero ticks still succeeds, because a signal that is already there is taken without
        // waiting.
        EXPECT_EQ(L_SEMA_WaitTicks(230, 0), 0);
    });
}

TEST(Semaphore, ASecondWaiterIsRefusedAndTheFirstKeepsWaiting) {
    vInitRuntime();
    // Starts at 1, a value that a successful wait (0) cannot leave, so 1 later proves the first
    // waiter has not returned.
    std::atomic<int> result{1};
    TaskRunner first(kTestTasks[0], [&] { result = L_SEMA_Wait(55); });
    while (L_SEMA_GetWaitingTaskID(55) != kTestTasks[0]) L_CLOCK_Sleep(1);
    vRunAsTask(kTestTasks[1], [] {
        EXPECT_EQ(L_SEMA_Wait(55), -lsSEMA_WAIT_CONFLICT);
        // The free 56 stands before the contested 55, so a wait that claimed entries one by one
        // would leave 56 owned.
        const SEMA list[] = {56, 55, 0};
        EXPECT_EQ(L_SEMA_WaitMultiple(list), -lsSEMA_WAIT_CONFLICT);
        EXPECT_EQ(L_SEMA_GetWaitingTaskID(56), -lsSEMA_PENDING);  // nothing changed
    });
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(55), kTestTasks[0]);
    EXPECT_EQ(result.load(), 1);
    L_SEMA_Signal(55);
    first.Join();
    EXPECT_EQ(result.load(), 0);
}

// Threads that are not tasks share one task record, so a wake meant for one reaches all of them:
// each must take only its own signal, and many hand-offs must lose none.
TEST(Semaphore, ThreadsThatAreNotTasksShareTheirRecordButTakeOnlyTheirOwnSignals) {
    vInitRuntime();
    constexpr SEMA kPing = 250, kPong = 251, kOther = 252;
    constexpr int kRounds = 2000;
    std::atomic<int> pongs{0};
    std::atomic<int> other{1};
    std::thread bystander([&] { other = L_SEMA_Wait(kOther); });
    std::thread ponger([&] {
        for (int i = 0; i < kRounds; i++) {
            if (L_SEMA_Wait(kPing) != 0) return;
            pongs++;
            L_SEMA_Signal(kPong);
        }
    });
    while (L_SEMA_GetWaitingTaskID(kOther) != MAINTHREAD) L_CLOCK_Sleep(1);
    vRunAsTask(kTestTasks[0], [&] {
        for (int i = 0; i < kRounds; i++) {
            L_SEMA_Signal(kPing);
            // The long limit turns a lost hand-off into a failure that names its round instead of
            // an endless wait.
            ASSERT_EQ(L_SEMA_WaitTicks(kPong, 10000), 0) << "round " << i;
        }
    });
    ponger.join();
    EXPECT_EQ(pongs.load(), kRounds);
    EXPECT_EQ(other.load(), 1);  // woken as often as the others, never returned
    L_SEMA_Signal(kOther);
    bystander.join();
    EXPECT_EQ(other.load(), 0);
}

TEST(Semaphore, SetPendingClearsAFiredSemaphoreButNotAWaitedOne) {
    vInitRuntime();
    L_SEMA_Signal(240);
    EXPECT_EQ(L_SEMA_SetPending(240), 0);
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(240), -lsSEMA_PENDING);

    TaskRunner waiter(kTestTasks[0], [] { EXPECT_EQ(L_SEMA_WaitTicks(241, 10000), 0); });
    while (L_SEMA_GetWaitingTaskID(241) != kTestTasks[0]) L_CLOCK_Sleep(1);
    // Returns 0 as for a fired semaphore, yet the waiter stays registered and the later signal
    // still ends its wait.
    EXPECT_EQ(L_SEMA_SetPending(241), 0);
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(241), kTestTasks[0]);
    L_SEMA_Signal(241);
    waiter.Join();
}

TEST(Semaphore, ListAndIdValidation) {
    vInitRuntime();
    const SEMA none[] = {0};
    // With no valid entry at all the call fails, whereas a list mixing valid and invalid entries
    // is served for the valid ones.
    const SEMA invalid[] = {-1, 340, 0};
    EXPECT_EQ(L_SEMA_WaitMultiple(none), -lsSEMA_INVALID);
    EXPECT_EQ(L_SEMA_WaitMultiple(invalid), -lsSEMA_INVALID);
    EXPECT_EQ(L_SEMA_WaitMultiple(nullptr), -lsSEMA_INVALID);
    EXPECT_EQ(L_SEMA_SignalMultiple(invalid), -lsSEMA_INVALID);
    EXPECT_EQ(L_SEMA_SetPendingMultiple(none), -lsSEMA_INVALID);
    EXPECT_EQ(L_SEMA_Signal(0), -lsSEMA_INVALID);
    EXPECT_EQ(L_SEMA_Signal(340), -lsSEMA_INVALID);
    EXPECT_EQ(L_SEMA_Wait(0), -lsSEMA_INVALID);
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(-3), -lsSEMA_INVALID);

    // Already fired entries of a multiple signal are skipped without error.
    const SEMA two[] = {250, 251, 0};
    L_SEMA_Signal(250);
    // A single signal to the fired 250 would return the overrun code; the multiple form returns 0
    // and still fires 251.
    EXPECT_EQ(L_SEMA_SignalMultiple(two), 0);
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(251), -lsSEMA_DONE);
    EXPECT_EQ(L_SEMA_SetPendingMultiple(two), 0);
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(250), -lsSEMA_PENDING);
}

/*
 * Checks the timers and the clock arithmetic they rest on. Timer calls run inside a test task,
 * because a timer belongs to the task that allocated it, and an expiry shows as a signal on the
 * semaphore given at the start. Each timer test uses semaphore numbers of its own, so that a
 * signal left by one cannot satisfy a wait in another. The clock test needs no task and works on
 * plain values and readings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/test_runtime.h"

using tessix_test::kTestTasks;
using tessix_test::TaskRunner;
using tessix_test::vInitRuntime;
using tessix_test::vRunAsTask;

TEST(Timer, PeriodicTimerSignalsUntilStopped) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        TIMER_INFO* t = L_TIMER_Start(nullptr, 30, 30, 62);
        ASSERT_NE(t, nullptr);
        U64 t0 = L_CLOCK_qwGetTimeInMillis();
        for (int i = 0; i < 3; i++) ASSERT_EQ(L_SEMA_WaitTicks(62, 5000), 0);
        // Three periods of 30 ms end at about 90 ms; the bound of 80 leaves slack but still fails
        // if one of the signals came without its period.
        EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, 80u);
        EXPECT_EQ(L_TIMER_Stop(t), 0);
        EXPECT_EQ(L_TIMER_Stop(t), -lsTIMER_INACTIVE);
        // An expiry between the third wait and the stop may have left a signal. It is cleared
        // first, so that the wait of 100 ticks, over three periods long, sees only signals sent
        // after the stop.
        L_SEMA_SetPending(62);
        EXPECT_EQ(L_SEMA_WaitTicks(62, 100), -lsTIMEOUT);
        EXPECT_EQ(L_TIMER_Release(t), 0);
    });
}

TEST(Timer, ZeroStartSignalsAtOnce) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        // Once, leaving the timer idle.
        TIMER_INFO* t = L_TIMER_Start(nullptr, 0, 0, 63);
        ASSERT_NE(t, nullptr);
        // A wait of zero ticks succeeds only if the signal is already there when the start
        // returns.
        EXPECT_EQ(L_SEMA_WaitTicks(63, 0), 0);
        EXPECT_EQ(L_TIMER_Stop(t), -lsTIMER_INACTIVE);
        // At once, then periodically.
        ASSERT_EQ(L_TIMER_Start(t, 0, 40, 63), t);
        EXPECT_EQ(L_SEMA_WaitTicks(63, 0), 0);
        // The first wait took the immediate signal, so this one needs the periodic expiry 40 ms
        // later.
        EXPECT_EQ(L_SEMA_WaitTicks(63, 5000), 0);
        // The timer is still running here: a release needs no stop before it.
        EXPECT_EQ(L_TIMER_Release(t), 0);
    });
}

TEST(Timer, OneShotReturnsToIdleAndARestartMovesIt) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        TIMER_INFO* t = L_TIMER_Allocate();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(L_TIMER_Start(t, 200, 0, 64), t);
        EXPECT_LE(L_TIMER_GetRemaining(t), 200u);
        // Restart before expiry with a longer delay: the old expiry does not count.
        L_CLOCK_Sleep(20);
        U64 t0 = L_CLOCK_qwGetTimeInMillis();
        // The old arming had about 180 of its 200 ms left at t0. If its expiry still counted, the
        // wait would end near 180 ms, well under the 295 checked below.
        ASSERT_EQ(L_TIMER_Start(t, 300, 0, -1), t);  // keeps semaphore 64
        ASSERT_EQ(L_SEMA_WaitTicks(64, 5000), 0);
        EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, 295u);
        L_CLOCK_Sleep(5);
        EXPECT_EQ(L_TIMER_GetRemaining(t), 0u);
        EXPECT_EQ(L_TIMER_Stop(t), -lsTIMER_INACTIVE);
        L_TIMER_Release(t);
    });
}

TEST(Timer, ARestartIsNeverSignalledByAnExpiryOfTheOldArming) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        TIMER_INFO* t = L_TIMER_Allocate();
        ASSERT_NE(t, nullptr);
        int early = 0;
        // Whether an expiry is in flight at the restart is a matter of timing, so the race is
        // tried many times.
        for (int i = 0; i < 300; i++) {
            ASSERT_EQ(L_TIMER_Start(t, 1, 1, 67), t);
            L_CLOCK_Sleep(2);  // expiries of the fast arming are on their way
            U64 t0 = L_CLOCK_qwGetTimeInMillis();
            ASSERT_EQ(L_TIMER_Start(t, 60, 0, -1), t);
            // The 1 ms arming has normally signalled 67 before the restart and nothing here clears
            // it. The restart has to drop that signal, or this wait returns at once and counts as
            // early.
            ASSERT_EQ(L_SEMA_WaitTicks(67, 10000), 0);
            if (L_CLOCK_qwGetTimeInMillis() - t0 < 60) early++;
        }
        EXPECT_EQ(early, 0);
        L_TIMER_Release(t);
    });
}

// A handler that is deferred keeps only the latest of the expiries that came meanwhile: the lost
// one-shot timer still ends, with the next expiry of any timer, and wakes its task.
TEST(Timer, AOneShotWhoseExpiryWasLostEndsWithTheNextExpiry) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        TIMER_INFO* lost = L_TIMER_Start(nullptr, 10, 0, 68);
        ASSERT_NE(lost, nullptr);
        // This must happen within the 10 ms before the expiry; the zero wait after the sleep
        // catches a run that came too late.
        lost->u8TimerSignal = 1;  // as if queued already: its own expiry goes nowhere
        L_CLOCK_Sleep(60);
        EXPECT_EQ(L_SEMA_WaitTicks(68, 0), -lsTIMEOUT) << "the loss is not simulated";
        TIMER_INFO* other = L_TIMER_Start(nullptr, 20, 0, 69);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(L_SEMA_WaitTicks(68, 5000), 0);
        EXPECT_EQ(L_TIMER_GetRemaining(lost), 0u);
        EXPECT_EQ(L_TIMER_Stop(lost), -lsTIMER_INACTIVE);
        EXPECT_EQ(L_SEMA_WaitTicks(69, 5000), 0);
        L_TIMER_Release(lost);
        L_TIMER_Release(other);
    });
}

TEST(Timer, OnlyTheOwnerMayStartStopOrRelease) {
    vInitRuntime();
    TIMER_INFO* t = nullptr;
    // Ownership goes by task ID and outlives the run: a later run under the same ID can still
    // release the timer.
    vRunAsTask(kTestTasks[0], [&] { t = L_TIMER_Allocate(); });
    ASSERT_NE(t, nullptr);
    vRunAsTask(kTestTasks[1], [&] {
        EXPECT_EQ(L_TIMER_Start(t, 10, 0, 65), nullptr);
        EXPECT_EQ(L_TIMER_Stop(t), -lsTIMER_ILLEGAL);
        EXPECT_EQ(L_TIMER_Release(t), -lsTIMER_ILLEGAL);
    });
    vRunAsTask(kTestTasks[0], [&] { EXPECT_EQ(L_TIMER_Release(t), 0); });
    EXPECT_EQ(L_TIMER_Stop(nullptr), -lsTIMER_ILLEGAL);
}

TEST(Timer, PoolExhaustion) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        std::vector<TIMER_INFO*> all;
        while (TIMER_INFO* t = L_TIMER_Allocate()) all.push_back(t);
        EXPECT_EQ(all.size(), 75u);
        // A start with null allocates from the same pool, so it fails with null once the pool is
        // empty.
        EXPECT_EQ(L_TIMER_Start(nullptr, 10, 0, 66), nullptr);
        L_TIMER_Release(all.back());
        all.pop_back();
        EXPECT_NE(L_TIMER_Allocate(), nullptr);
    });
}

TEST(Clock, DeadlinesAndTickArithmetic) {
    struct itimerspec spec;
    L_CLOCK_StoreTimerspec(&spec, 1500, 250);
    EXPECT_EQ(spec.it_value.tv_sec, 1);
    EXPECT_EQ(spec.it_value.tv_nsec, 500000000);
    EXPECT_EQ(spec.it_interval.tv_nsec, 250000000);
    spec.it_value.tv_sec = 2;
    spec.it_value.tv_nsec = 400600000;
    // 2 s and 400.6 ms make 2400.6 ms, which gives 2401; cutting off the fraction would give 2400.
    EXPECT_EQ(L_CLOCK_ScanTimerspec(&spec), 2401u);  // rounded to the nearest millisecond

    // The deadline is 1.5 s after a reading taken between the two around it.
    struct timespec before, after, deadline;
    CLOCK_internalGetTimespec(&before);
    L_CLOCK_PrepTimeoutTicks(&deadline, 1500);
    CLOCK_internalGetTimespec(&after);
    auto nanos = [](const timespec& ts) { return (S64)ts.tv_sec * 1000000000 + ts.tv_nsec; };
    EXPECT_GE(nanos(deadline) - nanos(before), 1500000000);
    EXPECT_LE(nanos(deadline) - nanos(after), 1500000000);
    EXPECT_LT(deadline.tv_nsec, 1000000000L);

    // The start lies 256 ticks before the 32-bit counter wraps and the end 256 after it, so
    // unsigned subtraction gives 512.
    EXPECT_EQ(H_TICK_u32ElapsedTime(0xFFFFFFFFu - 255, 256), 512u);
    // The stopwatch restarts at each reading.
    U32 mark = (U32)L_CLOCK_qwGetTimeInTicks() - 30;
    EXPECT_GE(L_TIMER_GetElapsed(&mark), 30u);
    U32 first = mark;
    L_CLOCK_Sleep(2);
    U32 second = L_TIMER_GetElapsed(&mark);
    EXPECT_GE(second, 2u);
    // The new mark must be the very reading that the result was computed from; a second reading of
    // the clock could lose ticks between two calls.
    EXPECT_EQ(second, mark - first);
}

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fixtures/test_runtime.h"

using tessix_test::kTestTasks;
using tessix_test::TaskRunner;
using tessix_test::vInitRuntime;
using tessix_test::vRunAsTask;

namespace {
void* helperId(void* out) {
    *static_cast<TASK*>(out) = L_TASK_GetID(0);
    return nullptr;
}
}  // namespace

TEST(Task, IdsOfTheMainThreadHelpersAndTasks) {
    vInitRuntime();
    EXPECT_EQ(L_TASK_GetID(0), MAINTHREAD);
    TASK fromHelper = 0;
    pthread_t t;
    pthread_create(&t, nullptr, helperId, &fromHelper);
    pthread_join(t, nullptr);
    EXPECT_EQ(fromHelper, MAINTHREAD);
    vRunAsTask(kTestTasks[4], [] { EXPECT_EQ(L_TASK_GetID(0), kTestTasks[4]); });
}

TEST(Task, InvalidIdsAndDisabledTasks) {
    vInitRuntime();
    // Past the last record: the spare ones exist here because the fixture gave them entries.
    const TASK pastEnd = LSVC_FIRST_SPARE_TASK + (TASK)LSVC_NSPARETASKS;
    EXPECT_EQ(L_TASK_Start(pastEnd), -lsTASK_INVALID);
    EXPECT_EQ(L_TASK_Start(-1), -lsTASK_INVALID);
    EXPECT_EQ(L_TASK_Terminate(-1), -lsTASK_INVALID);
    EXPECT_EQ(L_TASK_GetPriority(pastEnd + 5), -lsTASK_INVALID);

    task_disabled[kTestTasks[5] - 1] = TRUE;
    std::atomic<bool> ran{false};
    TaskRunner r(kTestTasks[5], [&] { ran = true; });  // the start reports success
    EXPECT_FALSE(r.WaitFor(50));
    EXPECT_FALSE(ran.load());
    r.Abandon();
}

TEST(Task, TablePrioritiesHaveNoEffectOnScheduling) {
    vInitRuntime();
    EXPECT_EQ(L_TASK_GetPriority(UARTTASK), 100);  // table priority 70
    vRunAsTask(kTestTasks[0], [] {
        int policy;
        struct sched_param sp;
        pthread_getschedparam(pthread_self(), &policy, &sp);
        EXPECT_EQ(policy, SCHED_OTHER);
        EXPECT_EQ(L_TASK_GetPriority(0), 100);
    });
}

TEST(Task, ATaskThatTerminatesItselfEnds) {
    vInitRuntime();
    std::atomic<pthread_t> thread{0};
    std::atomic<bool> after{false};
    TaskRunner r(kTestTasks[7], [&] {
        thread = pthread_self();
        L_TASK_Terminate(0);
        after = true;
    });
    EXPECT_FALSE(r.WaitFor(50));
    r.Abandon();
    EXPECT_FALSE(after.load());
    EXPECT_EQ(L_TASK_GetID(thread.load()), MAINTHREAD);
    EXPECT_EQ(L_TASK_SignalConditional(kTestTasks[7]), 0);
}

TEST(Task, TimedConditionWaitTimesOut) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        struct timespec deadline;
        L_CLOCK_PrepTimeoutTicks(&deadline, 50);
        U64 t0 = L_CLOCK_qwGetTimeInMillis();
        L_TASK_LockMutex(0);
        EXPECT_EQ(L_TASK_WaitConditionalTimed(0, &deadline), -lsTIMEOUT);
        L_TASK_UnlockMutex(0);
        EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, 50u);
    });
}

namespace {
std::atomic<int> s_exited{0};
// Its destructor runs when a thread ends, however it ends.
struct ExitMark {
    ~ExitMark() { s_exited++; }
};
thread_local ExitMark t_exitMark;
}  // namespace

// A task terminated by another while it waits ends there, leaves what it waited for untouched
// and can be started again at once to wait on the same things.
TEST(Task, ATaskTerminatedWhileItWaitsEndsThereAndStartsAgainCleanly) {
    vInitRuntime();
    const SEMA sema = 260;
    const MBOX mbox = M_SOUND;
    const QUEUE queue = Q_JSON_MSG;
    struct Kind {
        const char* name;
        void (*block)();
        void (*ready)(TASK);  // returns once the task waits, as far as that can be seen
        void (*rerun)();      // in the restarted task
        void (*feed)();       // from outside, after the restart
    } kinds[] = {
        {"semaphore", [] { L_SEMA_Wait(sema); },
         [](TASK t) {
             while (L_SEMA_GetWaitingTaskID(sema) != t) L_CLOCK_Sleep(1);
         },
         [] { EXPECT_EQ(L_SEMA_WaitTicks(sema, 10000), 0); }, [] { L_SEMA_Signal(sema); }},
        {"mailbox", [] { L_MBOX_ReceiveWait(mbox); }, [](TASK) { L_CLOCK_Sleep(50); },
         [] { EXPECT_NE(L_MBOX_ReceiveWaitTicks(mbox, 10000), nullptr); },
         [] {
             static GENERIC_MESSAGE msg;
             L_MBOX_Send(mbox, &msg.msghdr, 3, 0);
         }},
        {"queue",
         [] {
             U32 v;
             L_QUEUE_GetWait(queue, &v);
         },
         [](TASK) { L_CLOCK_Sleep(50); },
         [] {
             U32 v = 0;
             EXPECT_EQ(L_QUEUE_GetWaitTicks(queue, &v, 10000), 0);
             EXPECT_EQ(v, 7u);
         },
         [] {
             U32 v = 7;
             L_QUEUE_Put(queue, &v);
         }},
        {"sleep", [] { L_CLOCK_Sleep(1000000); }, [](TASK) { L_CLOCK_Sleep(50); }, [] {}, [] {}},
    };
    const TASK task = kTestTasks[8];
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::atomic<bool> after{false};
        int exited = s_exited.load();
        TaskRunner first(task, [&] {
            (void)&t_exitMark;
            k.block();
            after = true;
        });
        k.ready(task);
        EXPECT_EQ(L_TASK_Terminate(task), 0);
        EXPECT_EQ(L_SEMA_GetWaitingTaskID(sema), -lsSEMA_PENDING);
        first.Abandon();

        TaskRunner second(task, k.rerun);
        k.feed();
        EXPECT_TRUE(second.WaitFor(20000));
        // The first run ended where it waited.
        for (int i = 0; i < 20000 && s_exited.load() == exited; i++) L_CLOCK_Sleep(1);
        EXPECT_GT(s_exited.load(), exited);
        EXPECT_FALSE(after.load());
    }
}

// Terminated while it runs, a task that only polls between short sleeps ends at its next sleep:
// the signal of the termination came before that sleep and cut none short.
TEST(Task, ATaskTerminatedWhileItRunsEndsAtItsNextSleep) {
    vInitRuntime();
    std::atomic<bool> running{false}, released{false}, after{false};
    const int exited = s_exited.load();
    TaskRunner r(kTestTasks[9], [&] {
        (void)&t_exitMark;
        for (int i = 0; i < 5000; i++) {
            running = true;
            while (!released) {
            }
            L_CLOCK_Sleep(2);
        }
        after = true;
    });
    while (!running) L_CLOCK_Sleep(1);
    EXPECT_EQ(L_TASK_Terminate(kTestTasks[9]), 0);
    released = true;
    r.Abandon();
    for (int i = 0; i < 20000 && s_exited.load() == exited; i++) L_CLOCK_Sleep(1);
    EXPECT_GT(s_exited.load(), exited);
    EXPECT_FALSE(after.load());
}

TEST(Task, ThreadsThatAreNotTasksDoNotShareARuntimeMutex) {
    vInitRuntime();
    std::atomic<int> stage{0};
    std::thread holder([&] {
        EXPECT_EQ(L_MUTEX_LockWait(RES_NAV_DATA), 0);
        stage = 1;
        while (stage != 2) L_CLOCK_Sleep(1);
        EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), 0);
    });
    while (stage != 1) L_CLOCK_Sleep(1);
    std::thread other([] {
        EXPECT_EQ(L_TASK_GetID(0), MAINTHREAD);  // still reported as 74
        EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), MAINTHREAD);
        EXPECT_EQ(L_MUTEX_Lock(RES_NAV_DATA), -lsMUTEX_BUSY);
        EXPECT_EQ(L_MUTEX_Unlock(RES_NAV_DATA), -lsMUTEX_BUSY);
    });
    other.join();
    stage = 2;
    holder.join();
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), 0);
}

// Starts overlap when several threads start tasks: each start must see its own task kick off.
TEST(Task, StartsFromSeveralThreadsAtOnceAllReturn) {
    vInitRuntime();
    constexpr int kThreads = 4;
    constexpr int kStarts = 300;
    std::atomic<int> ran{0};
    std::vector<std::thread> starters;
    for (int t = 0; t < kThreads; t++) {
        starters.emplace_back([&, t] {
            for (int i = 0; i < kStarts; i++) vRunAsTask(kTestTasks[10 + t], [&] { ran++; });
        });
    }
    for (std::thread& s : starters) s.join();
    EXPECT_EQ(ran.load(), kThreads * kStarts);
}

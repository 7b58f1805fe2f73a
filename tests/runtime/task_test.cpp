#include <gtest/gtest.h>

#include <atomic>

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

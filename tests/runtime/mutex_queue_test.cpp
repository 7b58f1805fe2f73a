/*
 * Exercises mutex ownership and the order, edge signals and blocking of queues. Each test
 * initialises the runtime before it touches an object, then acts under a task id through
 * vRunAsTask or runs several tasks side by side with TaskRunner. Queue conditions are bound to
 * semaphores or to a function, and the tests look at those after each operation to see which edge
 * it crossed. Signals stay until they are reset, so a test sets the semaphores pending again
 * before it checks for a new edge.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "fixtures/test_runtime.h"

using tessix_test::kTestTasks;
using tessix_test::TaskRunner;
using tessix_test::vInitRuntime;
using tessix_test::vRunAsTask;

TEST(Mutex, NestingAndOwnership) {
    vInitRuntime();
    // Hands the turn back and forth: at 1 the owner holds the mutex twice, at 2 the other task has
    // been refused, at 3 the owner has released once, at 4 the other task's timed attempt has run
    // out.
    std::atomic<int> stage{0};
    TaskRunner owner(kTestTasks[0], [&] {
        EXPECT_EQ(L_MUTEX_LockWait(RES_DATABASE), 0);
        // The second lock by the owner does take effect, although its result is not 0: it has to
        // be matched by an unlock of its own.
        EXPECT_EQ(L_MUTEX_Lock(RES_DATABASE), -lsMUTEX_NESTED);
        stage = 1;
        while (stage != 2) L_CLOCK_Sleep(1);
        // The first of the two unlocks only lowers the nesting; the one that returns 0 sets the
        // mutex free.
        EXPECT_EQ(L_MUTEX_Unlock(RES_DATABASE), -lsMUTEX_NESTED);
        stage = 3;
        while (stage != 4) L_CLOCK_Sleep(1);
        EXPECT_EQ(L_MUTEX_Unlock(RES_DATABASE), 0);
    });
    while (stage != 1) L_CLOCK_Sleep(1);
    vRunAsTask(kTestTasks[1], [&] {
        EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_DATABASE), kTestTasks[0]);
        EXPECT_EQ(L_MUTEX_Lock(RES_DATABASE), -lsMUTEX_BUSY);
        EXPECT_EQ(L_MUTEX_Unlock(RES_DATABASE), -lsMUTEX_BUSY);
        stage = 2;
        while (stage != 3) L_CLOCK_Sleep(1);
        EXPECT_EQ(L_MUTEX_Lock(RES_DATABASE), -lsMUTEX_BUSY);  // still held once
        U64 t0 = L_CLOCK_qwGetTimeInMillis();
        // A timed lock that runs out reports busy, the same code as an attempt without waiting, so
        // the elapsed time is what shows that it waited.
        EXPECT_EQ(L_MUTEX_LockTime(RES_DATABASE, 100), -lsMUTEX_BUSY);
        EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, 100u);
        // Has to come before the wait: the owner makes its last unlock only after it sees 4, so
        // the other order would block both tasks.
        stage = 4;
        EXPECT_EQ(L_MUTEX_LockWait(RES_DATABASE), 0);
        EXPECT_EQ(L_MUTEX_Unlock(RES_DATABASE), 0);
    });
    owner.Join();
    // Owner 0 means that nobody holds the mutex; the join makes sure both tasks are through with
    // it.
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_DATABASE), 0);
    EXPECT_EQ(L_MUTEX_Lock(0), -lsMUTEX_INVALID);
    EXPECT_EQ(L_MUTEX_LockTime(120, 10), -lsMUTEX_INVALID);
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(120), -lsMUTEX_INVALID);
}

TEST(Queue, ConditionsAreSignalledAtTheirEdges) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        const QUEUE q = Q_SOUND;  // width 2, depth 16
        const SEMA qne = 100, qnf = 101, qf = 102, qe = 103;
        ASSERT_EQ(L_QUEUE_DefineSema(q, qne, QNE), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(q, qnf, QNF), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(q, qf, QF), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(q, qe, QE), 0);
        // A signalled semaphore answers -lsSEMA_DONE here, so an edge can be checked without
        // blocking.
        auto fired = [](SEMA s) { return L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE; };
        // Fifteen elements leave one cell free, so the full condition must not have fired yet; the
        // sixteenth put brings it about.
        for (U16 i = 0; i < 15; i++) ASSERT_EQ(L_QUEUE_Put(q, &i), 0);
        EXPECT_TRUE(fired(qne));
        EXPECT_FALSE(fired(qf));
        U16 v = 15;
        ASSERT_EQ(L_QUEUE_Put(q, &v), 0);
        EXPECT_TRUE(fired(qf));
        // Clears the signals of the puts above. Otherwise the checks after the refused put would
        // see those and could not show that it signals nothing. The list ends with 0.
        L_SEMA_SetPendingMultiple((const SEMA[]){qne, qf, 0});
        EXPECT_EQ(L_QUEUE_Put(q, &v), -lsQUEUE_FULL);
        EXPECT_FALSE(fired(qne));
        EXPECT_FALSE(fired(qf));

        ASSERT_EQ(L_QUEUE_Get(q, &v), 0);
        EXPECT_TRUE(fired(qnf));
        EXPECT_EQ(v, 0);
        // Takes the values 1 to 14 and leaves only 15 in the queue, one short of the empty edge.
        for (U16 i = 1; i < 15; i++) ASSERT_EQ(L_QUEUE_Get(q, &v), 0);
        EXPECT_FALSE(fired(qe));
        ASSERT_EQ(L_QUEUE_Get(q, &v), 0);
        EXPECT_EQ(v, 15);
        EXPECT_TRUE(fired(qe));
        EXPECT_EQ(L_QUEUE_Get(q, &v), -lsQUEUE_EMPTY);

        // Purge of an empty queue signals nothing.
        L_SEMA_SetPendingMultiple((const SEMA[]){qne, qnf, qf, qe, 0});
        EXPECT_EQ(L_QUEUE_Purge(q), 0);
        EXPECT_FALSE(fired(qe));
        L_QUEUE_Put(q, &v);
        EXPECT_EQ(L_QUEUE_Purge(q), 0);
        EXPECT_TRUE(fired(qe));
        EXPECT_EQ(L_QUEUE_Inquire(q), 0);
    });
}

TEST(Queue, OrderSurvivesTheWrapAround) {
    vInitRuntime();
    const QUEUE q = Q_TRANSMIT_UART0;  // width 1, depth 128
    // Both counters are 8 bits wide and pass from 255 to 0 alike, so they stay comparable over the
    // 500 elements.
    U8 next = 0, expect = 0;
    // 100 elements per round do not divide the 128 cells evenly: the second round starts 100 cells
    // on and wraps after 28 puts.
    for (int round = 0; round < 5; round++) {
        for (int i = 0; i < 100; i++, next++) ASSERT_EQ(L_QUEUE_Put(q, &next), 0);
        for (int i = 0; i < 100; i++, expect++) {
            U8 v;
            ASSERT_EQ(L_QUEUE_Get(q, &v), 0);
            ASSERT_EQ(v, expect);
        }
    }
}

// Taking several elements at once keeps their order across the wrap-around and signals the
// edges as single gets would.
TEST(Queue, GetMultipleTakesInOrderAcrossTheWrapAround) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        const QUEUE q = Q_SOUND;  // width 2, depth 16
        const SEMA qnf = 101, qe = 103;
        ASSERT_EQ(L_QUEUE_DefineSema(q, qnf, QNF), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(q, qe, QE), 0);
        auto fired = [](SEMA s) { return L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE; };
        U16 next = 0, expect = 0;
        U16 got[16];
        // Ten elements in and out move the start of the queue on by ten cells, so the sixteen puts
        // below have to wrap.
        for (U16 i = 0; i < 10; i++, next++) ASSERT_EQ(L_QUEUE_Put(q, &next), 0);
        ASSERT_EQ(L_QUEUE_GetMultiple(q, got, 10), 10);
        for (int i = 0; i < 10; i++, expect++) ASSERT_EQ(got[i], expect);
        // Taking all ten elements has just emptied the queue and signalled qe, which must be
        // pending again for the next checks.
        L_SEMA_SetPendingMultiple((const SEMA[]){qnf, qe, 0});
        for (U16 i = 0; i < 16; i++, next++) ASSERT_EQ(L_QUEUE_Put(q, &next), 0);  // wraps, full
        ASSERT_EQ(L_QUEUE_GetMultiple(q, got, 5), 5);
        EXPECT_TRUE(fired(qnf));
        EXPECT_FALSE(fired(qe));
        for (int i = 0; i < 5; i++, expect++) ASSERT_EQ(got[i], expect);
        // Asks for 16 with 11 left: the result is the number taken, and a short count is no error.
        // On an empty queue it is 0, where a single get gives -lsQUEUE_EMPTY.
        ASSERT_EQ(L_QUEUE_GetMultiple(q, got, 16), 11);
        for (int i = 0; i < 11; i++, expect++) ASSERT_EQ(got[i], expect);
        EXPECT_TRUE(fired(qe));
        EXPECT_EQ(L_QUEUE_GetMultiple(q, got, 16), 0);
        EXPECT_EQ(L_QUEUE_GetMultiple(0, got, 16), -lsQUEUE_INVALID);
    });
}

// Putting several at once keeps their order across the wrap-around, stops at a full queue and
// signals the edges as single puts would.
TEST(Queue, PutMultipleKeepsOrderAndStopsWhenFull) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        const QUEUE q = Q_SOUND;  // width 2, depth 16
        const SEMA qne = 100, qf = 102;
        ASSERT_EQ(L_QUEUE_DefineSema(q, qne, QNE), 0);
        ASSERT_EQ(L_QUEUE_DefineSema(q, qf, QF), 0);
        auto fired = [](SEMA s) { return L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE; };
        U16 in[20], got[16];
        for (U16 i = 0; i < 20; i++) in[i] = (U16)(1000 + i);
        ASSERT_EQ(L_QUEUE_PutMultiple(q, in, 10), 10);
        EXPECT_TRUE(fired(qne));
        EXPECT_FALSE(fired(qf));
        ASSERT_EQ(L_QUEUE_GetMultiple(q, got, 10), 10);
        L_SEMA_SetPendingMultiple((const SEMA[]){qne, qf, 0});
        // One call takes the queue from empty to full and so crosses both edges. The last four of
        // the 20 values are not stored.
        EXPECT_EQ(L_QUEUE_PutMultiple(q, in, 20), 16) << "the rest finds no room";
        EXPECT_TRUE(fired(qne));
        EXPECT_TRUE(fired(qf));
        // A full queue gives a count of 0 here, not the -lsQUEUE_FULL of a single put.
        EXPECT_EQ(L_QUEUE_PutMultiple(q, in, 1), 0);
        ASSERT_EQ(L_QUEUE_GetMultiple(q, got, 16), 16);
        for (int i = 0; i < 16; i++) EXPECT_EQ(got[i], in[i]) << i;
        EXPECT_EQ(L_QUEUE_PutMultiple(0, in, 1), -lsQUEUE_INVALID);
    });
}

// A condition's function runs on the thread whose operation brought the condition about, once
// that operation is done (it refills the queue here), whichever form emptied it; taken away, it
// runs no more.
TEST(Queue, AConditionsFunctionRunsOnTheThreadThatBroughtItAbout) {
    vInitRuntime();
    struct Form {
        const char* name;
        void (*empty)(QUEUE q);
    };
    static const Form forms[] = {
        {"get",
         [](QUEUE q) {
             U16 v;
             L_QUEUE_Get(q, &v);
         }},
        {"get multiple",
         [](QUEUE q) {
             U16 v[16];
             L_QUEUE_GetMultiple(q, v, 16);
         }},
        {"waiting get",
         [](QUEUE q) {
             U16 v;
             L_QUEUE_GetWait(q, &v);
         }},
        {"purge", [](QUEUE q) { L_QUEUE_Purge(q); }},
    };
    // Static, because the function given to the queue captures nothing and still has to reach
    // them; calls is therefore reset for each form.
    static std::atomic<int> calls{0};
    static std::atomic<TASK> caller{0};
    const QUEUE q = Q_SOUND;  // width 2, depth 16
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        calls = 0;
        ASSERT_EQ(L_QUEUE_DefineCall(
                      q,
                      [](QUEUE queue) {
                          calls++;
                          caller = L_TASK_GetID(0);
                          const U16 refill = 7;
                          // This put must work from inside the call. It leaves one element, which
                          // the count after the task has run confirms.
                          EXPECT_EQ(L_QUEUE_Put(queue, &refill), 0);
                      },
                      QE),
                  0);
        // With a single element in the queue, each of the forms empties it in one operation.
        const U16 v = 1;
        ASSERT_EQ(L_QUEUE_Put(q, &v), 0);
        vRunAsTask(kTestTasks[1], [&] { f.empty(q); });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(caller, kTestTasks[1]);
        EXPECT_EQ(L_QUEUE_Inquire(q), 1) << "the call's own put is kept";
        // A null function takes the call away. The purge then empties the queue once more, and
        // calls stays at 1.
        ASSERT_EQ(L_QUEUE_DefineCall(q, nullptr, QE), 0);
        L_QUEUE_Purge(q);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(L_QUEUE_Inquire(q), 0);
    }
    EXPECT_EQ(L_QUEUE_DefineCall(q, nullptr, QCOND_COUNT), -lsQCOND_INVALID);
    EXPECT_EQ(L_QUEUE_DefineCall(0, nullptr, QE), -lsQUEUE_INVALID);
}

TEST(Queue, DefineGivesANewShape) {
    vInitRuntime();
    void* cells[12] = {};
    ASSERT_EQ(L_QUEUE_Define(Q_PING, sizeof(void*), 12, cells, 0), 0);
    EXPECT_EQ(L_QUEUE_Inquire(Q_PING), 0);
    int a = 1, b = 2;
    void* pa = &a;
    void* pb = &b;
    // Put copies the element from the address it is given, so &pa stores the pointer itself and
    // not the int behind it.
    L_QUEUE_Put(Q_PING, &pa);
    L_QUEUE_Put(Q_PING, &pb);
    EXPECT_EQ(cells[0], pa);  // whole pointers in the caller's buffer
    void* out = nullptr;
    L_QUEUE_Get(Q_PING, &out);
    EXPECT_EQ(out, pa);

    // The object table names queue 9 Q_PING, where pb is still waiting; the new definition drops
    // it. Without a buffer from the caller the queue still keeps whole 4-byte elements.
    EXPECT_EQ(L_QUEUE_Define(9, 4, 12, nullptr, 0), 0);
    EXPECT_EQ(L_QUEUE_Inquire(9), 0);
    U32 w = 0xA1B2C3D4, r = 0;
    L_QUEUE_Put(9, &w);
    L_QUEUE_Get(9, &r);
    EXPECT_EQ(r, w);

    // Condition 4, queue 14 and semaphore 340 each lie one past the last valid value, and each has
    // an error code of its own.
    EXPECT_EQ(L_QUEUE_DefineSema(3, 20, 4), -lsQCOND_INVALID);
    EXPECT_EQ(L_QUEUE_DefineSema(14, 20, 0), -lsQUEUE_INVALID);
    EXPECT_EQ(L_QUEUE_DefineSema(3, 340, 0), -lsSEMA_INVALID);
    EXPECT_EQ(L_QUEUE_Inquire(0), -lsQUEUE_INVALID);
}

TEST(Queue, WaitingFormsBlockUntilTheOtherSideActs) {
    vInitRuntime();
    const QUEUE q = Q_RECEIVE_UART3;  // width 2, depth 128
    vRunAsTask(kTestTasks[0], [] {
        U16 v;
        U64 t0 = L_CLOCK_qwGetTimeInMillis();
        EXPECT_EQ(L_QUEUE_GetWaitTicks(Q_RECEIVE_UART3, &v, 40), -lsQUEUE_EMPTY);
        EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, 40u);
    });
    TaskRunner consumer(kTestTasks[1], [] {
        U16 v = 0;
        EXPECT_EQ(L_QUEUE_GetWait(Q_RECEIVE_UART3, &v), 0);
        EXPECT_EQ(v, 4242);
    });
    // Gives the consumer time to block before the put. If it starts later it still finds the
    // element queued, so the outcome does not depend on the sleep.
    L_CLOCK_Sleep(20);
    U16 v = 4242;
    L_QUEUE_Put(q, &v);
    consumer.Join();
}

TEST(Queue, TwoGettersAndAPutterThroughAShortQueueNeverStall) {
    vInitRuntime();
    const QUEUE q = Q_ETHERNET_TX;
    // With a depth of 1, each put fills the queue and each get empties it, so the tasks keep
    // having to wake each other and one lost wake-up would stall them.
    ASSERT_EQ(L_QUEUE_Define(q, sizeof(U32), 1, nullptr, 0), 0);
    constexpr U32 kItems = 40000;
    std::atomic<U64> sum{0};
    std::atomic<U32> got{0};
    auto getter = [&] {
        for (;;) {
            U32 v = 0;
            ASSERT_EQ(L_QUEUE_GetWait(q, &v), 0);
            if (v == 0) return;  // end marker
            sum += v;
            got++;
        }
    };
    TaskRunner a(kTestTasks[0], getter);
    TaskRunner b(kTestTasks[1], getter);
    TaskRunner putter(kTestTasks[2], [&] {
        // Counting starts at 1 because 0 is the end marker.
        for (U32 i = 1; i <= kItems; i++) ASSERT_EQ(L_QUEUE_PutWait(q, &i), 0);
        // One marker per getter, queued behind the items: a getter returns after taking one, which
        // leaves the second for the other.
        for (U32 end = 0, n = 0; n < 2; n++) ASSERT_EQ(L_QUEUE_PutWait(q, &end), 0);
    });
    // A stall leaves the tasks blocked; the bound only ends the test.
    ASSERT_TRUE(putter.WaitFor(60000)) << got.load() << " of " << kItems << " items arrived";
    ASSERT_TRUE(a.WaitFor(60000));
    ASSERT_TRUE(b.WaitFor(60000));
    EXPECT_EQ(got.load(), kItems);
    // Together with the count, the sum shows lost or repeated items: 40000 * 40001 / 2 =
    // 800020000.
    EXPECT_EQ(sum.load(), (U64)kItems * (kItems + 1) / 2);
}

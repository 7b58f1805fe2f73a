#include "runtime/l_clock.h"

#include <errno.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "runtime/l_log.h"
#include "runtime/l_os.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"

namespace {

constexpr U64 kNanosPerMilli = 1000000;
constexpr U64 kNanosPerSecond = 1000000000;

struct timespec s_StartTimespec;
std::once_flag s_startOnce;

void rawMonotonic(struct timespec* ts) {
    clock_gettime(CLOCK_MONOTONIC, ts);
}

U64 realSinceStart() {
    std::call_once(s_startOnce, [] { rawMonotonic(&s_StartTimespec); });
    struct timespec now;
    rawMonotonic(&now);
    return (U64)(now.tv_sec - s_StartTimespec.tv_sec) * kNanosPerSecond + (U64)now.tv_nsec -
           (U64)s_StartTimespec.tv_nsec;
}

// The test clock. In the program s_bTest stays false and s_leadNanos 0.
std::atomic<bool> s_bTest{false};
// How far the clock is ahead of the platform's since the last test clock stopped; it keeps the
// clock going on from where the test clock left it.
std::atomic<S64> s_leadNanos{0};
std::atomic<U64> s_virtualNanos{0};  // the test clock's reading; written under s_testMutex
std::atomic<pthread_t> s_driver{0};  // the thread that started the test clock
std::atomic<U32> s_stalls{0};
// Real time the tasks get to come to rest after a step of the test clock; only a task stuck
// outside the runtime's waits takes it.
constexpr U32 kSettleMs = 30000;

// A wait under the test clock, on the waiter's stack, listed while it lasts.
struct TestWaiter {
    pthread_cond_t* cond;
    pthread_mutex_t* mutex;
    BOOLEAN bDeadline;
    U64 due;  // clock reading that ends the wait
    TASK task;
    BOOLEAN bTask;  // a task's, counted in s_blocked until woken; else the driver's
    BOOLEAN woken;
    TestWaiter* next;
};

pthread_mutex_t s_testMutex = PTHREAD_MUTEX_INITIALIZER;  // the test clock's state below
pthread_condattr_t s_settleAttr;
pthread_cond_t s_settleCond;  // a task has blocked or ended
TestWaiter* s_waiters = nullptr;
S32 s_blocked = 0;  // listed waiters not woken
// The sleeps of tasks under the test clock wait here.
pthread_mutex_t s_sleepMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_condattr_t s_sleepAttr;
pthread_cond_t s_sleepCond;
std::once_flag s_condsOnce;

void initConds() {
    std::call_once(s_condsOnce, [] {
        L_OS_vInitMonotonicCond(&s_settleAttr, &s_settleCond);
        L_OS_vInitMonotonicCond(&s_sleepAttr, &s_sleepCond);
    });
}

bool callerIsTask() {
    return L_TASK_GetID(0) != MAINTHREAD;
}

bool callerIsDriver() {
    return pthread_equal(s_driver.load(), pthread_self());
}

// Waits of tasks and of the driver follow the test clock; those of other threads stay real.
bool virtualWaits() {
    return s_bTest.load(std::memory_order_relaxed) && (callerIsTask() || callerIsDriver());
}

U64 nanosSinceStart() {
    if (s_bTest.load(std::memory_order_relaxed)) return s_virtualNanos.load(std::memory_order_relaxed);
    return realSinceStart() + (U64)s_leadNanos.load(std::memory_order_relaxed);
}

// The deadline domain of the caller's waits, as nanoseconds since the start.
U64 waitBaseNanos() {
    if (virtualWaits()) return s_virtualNanos.load(std::memory_order_relaxed);
    return realSinceStart() + (U64)s_leadNanos.load(std::memory_order_relaxed);
}

void toTimespec(U64 nanos, struct timespec* ts) {
    ts->tv_sec = s_StartTimespec.tv_sec + (time_t)(nanos / kNanosPerSecond);
    ts->tv_nsec = s_StartTimespec.tv_nsec + (long)(nanos % kNanosPerSecond);
    if (ts->tv_nsec >= (long)kNanosPerSecond) {
        ts->tv_sec += 1;
        ts->tv_nsec -= (long)kNanosPerSecond;
    }
}

U64 fromTimespec(const struct timespec* ts) {
    S64 n = (S64)(ts->tv_sec - s_StartTimespec.tv_sec) * (S64)kNanosPerSecond + ts->tv_nsec -
            s_StartTimespec.tv_nsec;
    return n > 0 ? (U64)n : 0;
}

void addMillis(struct timespec* ts, U64 ms) {
    ts->tv_sec += (time_t)(ms / 1000);
    ts->tv_nsec += (long)((ms % 1000) * kNanosPerMilli);
    if (ts->tv_nsec >= (long)kNanosPerSecond) {
        ts->tv_sec += 1;
        ts->tv_nsec -= (long)kNanosPerSecond;
    }
}

// s_testMutex is held.
S32 busyTasks(bool callerTask) {
    return (S32)L_TASK_u32Threads() - s_blocked - (callerTask ? 1 : 0);
}

// Marks a waiter as woken; s_testMutex is held.
void markWoken(TestWaiter* w) {
    if (w->woken) return;
    w->woken = TRUE;
    if (w->bTask) s_blocked--;
}

void unlink(TestWaiter* w) {
    for (TestWaiter** p = &s_waiters; *p; p = &(*p)->next) {
        if (*p == w) {
            *p = w->next;
            return;
        }
    }
}

// Wakes the listed waiters of these conditions; s_testMutex is not held.
void wakeAll(const std::vector<std::pair<pthread_cond_t*, pthread_mutex_t*>>& waits) {
    for (const auto& w : waits) {
        // Under the waiter's lock: it holds it from its test of the clock into the wait.
        pthread_mutex_lock(w.second);
        pthread_cond_broadcast(w.first);
        pthread_mutex_unlock(w.second);
    }
}

void testSleep(TICKS ticks) {
    initConds();
    struct timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
    pthread_mutex_lock(&s_sleepMutex);
    for (;;) {
        int rc = L_TASK_CondWait(&s_sleepCond, &s_sleepMutex, &deadline);
        if (rc == ETIMEDOUT) break;
        if (rc == ECANCELED) {
            pthread_mutex_unlock(&s_sleepMutex);
            L_TASK_ExitIfTerminated();
        }
    }
    pthread_mutex_unlock(&s_sleepMutex);
}

}  // namespace

void CLOCK_internalGetTimespec(struct timespec* ts) {
    U64 base = waitBaseNanos();
    toTimespec(base, ts);
}

U64 CLOCK_qwRealNans(void) {
    return realSinceStart();
}

U64 L_CLOCK_qwGetTimeInNans(void) {
    return nanosSinceStart();
}
U64 L_CLOCK_qwGetTimeInMicros(void) {
    return nanosSinceStart() / 1000;
}
U64 L_CLOCK_qwGetTimeInMillis(void) {
    return nanosSinceStart() / kNanosPerMilli;
}
U64 L_CLOCK_qwGetTimeInTicks(void) {
    return nanosSinceStart() / kNanosPerMilli;
}

time_t L_CLOCK_tGetWallTime(void) {
    if (!s_bTest.load(std::memory_order_relaxed) && s_leadNanos.load(std::memory_order_relaxed) == 0)
        return time(nullptr);
    const S64 ahead = (S64)nanosSinceStart() - (S64)realSinceStart();
    struct timespec wall;
    clock_gettime(CLOCK_REALTIME, &wall);
    const S64 nanos = (S64)wall.tv_sec * (S64)kNanosPerSecond + wall.tv_nsec + ahead;
    return (time_t)(nanos / (S64)kNanosPerSecond);
}

void L_CLOCK_PrepTimeoutTicks(struct timespec* ts, TICKS ticks) {
    CLOCK_internalGetTimespec(ts);
    addMillis(ts, ticks);
}

void L_CLOCK_PrepTimeoutSeconds(struct timespec* ts, U32 seconds) {
    CLOCK_internalGetTimespec(ts);
    ts->tv_sec += seconds;
}

void L_CLOCK_StoreTimerspec(struct itimerspec* spec, U32 start, U32 recur) {
    spec->it_value.tv_sec = start / 1000;
    spec->it_value.tv_nsec = (long)(start % 1000) * 1000000;
    spec->it_interval.tv_sec = recur / 1000;
    spec->it_interval.tv_nsec = (long)(recur % 1000) * 1000000;
}

U32 L_CLOCK_ScanTimerspec(const struct itimerspec* spec) {
    return (U32)(spec->it_value.tv_sec * 1000 + (spec->it_value.tv_nsec + 500000) / 1000000);
}

void L_CLOCK_Sleep(TICKS ticks) {
    // A termination that came while the task ran interrupted no sleep: a polling loop must still end.
    L_TASK_ExitIfTerminated();
    if (virtualWaits()) {
        testSleep(ticks);
        return;
    }
    struct timespec req = {(time_t)(ticks / 1000), (long)(ticks % 1000) * 1000000}, rem;
    while (nanosleep(&req, &rem) != 0 && errno == EINTR) {
        L_TASK_ExitIfTerminated();  // a termination interrupts the sleep
        req = rem;
    }
}

const struct timespec* CLOCK_pPlatformDeadline(const struct timespec* deadline, struct timespec* buf) {
    const S64 lead = s_leadNanos.load(std::memory_order_relaxed);
    if (lead == 0 || !deadline) return deadline;
    const S64 n = (S64)fromTimespec(deadline) - lead;
    toTimespec(n > 0 ? (U64)n : 0, buf);
    return buf;
}

namespace {

void advanceTestClock(U64 nanos);
U64 nextTestEvent();
void settleOrLog();

// The driver's wait: it moves the clock on itself, event by event, until its wait ends.
int driverWait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline) {
    TestWaiter w{cond,  mutex,  deadline != nullptr, deadline ? fromTimespec(deadline) : 0, MAINTHREAD, FALSE,
                 FALSE, nullptr};
    pthread_mutex_lock(&s_testMutex);
    if (!s_bTest.load()) {
        pthread_mutex_unlock(&s_testMutex);
        return -1;
    }
    w.next = s_waiters;
    s_waiters = &w;
    pthread_mutex_unlock(&s_testMutex);
    int rc = 0;
    for (;;) {
        pthread_mutex_lock(&s_testMutex);
        const bool woken = w.woken, on = s_bTest.load();
        const bool due = w.bDeadline && s_virtualNanos.load() >= w.due;
        pthread_mutex_unlock(&s_testMutex);
        // A step of the clock to the deadline marks the wait woken too.
        if (due) {
            rc = ETIMEDOUT;
            break;
        }
        if (woken || !on) break;
        // Released meanwhile, as a condition wait releases it.
        pthread_mutex_unlock(mutex);
        settleOrLog();
        pthread_mutex_lock(&s_testMutex);
        const bool wokenNow = w.woken;
        pthread_mutex_unlock(&s_testMutex);
        if (!wokenNow) {
            const U64 next = nextTestEvent();
            if (next == ~0ULL) {
                // Nothing is due on the clock: only a thread outside the tasks can end the wait.
                struct timespec pause = {0, 1000000};
                nanosleep(&pause, nullptr);
            } else {
                advanceTestClock(std::max(next, s_virtualNanos.load()));
            }
        }
        pthread_mutex_lock(mutex);
    }
    pthread_mutex_lock(&s_testMutex);
    unlink(&w);
    pthread_mutex_unlock(&s_testMutex);
    return rc;
}

}  // namespace

void CLOCK_vTaskEnded(void) {
    if (!s_bTest.load(std::memory_order_relaxed)) return;
    initConds();
    pthread_mutex_lock(&s_testMutex);
    pthread_cond_broadcast(&s_settleCond);
    pthread_mutex_unlock(&s_testMutex);
}

int CLOCK_iTestCondWait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline) {
    initConds();
    if (!callerIsTask()) return callerIsDriver() ? driverWait(cond, mutex, deadline) : -1;
    TestWaiter w{
        cond,  mutex,  deadline != nullptr, deadline ? fromTimespec(deadline) : 0, L_TASK_GetID(0), TRUE,
        FALSE, nullptr};
    pthread_mutex_lock(&s_testMutex);
    if (!s_bTest.load()) {
        pthread_mutex_unlock(&s_testMutex);
        return -1;
    }
    if (w.bDeadline && s_virtualNanos.load() >= w.due) {
        pthread_mutex_unlock(&s_testMutex);
        return ETIMEDOUT;
    }
    w.next = s_waiters;
    s_waiters = &w;
    s_blocked++;
    pthread_cond_broadcast(&s_settleCond);
    pthread_mutex_unlock(&s_testMutex);

    pthread_cond_wait(cond, mutex);

    pthread_mutex_lock(&s_testMutex);
    unlink(&w);
    markWoken(&w);
    const bool timedOut = w.bDeadline && nanosSinceStart() >= w.due;
    pthread_mutex_unlock(&s_testMutex);
    return timedOut ? ETIMEDOUT : 0;
}

void CLOCK_vTestWoken(pthread_cond_t* cond) {
    pthread_mutex_lock(&s_testMutex);
    for (TestWaiter* w = s_waiters; w; w = w->next) {
        if (w->cond == cond) markWoken(w);
    }
    pthread_mutex_unlock(&s_testMutex);
}

void L_CLOCK_vStartTestClock(void) {
    initConds();
    pthread_mutex_lock(&s_testMutex);
    if (s_bTest.load()) {
        pthread_mutex_unlock(&s_testMutex);
        return;
    }
    // A little ahead, so that a reading taken while this switch is under way is not passed.
    s_virtualNanos = nanosSinceStart() + kNanosPerMilli;
    s_driver = pthread_self();
    s_bTest = true;
    pthread_mutex_unlock(&s_testMutex);
    TIMER_vSwitchClock(TRUE, s_virtualNanos.load());
    // Tasks that wait on the real clock wait again on the test clock.
    TASK_vWakeWaiters();
}

void L_CLOCK_vStopTestClock(void) {
    std::vector<std::pair<pthread_cond_t*, pthread_mutex_t*>> waits;
    pthread_mutex_lock(&s_testMutex);
    if (!s_bTest.load()) {
        pthread_mutex_unlock(&s_testMutex);
        return;
    }
    const U64 now = s_virtualNanos.load();
    s_leadNanos = (S64)now - (S64)realSinceStart();
    s_bTest = false;
    for (TestWaiter* w = s_waiters; w; w = w->next) {
        markWoken(w);
        if (w->bTask) waits.emplace_back(w->cond, w->mutex);
    }
    pthread_mutex_unlock(&s_testMutex);
    TIMER_vSwitchClock(FALSE, now);
    wakeAll(waits);
}

BOOLEAN L_CLOCK_bTestClock(void) {
    return s_bTest.load(std::memory_order_relaxed);
}

BOOLEAN L_CLOCK_bDrivesTestClock(void) {
    return s_bTest.load(std::memory_order_relaxed) && callerIsDriver();
}

BOOLEAN CLOCK_bWaitsOnTestClock(void) {
    return virtualWaits();
}

namespace {

void advanceTestClock(U64 nanos) {
    std::vector<std::pair<pthread_cond_t*, pthread_mutex_t*>> waits;
    pthread_mutex_lock(&s_testMutex);
    if (!s_bTest.load() || nanos < s_virtualNanos.load()) {
        pthread_mutex_unlock(&s_testMutex);
        return;
    }
    s_virtualNanos = nanos;
    for (TestWaiter* w = s_waiters; w; w = w->next) {
        if (w->woken || !w->bDeadline || w->due > nanos) continue;
        markWoken(w);
        if (w->bTask) waits.emplace_back(w->cond, w->mutex);
    }
    pthread_mutex_unlock(&s_testMutex);
    wakeAll(waits);
    TIMER_vExpireTestClock(nanos);
}

U64 nextTestEvent() {
    U64 next = ~0ULL;
    pthread_mutex_lock(&s_testMutex);
    for (TestWaiter* w = s_waiters; w; w = w->next) {
        if (!w->woken && w->bDeadline) next = std::min(next, w->due);
    }
    pthread_mutex_unlock(&s_testMutex);
    return std::min(next, TIMER_qwNextTestExpiry());
}

bool settleTestClock(U32 realMs) {
    initConds();
    const bool task = callerIsTask();
    struct timespec until;
    rawMonotonic(&until);
    addMillis(&until, realMs);
    pthread_mutex_lock(&s_testMutex);
    while (busyTasks(task) > 0) {
        if (pthread_cond_timedwait(&s_settleCond, &s_testMutex, &until) == ETIMEDOUT) break;
    }
    const BOOLEAN settled = busyTasks(task) <= 0;
    pthread_mutex_unlock(&s_testMutex);
    return settled;
}

void logBusyTasks() {
    std::vector<TASK> blocked;
    pthread_mutex_lock(&s_testMutex);
    for (TestWaiter* w = s_waiters; w; w = w->next) {
        if (w->bTask && !w->woken) blocked.push_back(w->task);
    }
    const S32 live = (S32)L_TASK_u32Threads();
    pthread_mutex_unlock(&s_testMutex);
    log_me("test clock: %d tasks live, %d blocked", (int)live, (int)blocked.size());
    TASK_vLogRunningExcept(blocked.data(), (U32)blocked.size());
}

void settleOrLog() {
    if (settleTestClock(kSettleMs)) return;
    s_stalls++;
    logBusyTasks();
}

}  // namespace

BOOLEAN L_CLOCK_bRunTestClock(U64 nanos, BOOLEAN (*pDone)(void*), void* pArg) {
    if (!s_bTest.load()) return pDone ? pDone(pArg) : FALSE;
    auto settle = [] { settleOrLog(); };
    for (;;) {
        settle();
        if (pDone && pDone(pArg)) return TRUE;
        const U64 next = nextTestEvent();
        if (next > nanos) break;
        advanceTestClock(std::max(next, s_virtualNanos.load()));
    }
    advanceTestClock(nanos);
    settle();
    return pDone ? pDone(pArg) : FALSE;
}

U32 L_CLOCK_u32TestClockStalls(void) {
    return s_stalls.load();
}

/*
 * Turns timer expiries into semaphore signals, on the platform's monotonic clock or on the test
 * clock. A platform expiry raises SIGUSR1 on the timer thread; the handler writes the record's
 * address and generation to a pipe, and the thread's read loop then updates the state and signals
 * the semaphore. On the test clock no platform timer is armed: TIMER_vExpireTestClock compares due
 * times and signals directly. TimerLock guards one record's arming, while TimerMutex guards pool
 * ownership and the list of outside records; where both are held, TimerMutex is taken first.
 * TIMER_Init has to run before timers are created, because they are aimed at the thread it starts.
 */
#include "runtime/l_timer.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_utils.h"

namespace {

// The pool of LSVC_NTMRS records. Null before TIMER_Init and after a failed one, which makes
// L_TIMER_Allocate return null and L_TIMER_Release report -lsTIMER_UNINIT.
TIMER_INFO* s_timers = nullptr;
pthread_mutex_t TimerMutex = PTHREAD_MUTEX_INITIALIZER;
// The signal handler writes to [1] and the timer thread reads from [0], so the locking work
// happens outside the handler.
int timer_pipe_handles[2] = {-1, -1};
pthread_t timer_thread_id = 0;
std::atomic<U32> timer_fired_count{0};
std::atomic<U32> timer_queue_count{0};
// Records of L_TIMER_InitTimer, which live outside s_timers; under TimerMutex.
std::vector<TIMER_INFO*>* const s_ownRecords = new std::vector<TIMER_INFO*>;

// Expiries are aimed at the timer thread, so that they never interrupt a task's system calls.
pthread_mutex_t s_tidMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t s_tidCond = PTHREAD_COND_INITIALIZER;
// Doubles as the ready flag of the timer thread: 0 until the thread has stored its kernel id under
// s_tidMutex.
pid_t s_timerTid = 0;

// What the handler passes to the timer thread.
struct Expiry {
    TIMER_INFO* timer;
    // The arming this expiry was queued for; handleExpiry drops the entry when the record has
    // moved on to another one.
    U32 generation;
};

// Runs in signal context, so it keeps to atomics and write() and takes no lock. Expiries merge
// while one is queued: three signals before the timer thread gets to the first count as 3 fired
// and 1 queued, and the semaphore is signalled once.
void timerSignalHandler(int, siginfo_t* info, void*) {
    // A SIGUSR1 sent by other means carries no timer pointer in si_value, so it must not be read
    // as one.
    if (info->si_code != SI_TIMER) return;
    TIMER_INFO* timer = static_cast<TIMER_INFO*>(info->si_value.sival_ptr);
    if (!timer) return;
    // The handler can interrupt the thread between a failing call and its look at errno, such as
    // the EINTR test after read(), so the write below must not alter it.
    int savedErrno = errno;
    timer_fired_count++;
    timer->timer_fired_count++;
    if (timer->u8TimerSignal.fetch_add(1) == 0) {
        timer_queue_count++;
        timer->timer_queue_count++;
        // Read after the flag was taken: an arming that reset the flag before this point has
        // its generation seen here.
        Expiry e{timer, timer->u32Generation.load()};
        // Far below the pipe's atomic-write size.
        ssize_t n = write(timer_pipe_handles[1], &e, sizeof e);
        (void)n;
    }
    errno = savedErrno;
}

// A new arming: expiries of the former ones no longer count. TimerLock is held.
void newGeneration(TIMER_INFO* timer) {
    // Stopping the platform timer cannot take back a signal already pending or an entry already in
    // the pipe. Changing the number makes such an entry fail the comparison in handleExpiry.
    timer->u32Generation++;
    timer->u8TimerSignal = 0;  // a queued stale expiry must not swallow the new arming's
}

// Runs on the timer thread for each pipe entry. An entry counts only if its generation is current,
// the due time has come and the timer is not idle; otherwise nothing is signalled.
void handleExpiry(const Expiry& e) {
    TIMER_INFO* timer = e.timer;
    pthread_mutex_lock(&timer->TimerLock);
    SEMA sema = 0;
    if (e.generation == timer->u32Generation.load()) {
        // Cleared before the state is looked at, so that the next expiry of a cycling timer is
        // queued again. A stale entry leaves the flag alone, since it may belong to the current
        // arming.
        timer->u8TimerSignal = 0;
        // A signal raised by an earlier arming may still have been pending in the kernel when
        // this arming began; no expiry of this arming comes before its due time.
        if (L_CLOCK_qwGetTimeInNans() >= timer->u64FirstDueNanos) {
            switch (timer->u8TimerState.load()) {
                case TMRST_RUNNING:
                    timer->u8TimerState = TMRST_IDLE;
                    sema = timer->Semaphore;
                    break;
                // Stays armed, as the platform repeats it by itself. The due time is not advanced
                // here: it remains that of the first expiry, a lower bound for all later ones.
                case TMRST_CYCLING:
                    sema = timer->Semaphore;
                    break;
                default:
                    break;
            }
        }
    }
    // Signalled under the lock: a restart in between would otherwise take this expiry as its own.
    if (sema) L_SEMA_Signal(sema);
    pthread_mutex_unlock(&timer->TimerLock);
}

void sweepOverdue();

void* timerThread(void*) {
    L_UTILS_vSetRealtime("timer", 98);
    pthread_detach(pthread_self());
    pthread_mutex_lock(&s_tidMutex);
    s_timerTid = (pid_t)syscall(SYS_gettid);
    pthread_cond_signal(&s_tidCond);
    pthread_mutex_unlock(&s_tidMutex);
    for (;;) {
        Expiry e;
        ssize_t n = read(timer_pipe_handles[0], &e, sizeof e);
        // The expiry signal itself interrupts this read. The handler has written its entry by
        // then, so the repeated read finds it.
        if (n < 0 && errno == EINTR) continue;
        // A closed pipe, another error or a partial entry ends the loop, and platform expiries are
        // no longer handled after that.
        if (n != (ssize_t)sizeof e) break;
        handleExpiry(e);
        sweepOverdue();
    }
    return nullptr;
}

// Needs s_timerTid, which is why TIMER_Init waits for the thread first. On failure bTimerCreated
// is left as it was, FALSE for a fresh record.
BOOLEAN createPlatformTimer(TIMER_INFO* timer) {
    struct sigevent sev;
    memset(&sev, 0, sizeof sev);
    sev.sigev_notify = SIGEV_THREAD_ID;
    sev._sigev_un._tid = s_timerTid;
    sev.sigev_signo = SIGUSR1;
    sev.sigev_value.sival_ptr = timer;
    // Relative timing on the monotonic clock: a change of the system date does not move it.
    if (timer_create(CLOCK_MONOTONIC, &sev, &timer->TimerID) != 0) return FALSE;
    timer->bTimerCreated = TRUE;
    return TRUE;
}

// A zero it_value stops a POSIX timer. Expiries already on their way still arrive, so callers also
// start a new generation. Without a created timer TimerID is not valid, hence the test.
void disarm(TIMER_INFO* timer) {
    if (!timer->bTimerCreated) return;
    struct itimerspec spec;
    memset(&spec, 0, sizeof spec);
    timer_settime(timer->TimerID, 0, &spec, nullptr);
}

// Leaves bTimerCreated alone: the platform timer outlives one use of the record and serves the
// next owner. The generation is advanced, not zeroed, so that entries queued for the former owner
// stay stale.
void clearRecord(TIMER_INFO* timer) {
    timer->u8TimerState = TMRST_IDLE;
    newGeneration(timer);
    timer->u64FirstDueNanos = 0;
    timer->u64PeriodNanos = 0;
    timer->bTestClock = FALSE;
    timer->OwningTaskID = 0;
    timer->Semaphore = 0;
    timer->timer_fired_count = 0;
    timer->timer_queue_count = 0;
}

}  // namespace

S32 TIMER_Init(void) {
    s_timers = new TIMER_INFO[LSVC_NTMRS];
    for (U32 i = 0; i < LSVC_NTMRS; i++) {
        pthread_mutex_init(&s_timers[i].TimerLock, nullptr);
        s_timers[i].u32Generation = 0;
        clearRecord(&s_timers[i]);
        s_timers[i].bTimerCreated = FALSE;
    }
    if (pipe2(timer_pipe_handles, O_CLOEXEC) != 0) {
        delete[] s_timers;
        s_timers = nullptr;
        return -lsNO_TIMER;
    }
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = timerSignalHandler;
    // No SA_RESTART: the timer thread's read must return after the handler ran (a sanitizer that
    // defers handlers runs them only then); it repeats an interrupted read itself.
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    // Installed before any timer exists, because the default action of SIGUSR1 ends the process.
    sigaction(SIGUSR1, &sa, nullptr);

    timer_thread_id = L_UTILS_threadCreateSimpleThread("timer", timerThread, nullptr);
    if (!timer_thread_id) {
        close(timer_pipe_handles[0]);
        close(timer_pipe_handles[1]);
        delete[] s_timers;
        s_timers = nullptr;
        return -lsNO_TIMER;
    }
    // The id may be stored before or after this point; testing it under the mutex covers both
    // orders.
    pthread_mutex_lock(&s_tidMutex);
    while (!s_timerTid) pthread_cond_wait(&s_tidCond, &s_tidMutex);
    pthread_mutex_unlock(&s_tidMutex);

    for (U32 i = 0; i < LSVC_NTMRS; i++) createPlatformTimer(&s_timers[i]);
    return lsSUCCESS;
}

// Claims the first free record of the pool for the calling task, or returns null when all are
// taken. Owner 0 means free, and holding TimerMutex over the scan keeps two tasks from claiming
// the same record.
TIMER_INFO* L_TIMER_Allocate(void) {
    if (!s_timers) return nullptr;
    TIMER_INFO* found = nullptr;
    pthread_mutex_lock(&TimerMutex);
    for (U32 i = 0; i < LSVC_NTMRS; i++) {
        if (s_timers[i].OwningTaskID == 0) {
            found = &s_timers[i];
            pthread_mutex_lock(&found->TimerLock);
            disarm(found);
            clearRecord(found);
            found->OwningTaskID = L_TASK_GetID(0);
            pthread_mutex_unlock(&found->TimerLock);
            break;
        }
    }
    pthread_mutex_unlock(&TimerMutex);
    return found;
}

// Sets up a record kept by the caller. Its address goes on a list from which nothing is removed,
// and the clock functions and the sweep visit it, so the record must stay in memory from here on.
S32 L_TIMER_InitTimer(TIMER_INFO* timer, TASK owner) {
    pthread_mutex_init(&timer->TimerLock, nullptr);
    timer->u32Generation = 0;
    clearRecord(timer);
    timer->bTimerCreated = FALSE;
    timer->OwningTaskID = owner;
    pthread_mutex_lock(&TimerMutex);
    if (std::find(s_ownRecords->begin(), s_ownRecords->end(), timer) == s_ownRecords->end())
        s_ownRecords->push_back(timer);
    pthread_mutex_unlock(&TimerMutex);
    return createPlatformTimer(timer) ? lsSUCCESS : -lsNO_TIMER;
}

// Times are in milliseconds. A null timer allocates one; a negative sema keeps the semaphore set
// earlier, and 0 means none. Returns null when no record is free or the caller is not the owner.
TIMER_INFO* L_TIMER_Start(TIMER_INFO* timer, U32 start, U32 recur, SEMA sema) {
    if (!timer) timer = L_TIMER_Allocate();
    if (!timer) return nullptr;
    // Threads that are not tasks share one id, so any of them passes as owner of another's timer.
    if (timer->OwningTaskID != L_TASK_GetID(0)) return nullptr;

    pthread_mutex_lock(&timer->TimerLock);
    if (timer->u8TimerState != TMRST_IDLE) {
        disarm(timer);
        timer->u8TimerState = TMRST_IDLE;
    }
    newGeneration(timer);
    if (sema >= 0) timer->Semaphore = sema;
    SEMA s = timer->Semaphore;
    // Done before the immediate signal and before arming, so that no expiry of this start can
    // precede it.
    if (s) L_SEMA_SetPending(s);

    struct itimerspec spec;
    U32 first = start;
    // The first expiry is due at once and is signalled here, because a zero time would disarm the
    // platform timer. With start 0 and recur 50 the next ones follow after 50 ms, 100 ms and so
    // on; with recur 0 the timer stays idle.
    if (start == 0) {
        L_SEMA_Signal(s);
        if (recur == 0) {
            pthread_mutex_unlock(&timer->TimerLock);
            return timer;
        }
        first = recur;
    }
    L_CLOCK_StoreTimerspec(&spec, first, recur);
    // Taken before arming: the platform never expires a timer early.
    timer->u64FirstDueNanos = L_CLOCK_qwGetTimeInNans() + (U64)first * 1000000;
    // Widened before multiplying: 5000 ms is 5,000,000,000 ns, more than 32 bits hold.
    timer->u64PeriodNanos = (U64)recur * 1000000;
    timer->u8TimerState = recur > 0 ? TMRST_CYCLING : TMRST_RUNNING;
    timer->bTestClock = L_CLOCK_bTestClock();
    if (!timer->bTestClock) timer_settime(timer->TimerID, 0, &spec, nullptr);
    pthread_mutex_unlock(&timer->TimerLock);
    return timer;
}

// Gives -lsTIMER_INACTIVE when there was nothing to stop, for example after a one-shot timer has
// expired. The semaphore keeps any signal it already got.
S32 L_TIMER_Stop(TIMER_INFO* timer) {
    if (!timer || timer->OwningTaskID != L_TASK_GetID(0)) return -lsTIMER_ILLEGAL;
    pthread_mutex_lock(&timer->TimerLock);
    S32 rc = -lsTIMER_INACTIVE;
    if (timer->u8TimerState != TMRST_IDLE) {
        disarm(timer);
        timer->u8TimerState = TMRST_IDLE;
        newGeneration(timer);
        rc = lsSUCCESS;
    }
    pthread_mutex_unlock(&timer->TimerLock);
    return rc;
}

S32 L_TIMER_Release(TIMER_INFO* timer) {
    if (!s_timers) return -lsTIMER_UNINIT;
    if (!timer || timer->OwningTaskID != L_TASK_GetID(0)) return -lsTIMER_ILLEGAL;
    pthread_mutex_lock(&timer->TimerLock);
    if (timer->u8TimerState != TMRST_IDLE) {
        disarm(timer);
        timer->u8TimerState = TMRST_IDLE;
    }
    newGeneration(timer);
    pthread_mutex_unlock(&timer->TimerLock);
    pthread_mutex_lock(&TimerMutex);
    // Given up last, with the timer already stopped: from here L_TIMER_Allocate may hand the
    // record to another task.
    timer->OwningTaskID = 0;
    pthread_mutex_unlock(&TimerMutex);
    return lsSUCCESS;
}

// Milliseconds to the next expiry, 0 when idle. On the test clock they are rounded to the nearest:
// 1,600,000 ns gives 2, and 400,000 ns gives 0 although the timer is still running.
U32 L_TIMER_GetRemaining(TIMER_INFO* timer) {
    if (!timer || timer->u8TimerState == TMRST_IDLE) return 0;
    if (timer->bTestClock) {
        const U64 now = L_CLOCK_qwGetTimeInNans();
        const U64 due = timer->u64FirstDueNanos;
        return due > now ? (U32)((due - now + 500000) / 1000000) : 0;
    }
    if (!timer->bTimerCreated) return 0;
    struct itimerspec spec;
    if (timer_gettime(timer->TimerID, &spec) != 0) return 0;
    return L_CLOCK_ScanTimerspec(&spec);
}

namespace {

// Every timer record, s_timers and those of L_TIMER_InitTimer.
template <typename Fn>
void forEachTimer(Fn fn) {
    if (s_timers) {
        for (U32 i = 0; i < LSVC_NTMRS; i++) fn(&s_timers[i]);
    }
    pthread_mutex_lock(&TimerMutex);
    // Copied so that fn runs without TimerMutex. TIMER_vReleaseAll takes that mutex inside fn, and
    // holding it here would deadlock. fn does its own locking of the record.
    std::vector<TIMER_INFO*> own = *s_ownRecords;
    pthread_mutex_unlock(&TimerMutex);
    for (TIMER_INFO* t : own) fn(t);
}

// Expiries come as signals of one number. A handler that is deferred (as a sanitizer defers them)
// keeps only the latest of those that arrive meanwhile, so a one-shot timer could stay armed for
// good, its task never woken. Each expiry therefore also ends every one-shot timer the platform
// has already expired.
void sweepOverdue() {
    const U64 now = L_CLOCK_qwGetTimeInNans();
    forEachTimer([&](TIMER_INFO* t) {
        // A cheap look without the lock passes over most work; the state is tested again under the
        // lock, as it may change in between.
        if (t->u8TimerState.load() != TMRST_RUNNING) return;
        pthread_mutex_lock(&t->TimerLock);
        struct itimerspec left;
        if (t->u8TimerState.load() == TMRST_RUNNING && !t->bTestClock && t->bTimerCreated &&
            now >= t->u64FirstDueNanos && timer_gettime(t->TimerID, &left) == 0 && left.it_value.tv_sec == 0 &&
            left.it_value.tv_nsec == 0) {
            // If the timer's own entry still comes through the pipe, handleExpiry finds the state
            // idle and does not signal a second time.
            t->u8TimerState = TMRST_IDLE;
            if (const SEMA sema = t->Semaphore) L_SEMA_Signal(sema);
        }
        pthread_mutex_unlock(&t->TimerLock);
    });
}

}  // namespace

// Moves every armed timer to the other clock with its remaining time kept; idle timers and those
// already on that clock are left alone.
void TIMER_vSwitchClock(BOOLEAN toTestClock, U64 now) {
    forEachTimer([&](TIMER_INFO* t) {
        pthread_mutex_lock(&t->TimerLock);
        if (t->u8TimerState != TMRST_IDLE && t->bTestClock != toTestClock) {
            if (toTestClock) {
                struct itimerspec spec;
                memset(&spec, 0, sizeof spec);
                if (t->bTimerCreated) timer_gettime(t->TimerID, &spec);
                disarm(t);
                newGeneration(t);  // an expiry already queued is taken over below
                const U64 left = (U64)spec.it_value.tv_sec * 1000000000ULL + (U64)spec.it_value.tv_nsec;
                // A timer that had already expired has nothing left and becomes due at now, so the
                // next TIMER_vExpireTestClock signals it.
                t->u64FirstDueNanos = now + left;
            } else {
                // At least 1 ns, since a zero it_value would disarm an overdue timer instead of
                // firing it.
                const U64 left = t->u64FirstDueNanos > now ? t->u64FirstDueNanos - now : 1;
                struct itimerspec spec;
                spec.it_value.tv_sec = (time_t)(left / 1000000000ULL);
                spec.it_value.tv_nsec = (long)(left % 1000000000ULL);
                spec.it_interval.tv_sec = (time_t)(t->u64PeriodNanos / 1000000000ULL);
                spec.it_interval.tv_nsec = (long)(t->u64PeriodNanos % 1000000000ULL);
                if (t->bTimerCreated) timer_settime(t->TimerID, 0, &spec, nullptr);
            }
            t->bTestClock = toTestClock;
        }
        pthread_mutex_unlock(&t->TimerLock);
    });
}

// Signals each test clock timer due at or before now, once per call. A cycling timer due at 100 ms
// with a period of 40 ms, seen at 190 ms, gets one signal and is next due at 220 ms.
void TIMER_vExpireTestClock(U64 now) {
    forEachTimer([&](TIMER_INFO* t) {
        pthread_mutex_lock(&t->TimerLock);
        const U8 state = t->u8TimerState.load();
        if (t->bTestClock && state != TMRST_IDLE && t->u64FirstDueNanos <= now) {
            timer_fired_count++;
            t->timer_fired_count++;
            if (state == TMRST_RUNNING) {
                t->u8TimerState = TMRST_IDLE;
            } else {
                // Periods passed over in one step merge, as overruns do on the platform.
                while (t->u64FirstDueNanos <= now) t->u64FirstDueNanos += t->u64PeriodNanos;
            }
            SEMA sema = t->Semaphore;
            if (sema) L_SEMA_Signal(sema);
        }
        pthread_mutex_unlock(&t->TimerLock);
    });
}

U64 TIMER_qwNextTestExpiry(void) {
    // The largest value stands for no armed test clock timer, so any real due time is smaller.
    U64 next = ~0ULL;
    forEachTimer([&](TIMER_INFO* t) {
        pthread_mutex_lock(&t->TimerLock);
        if (t->bTestClock && t->u8TimerState != TMRST_IDLE) next = std::min(next, t->u64FirstDueNanos);
        pthread_mutex_unlock(&t->TimerLock);
    });
    return next;
}

void TIMER_vReleaseAll(void) {
    forEachTimer([](TIMER_INFO* t) {
        pthread_mutex_lock(&t->TimerLock);
        disarm(t);
        t->u8TimerState = TMRST_IDLE;
        newGeneration(t);
        pthread_mutex_unlock(&t->TimerLock);
        pthread_mutex_lock(&TimerMutex);
        // Only pool records become free for L_TIMER_Allocate; a record of L_TIMER_InitTimer keeps
        // its owner, who can start it again.
        if (t >= s_timers && t < s_timers + LSVC_NTMRS) t->OwningTaskID = 0;
        pthread_mutex_unlock(&TimerMutex);
    });
}

U32 L_TIMER_GetElapsed(U32* ptrTicks) {
    U32 now = (U32)L_CLOCK_qwGetTimeInTicks();
    // Unsigned subtraction stays right across one wrap of the 32-bit tick count: from 0xFFFFFFF0
    // to 0x10 gives 32.
    U32 elapsed = now - *ptrTicks;
    *ptrTicks = now;
    return elapsed;
}

void L_TIMER_Debug(void) {
    if (!s_timers) return;
    static const char* const kStates[3] = {"idle", "running", "cycling"};
    log_me("timer information (%d total %d fired %d queued)", (int)LSVC_NTMRS, (int)timer_fired_count.load(),
           (int)timer_queue_count.load());
    for (U32 i = 0; i < LSVC_NTMRS; i++) {
        TIMER_INFO* t = &s_timers[i];
        // Fields are read one by one without TimerLock, so a line may mix values from before and
        // after a change.
        U8 state = t->u8TimerState.load();
        TASK owner = t->OwningTaskID.load();
        SEMA s = t->Semaphore.load();
        log_me("  %02d: %s %squeued owner task #%d (%s) semaphore #%d (%s) fired %d queued %d", (int)i + 1,
               state < 3 ? kStates[state] : "?", t->u8TimerSignal.load() ? "" : "not ", owner,
               get_task_name((U32)owner), s, get_semaphore_name((U32)s), (int)t->timer_fired_count.load(),
               (int)t->timer_queue_count.load());
    }
}

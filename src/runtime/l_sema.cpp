#include "runtime/l_sema.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>

#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_os.h"
#include "runtime/l_task.h"

namespace {

constexpr U8 kWaiting = 0x01;
constexpr U8 kFired = 0x02;

struct SEMA_INFO {
    std::atomic<U8> u8SemaState;
    std::atomic<TASK> WaitingTaskID;
    S32 WaiterLockID;                   // the waiting thread (L_TASK_GetLockID): a restarted task is another
    std::atomic<U64> u64FireTimestamp;  // also read by the state dump, without the lock
    pthread_mutex_t SemaMutex;
};

SEMA_INFO* s_semas = nullptr;

// Longest list a wait accepts; every semaphore at most once.
constexpr U32 kMaxList = LSVC_NSEMAS;

BOOLEAN valid(SEMA s) {
    return s >= 1 && s <= (SEMA)LSVC_NSEMAS;
}
SEMA_INFO* rec(SEMA s) {
    return &s_semas[s - 1];
}

// The valid entries of a list in ascending order without repeats: the order in which their
// locks are taken, so that two lists sharing semaphores cannot deadlock.
U32 lockOrder(const SEMA* list, SEMA* out) {
    U32 n = 0;
    for (; list && *list; list++) {
        if (valid(*list) && n < kMaxList) out[n++] = *list;
    }
    std::sort(out, out + n);
    return (U32)(std::unique(out, out + n) - out);
}

void lockAll(const SEMA* sorted, U32 n) {
    for (U32 i = 0; i < n; i++) pthread_mutex_lock(&rec(sorted[i])->SemaMutex);
}

void unlockAll(const SEMA* sorted, U32 n) {
    for (U32 i = n; i-- > 0;) pthread_mutex_unlock(&rec(sorted[i])->SemaMutex);
}

BOOLEAN anyFired(const SEMA* sorted, U32 n) {
    for (U32 i = 0; i < n; i++) {
        if (rec(sorted[i])->u8SemaState.load() & kFired) return TRUE;
    }
    return FALSE;
}

// The one routine behind every wait. A null deadline waits without limit.
S32 waitList(const SEMA* list, const struct timespec* deadline) {
    if (!s_semas) return -lsSEMA_INVALID;
    SEMA sorted[kMaxList];
    U32 n = lockOrder(list, sorted);
    if (n == 0) return -lsSEMA_INVALID;

    L_TASK_ExitIfTerminated();
    TASK me = L_TASK_GetID(0);
    S32 lockId = L_TASK_GetLockID();
    lockAll(sorted, n);
    for (U32 i = 0; i < n; i++) {
        if (rec(sorted[i])->u8SemaState.load() & kWaiting) {
            unlockAll(sorted, n);
            return -lsSEMA_WAIT_CONFLICT;
        }
    }
    // Tested under the semaphores' locks: a termination either comes before (and we leave) or
    // releases what we mark here.
    if (L_TASK_bTerminated()) {
        unlockAll(sorted, n);
        L_TASK_ExitIfTerminated();
    }
    for (U32 i = 0; i < n; i++) {
        rec(sorted[i])->u8SemaState.fetch_or(kWaiting);
        rec(sorted[i])->WaitingTaskID = me;
        rec(sorted[i])->WaiterLockID = lockId;
    }
    unlockAll(sorted, n);

    // No spinning before sleeping: on the unit's single core, and on a loaded PC, a spinning
    // waiter only takes the time its signaller needs.
    S32 result = lsSUCCESS;
    BOOLEAN cancelled = FALSE;
    for (;;) {
        // The ticket first: a test clock started after it was read bumps it, so the sleep
        // below ends and the wait goes on where the clock sees it.
        const U32 ticket = L_TASK_u32WakeTicket(me);
        S32 rc;
        if (!L_CLOCK_bTestClock()) {
            // One system call to sleep and one to wake, and none for a waker while we run.
            if (anyFired(sorted, n)) break;
            if (L_TASK_bTerminated()) {
                cancelled = TRUE;
                break;
            }
            rc = L_TASK_WaitWake(me, ticket, deadline);
        } else {
            // A signaller takes our task lock before it wakes us, so a signal between the test
            // and the wait is not lost.
            L_TASK_LockMutex(me);
            const BOOLEAN fired = anyFired(sorted, n);
            const BOOLEAN terminated = !fired && L_TASK_bTerminated();
            rc = lsSUCCESS;
            if (!fired && !terminated)
                rc = deadline ? L_TASK_WaitConditionalTimed(me, deadline) : L_TASK_WaitConditional(me);
            L_TASK_UnlockMutex(me);
            if (fired) break;
            if (terminated) {
                cancelled = TRUE;
                break;
            }
        }
        if (rc == -lsTIMEOUT) {
            result = anyFired(sorted, n) ? lsSUCCESS : -lsTIMEOUT;
            break;
        }
    }

    if (!cancelled && L_TASK_bTerminated()) cancelled = TRUE;

    lockAll(sorted, n);
    SEMA chosen = 0;
    if (result == lsSUCCESS && !cancelled) {
        // Earliest fire time wins; on a tie the one earlier in the caller's list.
        U64 best = 0;
        for (const SEMA* p = list; *p; p++) {
            if (!valid(*p)) continue;
            SEMA_INFO* r = rec(*p);
            if (!(r->u8SemaState.load() & kFired)) continue;
            if (chosen == 0 || r->u64FireTimestamp < best) {
                chosen = *p;
                best = r->u64FireTimestamp;
            }
        }
        rec(chosen)->u8SemaState.fetch_and((U8)~kFired);
    }
    for (U32 i = 0; i < n; i++) {
        SEMA_INFO* r = rec(sorted[i]);
        // A termination has released ours already; the task's next run may wait on them now.
        if (r->WaiterLockID != lockId) continue;
        r->u8SemaState.fetch_and((U8)~kWaiting);
        r->WaitingTaskID = 0;
        r->WaiterLockID = 0;
    }
    unlockAll(sorted, n);
    // Fired semaphores stay fired for the task's next run.
    if (cancelled) L_TASK_ExitIfTerminated();
    return result == lsSUCCESS ? chosen : result;
}

S32 waitOne(SEMA sema, const struct timespec* deadline) {
    if (!valid(sema)) return -lsSEMA_INVALID;
    SEMA list[2] = {sema, 0};
    S32 rc = waitList(list, deadline);
    return rc > 0 ? lsSUCCESS : rc;
}

S32 signalOne(SEMA sema) {
    SEMA_INFO* r = rec(sema);
    pthread_mutex_lock(&r->SemaMutex);
    U8 state = r->u8SemaState.load();
    if (state & kFired) {
        pthread_mutex_unlock(&r->SemaMutex);
        return -lsSEMA_OVERRUN;
    }
    // Real time, so that signals within one step of the test clock keep their order.
    r->u64FireTimestamp = CLOCK_qwRealNans();
    r->u8SemaState.fetch_or(kFired);
    TASK waiter = (state & kWaiting) ? r->WaitingTaskID.load() : 0;
    // On the test clock the waiter is woken before the fired bit can be seen: a signaller that is
    // not a task, held up between the two, would leave the waiter counted as blocked while the
    // clock's own signals merge into this one, and the clock would run on without it.
    const bool wakeUnderLock = waiter && L_CLOCK_bTestClock();
    if (wakeUnderLock) L_TASK_SignalConditional(waiter);
    pthread_mutex_unlock(&r->SemaMutex);
    // Otherwise woken after our lock is released, so that the waiter does not run into it at
    // once. The fired bit is already visible: a waiter that has not slept yet sees it, and a
    // stale wake of a task that has moved on only makes it look again.
    if (waiter && !wakeUnderLock) L_TASK_SignalConditional(waiter);
    return lsSUCCESS;
}

}  // namespace

S32 SEMA_Init(void) {
    s_semas = new SEMA_INFO[LSVC_NSEMAS];
    for (U32 i = 0; i < LSVC_NSEMAS; i++) {
        s_semas[i].u8SemaState = 0;
        s_semas[i].WaitingTaskID = 0;
        s_semas[i].WaiterLockID = 0;
        s_semas[i].u64FireTimestamp = 0;
        pthread_mutex_init(&s_semas[i].SemaMutex, nullptr);
    }
    return lsSUCCESS;
}

void L_SEMA_vReleaseWaits(TASK task) {
    if (!s_semas) return;
    for (U32 i = 0; i < LSVC_NSEMAS; i++) {
        SEMA_INFO* r = &s_semas[i];
        // Under the lock even to look: a waiter marking itself now sees the termination.
        pthread_mutex_lock(&r->SemaMutex);
        if ((r->u8SemaState.load() & kWaiting) && r->WaitingTaskID.load() == task) {
            r->u8SemaState.fetch_and((U8)~kWaiting);
            r->WaitingTaskID = 0;
            r->WaiterLockID = 0;
        }
        pthread_mutex_unlock(&r->SemaMutex);
    }
}

S32 L_SEMA_Signal(SEMA sema) {
    if (!s_semas || !valid(sema)) return -lsSEMA_INVALID;
    return signalOne(sema);
}

S32 L_SEMA_SignalMultiple(const SEMA* list) {
    if (!s_semas || !list) return -lsSEMA_INVALID;
    BOOLEAN any = FALSE;
    for (; *list; list++) {
        if (!valid(*list)) continue;
        any = TRUE;
        signalOne(*list);
    }
    return any ? lsSUCCESS : -lsSEMA_INVALID;
}

S32 L_SEMA_SetPending(SEMA sema) {
    if (!s_semas || !valid(sema)) return -lsSEMA_INVALID;
    SEMA_INFO* r = rec(sema);
    pthread_mutex_lock(&r->SemaMutex);
    if (!(r->u8SemaState.load() & kWaiting)) r->u8SemaState.fetch_and((U8)~kFired);
    pthread_mutex_unlock(&r->SemaMutex);
    return lsSUCCESS;
}

S32 L_SEMA_SetPendingMultiple(const SEMA* list) {
    if (!s_semas || !list) return -lsSEMA_INVALID;
    BOOLEAN any = FALSE;
    for (; *list; list++) {
        if (!valid(*list)) continue;
        any = TRUE;
        L_SEMA_SetPending(*list);
    }
    return any ? lsSUCCESS : -lsSEMA_INVALID;
}

S32 L_SEMA_Wait(SEMA sema) {
    return waitOne(sema, nullptr);
}

S32 L_SEMA_WaitTicks(SEMA sema, TICKS ticks) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
    return waitOne(sema, &deadline);
}

S32 L_SEMA_WaitSeconds(SEMA sema, S32 seconds) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, (U32)seconds);
    return waitOne(sema, &deadline);
}

S32 L_SEMA_WaitMultiple(const SEMA* list) {
    return waitList(list, nullptr);
}

S32 L_SEMA_GetWaitingTaskID(SEMA sema) {
    if (!s_semas || !valid(sema)) return -lsSEMA_INVALID;
    SEMA_INFO* r = rec(sema);
    pthread_mutex_lock(&r->SemaMutex);
    U8 state = r->u8SemaState.load();
    S32 result = (state & kWaiting) ? r->WaitingTaskID.load()
                 : (state & kFired) ? -lsSEMA_DONE
                                    : -lsSEMA_PENDING;
    pthread_mutex_unlock(&r->SemaMutex);
    return result;
}

void L_SEMA_Debug(void) {
    if (!s_semas) return;
    static const char* const kStates[4] = {"pending", "waiting", "done", "reset"};
    log_me("semaphore information (%d total)", (int)LSVC_NSEMAS);
    for (U32 i = 0; i < LSVC_NSEMAS; i++) {
        SEMA_INFO* r = &s_semas[i];
        int locked = L_OS_iIsLocked(&r->SemaMutex);
        TASK waiter = r->WaitingTaskID.load();
        log_me("  %02d %s: %s task #%d (%s) fired at %lld mutex.lock %d", (int)i + 1,
               get_semaphore_name(i + 1), kStates[r->u8SemaState.load() & 3], waiter,
               get_task_name((U32)waiter), (long long)r->u64FireTimestamp.load(), locked);
    }
}

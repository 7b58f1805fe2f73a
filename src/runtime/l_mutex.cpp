#include "runtime/l_mutex.h"

#include <errno.h>
#include <pthread.h>

#include <atomic>
#include <mutex>

#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_os.h"
#include "runtime/l_task.h"

namespace {

struct MUTEX_INFO {
    std::atomic<TASK> OwningTaskID;  // for reports: 74 for every thread that is not a task
    std::atomic<S32> OwnerLockID;    // who holds it (L_TASK_GetLockID), 0 when free
    U32 NestLevel;
    pthread_mutex_t MutexStruct;
};

MUTEX_INFO* s_mutexes = nullptr;

BOOLEAN valid(MUTEX m) {
    return s_mutexes && m >= 1 && m <= (MUTEX)LSVC_NRES;
}

enum class How { Wait, Try, Timed };

// Under the test clock tasks wait for a runtime mutex on a condition that every unlock wakes, so
// that the clock sees them blocked and their time limits run on it.
pthread_mutex_t s_testLockMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_condattr_t s_testLockAttr;
pthread_cond_t s_testLockCond;
std::once_flag s_testLockOnce;

int testClockLock(pthread_mutex_t* m, const struct timespec* deadline) {
    std::call_once(s_testLockOnce, [] { L_OS_vInitMonotonicCond(&s_testLockAttr, &s_testLockCond); });
    pthread_mutex_lock(&s_testLockMutex);
    int rc;
    bool timedOut = false;
    while ((rc = pthread_mutex_trylock(m)) == EBUSY && L_CLOCK_bTestClock()) {
        int w = L_TASK_CondWait(&s_testLockCond, &s_testLockMutex, deadline);
        if (w == ECANCELED) {
            pthread_mutex_unlock(&s_testLockMutex);
            L_TASK_ExitIfTerminated();
        }
        if (w == ETIMEDOUT) {
            rc = pthread_mutex_trylock(m);
            timedOut = true;
            break;
        }
    }
    pthread_mutex_unlock(&s_testLockMutex);
    if (rc != EBUSY || timedOut) return rc == EBUSY ? ETIMEDOUT : rc;
    // The test clock stopped meanwhile: unlocks no longer wake us.
    struct timespec buf;
    return deadline ? pthread_mutex_clocklock(m, CLOCK_MONOTONIC, CLOCK_pPlatformDeadline(deadline, &buf))
                    : pthread_mutex_lock(m);
}

void testClockUnlocked() {
    std::call_once(s_testLockOnce, [] { L_OS_vInitMonotonicCond(&s_testLockAttr, &s_testLockCond); });
    pthread_mutex_lock(&s_testLockMutex);
    L_TASK_CondWake(&s_testLockCond, TRUE);
    pthread_mutex_unlock(&s_testLockMutex);
}

bool onTestClock() {
    return CLOCK_bWaitsOnTestClock();
}

S32 lock(MUTEX mutex, How how, const struct timespec* deadline) {
    if (!valid(mutex)) return -lsMUTEX_INVALID;
    MUTEX_INFO* r = &s_mutexes[mutex - 1];
    S32 me = L_TASK_GetLockID();
    // Only the owner itself can find its own id here, so this read needs no lock. Threads are
    // told apart, not tasks: two helper threads never share a mutex by nesting.
    if (r->OwnerLockID.load() == me) {
        r->NestLevel++;
        return -lsMUTEX_NESTED;
    }
    int rc;
    switch (how) {
        case How::Try:
            rc = pthread_mutex_trylock(&r->MutexStruct);
            break;
        case How::Timed: {
            struct timespec buf;
            rc = onTestClock() ? testClockLock(&r->MutexStruct, deadline)
                               : pthread_mutex_clocklock(&r->MutexStruct, CLOCK_MONOTONIC,
                                                         CLOCK_pPlatformDeadline(deadline, &buf));
            break;
        }
        default:
            // A free mutex is taken without the waiting task's bookkeeping, which costs more than
            // the lock itself on short, frequent holds (text drawing).
            rc = pthread_mutex_trylock(&r->MutexStruct);
            if (rc != 0) {
                L_TASK_Deactivate();
                rc = onTestClock() ? testClockLock(&r->MutexStruct, nullptr)
                                   : pthread_mutex_lock(&r->MutexStruct);
                L_TASK_Activate();
            }
            // A task terminated while it waited ends here instead of running on with the lock.
            if (rc == 0 && L_TASK_bTerminated()) {
                pthread_mutex_unlock(&r->MutexStruct);
                L_TASK_ExitIfTerminated();
            }
            break;
    }
    if (rc != 0) return -lsMUTEX_BUSY;
    r->OwnerLockID = me;
    r->OwningTaskID = L_TASK_GetID(0);
    r->NestLevel++;
    return lsSUCCESS;
}

}  // namespace

S32 MUTEX_Init(void) {
    s_mutexes = new MUTEX_INFO[LSVC_NRES];
    for (U32 i = 0; i < LSVC_NRES; i++) {
        s_mutexes[i].OwningTaskID = 0;
        s_mutexes[i].OwnerLockID = 0;
        s_mutexes[i].NestLevel = 0;
        pthread_mutex_init(&s_mutexes[i].MutexStruct, nullptr);
    }
    return lsSUCCESS;
}

S32 L_MUTEX_LockWait(MUTEX mutex) {
    return lock(mutex, How::Wait, nullptr);
}

S32 L_MUTEX_Lock(MUTEX mutex) {
    return lock(mutex, How::Try, nullptr);
}

S32 L_MUTEX_LockTime(MUTEX mutex, TICKS ticks) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
    return lock(mutex, How::Timed, &deadline);
}

S32 L_MUTEX_Unlock(MUTEX mutex) {
    if (!valid(mutex)) return -lsMUTEX_INVALID;
    MUTEX_INFO* r = &s_mutexes[mutex - 1];
    if (r->OwnerLockID.load() != L_TASK_GetLockID() || r->NestLevel == 0) return -lsMUTEX_BUSY;
    if (--r->NestLevel > 0) return -lsMUTEX_NESTED;
    r->OwningTaskID = 0;
    r->OwnerLockID = 0;
    pthread_mutex_unlock(&r->MutexStruct);
    if (L_CLOCK_bTestClock()) testClockUnlocked();
    return lsSUCCESS;
}

S32 L_MUTEX_GetOwnerTaskID(MUTEX mutex) {
    if (!valid(mutex)) return -lsMUTEX_INVALID;
    return s_mutexes[mutex - 1].OwningTaskID.load();
}

void L_MUTEX_Debug(void) {
    if (!s_mutexes) return;
    log_me("mutex information (%d total)", (int)LSVC_NRES);
    for (U32 i = 0; i < LSVC_NRES; i++) {
        MUTEX_INFO* r = &s_mutexes[i];
        int locked = L_OS_iIsLocked(&r->MutexStruct);
        TASK owner = r->OwningTaskID.load();
        log_me("  %02d %s: task #%d (%s) nest %d mutex.lock %d", (int)i + 1, get_mutex_name(i + 1), owner,
               get_task_name((U32)owner), (int)r->NestLevel, locked);
    }
}

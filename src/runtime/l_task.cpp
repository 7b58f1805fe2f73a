#include "runtime/l_task.h"

#include <errno.h>
#include <limits.h>
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_os.h"
#include "runtime/l_sema.h"

BOOLEAN task_disabled[LSVC_NTASKS + 1 + LSVC_NSPARETASKS];

namespace {

struct TASK_INFO {
    TASK_PARAM TaskParam;             // priority holds the mapped platform priority
    std::atomic<pthread_t> ThreadID;  // 0 while the task does not run
    pthread_mutex_t TaskMutex;
    pthread_condattr_t TaskCondAttr;
    pthread_cond_t TaskCond;
    void* TaskStackPtr;
    size_t TaskStackSize;
    BOOLEAN bStackUsed;
    // Written by the record's own thread, read by the dump from any thread.
    std::atomic<S32> active_count;
    std::atomic<U64> activ_time;  // microseconds of the runtime clock
    std::atomic<U64> accum_time;  // microseconds
    // Where the task's thread waits inside a runtime call, so that a termination can wake it.
    pthread_mutex_t WaitRegMutex;
    pthread_cond_t* pWaitCond;
    pthread_mutex_t* pWaitMutex;
    // The wake word of semaphore waits off the test clock: bumped by every wake, slept on with
    // the value read before the waiter looked at its condition.
    std::atomic<U32> WakeSeq;
    std::atomic<U32> Sleepers;
};
static_assert(sizeof(std::atomic<U32>) == sizeof(U32) && std::atomic<U32>::is_always_lock_free,
              "the kernel waits on the word itself");

constexpr U32 kUnitRecords = LSVC_NTASKS + 1;              // the tasks and the main thread
constexpr U32 kRecords = kUnitRecords + LSVC_NSPARETASKS;  // and the spare records
static_assert(sizeof task_disabled / sizeof task_disabled[0] == kRecords, "one flag per record");

// Stacks as the table asks plus this much, and never below L_OS_STACK_FLOOR.
constexpr size_t kStackExtra = 16384;

TASK_INFO* s_tasks = nullptr;

// A task's priority is changed by other tasks (the view refresh raises and lowers the view task's)
// while the task's own thread or a starter reads it.
std::mutex s_priorityLock;

PRIORITY priorityOf(const TASK_INFO* rec) {
    std::lock_guard<std::mutex> lock(s_priorityLock);
    return rec->TaskParam.TParamPriority;
}
// Held for a whole start: the creator's wait below releases KickOffMutex, and a second start
// slipping in there would reset the handshake flag and take the only wake-up.
pthread_mutex_t StartMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t KickOffMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t KickOffCond = PTHREAD_COND_INITIALIZER;
BOOLEAN s_bKickedOff = FALSE;

thread_local TASK t_myTask = 0;  // set in task threads only
thread_local S32 t_lockId = 0;   // 0 until first asked for
std::atomic<S32> s_nextLockId{1};
std::atomic<U32> s_threads{0};  // task threads that have not ended
// Never destroyed: the stacks stay reachable until the process ends.
std::vector<void*>* const s_retiredStacks = new std::vector<void*>;

TASK_INFO* recordOf(TASK task) {
    return &s_tasks[task - 1];
}

// The record the calling thread accounts into; threads that are not tasks share the main thread's.
TASK_INFO* ownRecord() {
    return recordOf(t_myTask ? t_myTask : MAINTHREAD);
}

// A task thread whose record no longer names it was terminated (or its task started anew).
bool terminatedSelf() {
    TASK t = t_myTask;
    return s_tasks && t && !pthread_equal(recordOf(t)->ThreadID.load(), pthread_self());
}

U32* futexWord(TASK_INFO* rec) {
    return reinterpret_cast<U32*>(&rec->WakeSeq);
}

// A sleeper counted before it sleeps and a bump made before the count is read: one of the two
// sees the other, so a wake is never lost and an idle task costs its waker no system call.
void wakeWord(TASK_INFO* rec, bool always) {
    rec->WakeSeq.fetch_add(1);
    if (always || rec->Sleepers.load() != 0)
        syscall(SYS_futex, futexWord(rec), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void taskEnded() {
    s_threads--;
    CLOCK_vTaskEnded();
}

void setWait(TASK_INFO* rec, pthread_cond_t* cond, pthread_mutex_t* mutex) {
    pthread_mutex_lock(&rec->WaitRegMutex);
    rec->pWaitCond = cond;
    rec->pWaitMutex = mutex;
    pthread_mutex_unlock(&rec->WaitRegMutex);
}

// Ends the calling task thread outside any signal handler. `active`: it is counted as running.
[[noreturn]] void exitThread(bool active) {
    if (active) L_TASK_Deactivate();
    if (t_myTask) taskEnded();
    t_myTask = 0;
    pthread_exit(nullptr);
}

// Only interrupts a plain system call of the task (no SA_RESTART); the task ends at its next
// runtime call.
void TASK_Exit(int) {}

S32 mapPriority(PRIORITY p) {
    int maxOther = sched_get_priority_max(SCHED_OTHER);
    int minOther = sched_get_priority_min(SCHED_OTHER);
    if (p >= 100 || maxOther <= 0) return 0;
    return std::clamp<S32>(100 - p, minOther, maxOther - 1);
}

BOOLEAN validTask(TASK task) {
    if (!s_tasks || task < 1 || task > (TASK)kRecords) return FALSE;
    return task <= (TASK)kUnitRecords || recordOf(task)->TaskParam.TParamStartFunction != nullptr;
}

TASK resolve(TASK task) {
    return task == 0 ? L_TASK_GetID(0) : task;
}

void applyScheduling(pthread_t thread, S32 mapped) {
    struct sched_param sp;
    memset(&sp, 0, sizeof sp);
    sp.sched_priority = mapped;
    pthread_setschedparam(thread, mapped ? SCHED_FIFO : SCHED_OTHER, &sp);
}

void* TASK_KickOff(void* arg) {
    TASK_INFO* rec = static_cast<TASK_INFO*>(arg);
    // Stored here, before the handshake, so that it is in place when the creator goes on.
    rec->ThreadID = pthread_self();
    t_myTask = (TASK)(rec - s_tasks) + 1;
    rec->activ_time = L_CLOCK_qwGetTimeInMicros();
    rec->active_count++;
    pthread_detach(pthread_self());
    applyScheduling(pthread_self(), priorityOf(rec));

    pthread_mutex_lock(&KickOffMutex);
    s_bKickedOff = TRUE;
    pthread_cond_signal(&KickOffCond);
    pthread_mutex_unlock(&KickOffMutex);

    rec->TaskParam.TParamStartFunction();

    // An entry that returns ends its task; the record can be started again.
    pthread_t self = pthread_self();
    rec->ThreadID.compare_exchange_strong(self, 0);
    L_TASK_Deactivate();
    taskEnded();
    t_myTask = 0;
    return nullptr;
}

}  // namespace

S32 TASK_Init(void) {
    s_tasks = new (std::nothrow) TASK_INFO[kRecords]();
    if (!s_tasks) return 0;
    for (U32 i = 0; i < kRecords; i++) {
        TASK_INFO* rec = &s_tasks[i];
        const TASK_PARAM* param = nullptr;
        if (i < LSVC_NTASKS) param = &TaskParams[i];
        if (i >= kUnitRecords) param = &SpareTaskParams[i - kUnitRecords];
        if (param) {
            rec->TaskParam = *param;
            rec->TaskParam.TParamPriority = (PRIORITY)mapPriority(param->TParamPriority);
        }
        L_OS_vInitRecursiveMutex(&rec->TaskMutex);
        L_OS_vInitMonotonicCond(&rec->TaskCondAttr, &rec->TaskCond);
        pthread_mutex_init(&rec->WaitRegMutex, nullptr);
    }
    s_tasks[MAINTHREAD - 1].ThreadID = pthread_self();
    s_tasks[MAINTHREAD - 1].active_count = 1;
    s_tasks[MAINTHREAD - 1].activ_time = L_CLOCK_qwGetTimeInMicros();

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = TASK_Exit;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGUSR2, &sa, nullptr);
    return 0;
}

TASK L_TASK_GetID(pthread_t thread) {
    if (!s_tasks) return MAINTHREAD;
    if (thread == 0) {
        // Only task threads have an id of their own, and they know it: no search.
        TASK t = t_myTask;
        return t && pthread_equal(recordOf(t)->ThreadID.load(), pthread_self()) ? t : MAINTHREAD;
    }
    for (U32 i = 0; i < kRecords; i++) {
        if (i == MAINTHREAD - 1) continue;
        pthread_t id = s_tasks[i].ThreadID.load();
        if (id != 0 && pthread_equal(id, thread)) return (TASK)i + 1;
    }
    return MAINTHREAD;
}

S32 L_TASK_GetLockID(void) {
    if (t_lockId == 0) t_lockId = s_nextLockId++;
    return t_lockId;
}

BOOLEAN L_TASK_bTerminated(void) {
    return terminatedSelf();
}

void L_TASK_ExitIfTerminated(void) {
    if (terminatedSelf()) exitThread(true);
}

int L_TASK_CondWait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline) {
    TASK_INFO* rec = s_tasks && t_myTask ? recordOf(t_myTask) : nullptr;
    // Registered before the test, and a terminator reads it after clearing ThreadID: either this
    // thread sees the termination or the terminator sees where to wake it.
    if (rec) setWait(rec, cond, mutex);
    int rc = ECANCELED;
    if (!terminatedSelf()) {
        L_TASK_Deactivate();
        rc = L_CLOCK_bTestClock() ? CLOCK_iTestCondWait(cond, mutex, deadline) : -1;
        if (rc < 0) {
            struct timespec buf;
            rc = deadline ? pthread_cond_timedwait(cond, mutex, CLOCK_pPlatformDeadline(deadline, &buf))
                          : pthread_cond_wait(cond, mutex);
        }
        L_TASK_Activate();
        if (terminatedSelf()) {
            // The wake taken here may have been meant for another waiter.
            L_TASK_CondWake(cond, FALSE);
            rc = ECANCELED;
        }
    }
    if (rec) {
        pthread_mutex_lock(&rec->WaitRegMutex);
        if (rec->pWaitCond == cond) rec->pWaitCond = nullptr, rec->pWaitMutex = nullptr;
        pthread_mutex_unlock(&rec->WaitRegMutex);
    }
    return rc;
}

namespace {

// The stack of a start; KickOffMutex is held.
BOOLEAN prepareStack(TASK_INFO* rec) {
    // A detached thread that ended may still be leaving its stack, so a restart never reuses
    // it: the old stack is retired (kept, not freed) and the task gets a new one.
    if (rec->TaskStackPtr && rec->bStackUsed) {
        s_retiredStacks->push_back(rec->TaskStackPtr);
        rec->TaskStackPtr = nullptr;
    }
    if (rec->TaskStackPtr) return TRUE;
    size_t size = std::max(rec->TaskParam.TParamStackSize + kStackExtra, L_OS_STACK_FLOOR);
    size = (size + 4095) & ~(size_t)4095;
    void* stack = nullptr;
    if (posix_memalign(&stack, 4096, size) != 0) return FALSE;
    rec->TaskStackPtr = stack;
    rec->TaskStackSize = size;
    rec->bStackUsed = FALSE;
    return TRUE;
}

}  // namespace

S32 L_TASK_Start(TASK task) {
    if (!validTask(task)) return -lsTASK_INVALID;
    if (task_disabled[task - 1]) return lsSUCCESS;
    TASK_INFO* rec = recordOf(task);
    if (!rec->TaskParam.TParamStartFunction) return -lsTASK_START;

    // One start at a time: the handshake below relies on it.
    pthread_mutex_lock(&StartMutex);
    pthread_mutex_lock(&KickOffMutex);
    if (!prepareStack(rec)) {
        pthread_mutex_unlock(&KickOffMutex);
        pthread_mutex_unlock(&StartMutex);
        return -lsTASK_MEMORY;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    struct sched_param sp;
    memset(&sp, 0, sizeof sp);
    sp.sched_priority = priorityOf(rec);
    if (pthread_attr_setstack(&attr, rec->TaskStackPtr, rec->TaskStackSize) != 0 ||
        pthread_attr_setschedpolicy(&attr, sp.sched_priority ? SCHED_FIFO : SCHED_OTHER) != 0 ||
        pthread_attr_setschedparam(&attr, &sp) != 0) {
        pthread_attr_destroy(&attr);
        pthread_mutex_unlock(&KickOffMutex);
        pthread_mutex_unlock(&StartMutex);
        return -lsTASK_PARAMS;
    }

    rec->bStackUsed = TRUE;
    s_bKickedOff = FALSE;
    pthread_t thread;
    s_threads++;  // counted from here, so that the test clock waits for its first steps
    int rc = pthread_create(&thread, &attr, TASK_KickOff, rec);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        taskEnded();
        pthread_mutex_unlock(&KickOffMutex);
        pthread_mutex_unlock(&StartMutex);
        return -lsTASK_START;
    }
    pthread_setname_np(thread, get_task_name((U32)task));  // names over 15 characters are refused

    L_TASK_Deactivate();
    while (!s_bKickedOff) pthread_cond_wait(&KickOffCond, &KickOffMutex);
    L_TASK_Activate();
    pthread_mutex_unlock(&KickOffMutex);
    pthread_mutex_unlock(&StartMutex);
    return lsSUCCESS;
}

S32 L_TASK_Terminate(TASK task) {
    // A thread already terminated reads as 74 and must not end the record of the main thread.
    if (task == 0 && terminatedSelf()) exitThread(true);
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    pthread_t thread = rec->ThreadID.exchange(0);
    if (thread == 0) return lsSUCCESS;
    // Its semaphores are free at once, so that the task can be started again and wait on them.
    L_SEMA_vReleaseWaits(task);
    if (pthread_equal(thread, pthread_self())) exitThread(true);

    // Wake it where it waits; it ends there (see L_TASK_CondWait).
    pthread_mutex_lock(&rec->WaitRegMutex);
    pthread_cond_t* cond = rec->pWaitCond;
    pthread_mutex_t* mutex = rec->pWaitMutex;
    pthread_mutex_unlock(&rec->WaitRegMutex);
    if (cond) {
        pthread_mutex_lock(mutex);
        L_TASK_CondWake(cond, TRUE);
        pthread_mutex_unlock(mutex);
    }
    wakeWord(rec, true);
    // Stacks are never freed, so the thread's control block stays readable even if it has
    // just ended.
    pthread_kill(thread, SIGUSR2);
    return lsSUCCESS;
}

void L_TASK_CondWake(pthread_cond_t* cond, BOOLEAN all) {
    if (L_CLOCK_bTestClock()) {
        // The clock counts every waiter as woken, so every waiter must wake.
        CLOCK_vTestWoken(cond);
        all = TRUE;
    }
    if (all)
        pthread_cond_broadcast(cond);
    else
        pthread_cond_signal(cond);
}

void L_TASK_Activate(void) {
    if (!s_tasks) return;
    TASK_INFO* rec = ownRecord();
    rec->activ_time = L_CLOCK_qwGetTimeInMicros();
    rec->active_count++;
}

void L_TASK_Deactivate(void) {
    if (!s_tasks) return;
    TASK_INFO* rec = ownRecord();
    // Threads that share record 74 make its figures approximate, never torn.
    rec->accum_time += L_CLOCK_qwGetTimeInMicros() - rec->activ_time.load();
    rec->active_count--;
}

S32 L_TASK_LockMutex(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    // Taken whether or not the task runs: a terminated caller must still be able to unlock.
    pthread_mutex_lock(&recordOf(task)->TaskMutex);
    return lsSUCCESS;
}

S32 L_TASK_UnlockMutex(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    pthread_mutex_unlock(&recordOf(task)->TaskMutex);
    return lsSUCCESS;
}

S32 L_TASK_SignalConditional(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    if (!rec->ThreadID) return lsSUCCESS;
    wakeWord(rec, false);
    // Passing through the lock orders us after a waiter's test of its condition: it either saw
    // what we changed or sleeps already and gets the wake below.
    pthread_mutex_lock(&rec->TaskMutex);
    pthread_mutex_unlock(&rec->TaskMutex);
    // Every thread that is not a task shares record 74, so more than one may wait on it:
    // wake them all and let each test its own condition.
    L_TASK_CondWake(&rec->TaskCond, TRUE);
    return lsSUCCESS;
}

S32 L_TASK_WaitConditional(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    L_TASK_CondWait(&rec->TaskCond, &rec->TaskMutex, nullptr);
    return lsSUCCESS;
}

S32 L_TASK_WaitConditionalTimed(TASK task, const struct timespec* deadline) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    int rc = L_TASK_CondWait(&rec->TaskCond, &rec->TaskMutex, deadline);
    return rc == 0 || rc == ECANCELED ? lsSUCCESS : -lsTIMEOUT;
}

U32 L_TASK_u32WakeTicket(TASK task) {
    task = resolve(task);
    return validTask(task) ? recordOf(task)->WakeSeq.load() : 0;
}

S32 L_TASK_WaitWake(TASK task, U32 ticket, const struct timespec* deadline) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    if (terminatedSelf()) return lsSUCCESS;
    L_TASK_Deactivate();
    rec->Sleepers.fetch_add(1);
    struct timespec buf;
    const struct timespec* until = deadline ? CLOCK_pPlatformDeadline(deadline, &buf) : nullptr;
    // Absolute on the monotonic clock, as the conditions' deadlines are.
    const long rc = syscall(SYS_futex, futexWord(rec), FUTEX_WAIT_BITSET_PRIVATE, ticket, until, nullptr,
                            FUTEX_BITSET_MATCH_ANY);
    const bool timedOut = rc != 0 && errno == ETIMEDOUT;
    rec->Sleepers.fetch_sub(1);
    L_TASK_Activate();
    return timedOut ? -lsTIMEOUT : lsSUCCESS;
}

S32 L_TASK_GetPriority(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    return 100 - priorityOf(recordOf(task));
}

S32 L_TASK_SetPriority(TASK task, PRIORITY priority) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    // Held across the system call so that two setters leave the record and the thread agreeing.
    std::lock_guard<std::mutex> lock(s_priorityLock);
    if (priority != 0) rec->TaskParam.TParamPriority = (PRIORITY)mapPriority(priority);
    pthread_t thread = rec->ThreadID.load();
    if (thread) {
        S32 mapped = rec->TaskParam.TParamPriority;
        struct sched_param sp;
        memset(&sp, 0, sizeof sp);
        sp.sched_priority = mapped;
        if (pthread_setschedparam(thread, mapped ? SCHED_FIFO : SCHED_OTHER, &sp) != 0) return -lsTASK_PARAMS;
    }
    return lsSUCCESS;
}

void L_TASK_Debug(void) {
    if (!s_tasks) return;
    U64 now = L_CLOCK_qwGetTimeInMicros();
    // Active time of each record, including a span that is still running; spare records only
    // when they exist.
    U64 times[kRecords] = {};
    U64 total = 0;
    U32 records = 0;
    for (U32 i = 0; i < kRecords; i++) {
        if (!validTask((TASK)i + 1)) continue;
        records++;
        const TASK_INFO* rec = &s_tasks[i];
        U64 t = rec->accum_time.load();
        U64 since = rec->activ_time.load();
        if (rec->active_count.load() > 0 && now > since) t += now - since;
        times[i] = t;
        total += t;
    }
    log_me("run time %d.%06d accumulated time %d.%06d", (int)(now / 1000000), (int)(now % 1000000),
           (int)(total / 1000000), (int)(total % 1000000));
    log_me("task information (%d total)", (int)records);
    for (U32 i = 0; i < kRecords; i++) {
        if (!validTask((TASK)i + 1)) continue;
        TASK_INFO* rec = &s_tasks[i];
        int share = total ? (int)(times[i] * 100 / total) : -1;
        int locked = L_OS_iIsLocked(&rec->TaskMutex);
        log_me("  %02d %s: active %d time (%d%%) %d.%06d priority %d pthread ID #%lu mutex.lock %d",
               (int)i + 1, get_task_name(i + 1), rec->active_count.load(), share, (int)(times[i] / 1000000),
               (int)(times[i] % 1000000), rec->TaskParam.TParamPriority, (unsigned long)rec->ThreadID.load(),
               locked);
    }
}

U32 L_TASK_u32Threads(void) {
    return s_threads.load();
}

void TASK_vWakeWaiters(void) {
    if (!s_tasks) return;
    for (U32 i = 0; i < kRecords; i++) {
        TASK_INFO* rec = &s_tasks[i];
        wakeWord(rec, true);
        pthread_mutex_lock(&rec->WaitRegMutex);
        pthread_cond_t* cond = rec->pWaitCond;
        pthread_mutex_t* mutex = rec->pWaitMutex;
        pthread_mutex_unlock(&rec->WaitRegMutex);
        if (!cond) continue;
        pthread_mutex_lock(mutex);
        pthread_cond_broadcast(cond);
        pthread_mutex_unlock(mutex);
    }
}

void TASK_vLogRunningExcept(const TASK* blocked, U32 count) {
    if (!s_tasks) return;
    for (U32 i = 0; i < kRecords; i++) {
        const TASK task = (TASK)i + 1;
        if (task == MAINTHREAD || s_tasks[i].ThreadID.load() == 0) continue;
        if (std::find(blocked, blocked + count, task) != blocked + count) continue;
        log_me("  task #%d (%s) is running", (int)task, get_task_name((U32)task));
    }
}

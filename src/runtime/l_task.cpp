#include "runtime/l_task.h"

#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_os.h"

BOOLEAN task_disabled[LSVC_NTASKS + 1 + LSVC_NSPARETASKS];

namespace {

struct TASK_INFO {
    TASK_PARAM TaskParam;  // priority holds the mapped platform priority
    pthread_t ThreadID;    // 0 while the task does not run
    pthread_mutex_t TaskMutex;
    pthread_condattr_t TaskCondAttr;
    pthread_cond_t TaskCond;
    void* TaskStackPtr;
    size_t TaskStackSize;
    BOOLEAN bStackUsed;
    S32 active_count;
    struct timeval activ_time;
    struct timeval accum_time;
};

constexpr U32 kUnitRecords = LSVC_NTASKS + 1;              // the tasks and the main thread
constexpr U32 kRecords = kUnitRecords + LSVC_NSPARETASKS;  // and the spare records
static_assert(sizeof task_disabled / sizeof task_disabled[0] == kRecords, "one flag per record");

// Stacks as the table asks plus this much, and never below L_OS_STACK_FLOOR.
constexpr size_t kStackExtra = 16384;

TASK_INFO* s_tasks = nullptr;
pthread_mutex_t KickOffMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t KickOffCond = PTHREAD_COND_INITIALIZER;
BOOLEAN s_bKickedOff = FALSE;

thread_local TASK t_myTask = 0;
// Never destroyed: the stacks stay reachable until the process ends.
std::vector<void*>* const s_retiredStacks = new std::vector<void*>;

TASK_INFO* recordOf(TASK task) {
    return &s_tasks[task - 1];
}

// The record of the calling thread; threads that are not tasks share the main thread's.
TASK_INFO* ownRecord() {
    return recordOf(L_TASK_GetID(0));
}

void nowTimeval(struct timeval* tv) {
    U64 us = L_CLOCK_qwGetTimeInMicros();
    tv->tv_sec = (time_t)(us / 1000000);
    tv->tv_usec = (suseconds_t)(us % 1000000);
}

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
    // The creator stores the id too, but possibly only after this thread runs.
    rec->ThreadID = pthread_self();
    t_myTask = (TASK)(rec - s_tasks) + 1;
    rec->active_count++;
    nowTimeval(&rec->activ_time);
    pthread_detach(pthread_self());
    applyScheduling(pthread_self(), rec->TaskParam.TParamPriority);

    pthread_mutex_lock(&KickOffMutex);
    s_bKickedOff = TRUE;
    pthread_cond_signal(&KickOffCond);
    pthread_mutex_unlock(&KickOffMutex);

    rec->TaskParam.TParamStartFunction();

    // An entry that returns ends its task; the record can be started again.
    if (rec->ThreadID == pthread_self()) rec->ThreadID = 0;
    L_TASK_Deactivate();
    t_myTask = 0;
    return nullptr;
}

void TASK_Exit(int) {
    L_TASK_Deactivate();
    t_myTask = 0;
    pthread_exit(nullptr);
}

}  // namespace

S32 TASK_Init(void) {
    s_tasks = static_cast<TASK_INFO*>(calloc(kRecords, sizeof(TASK_INFO)));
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
    }
    s_tasks[MAINTHREAD - 1].ThreadID = pthread_self();
    s_tasks[MAINTHREAD - 1].active_count = 1;
    nowTimeval(&s_tasks[MAINTHREAD - 1].activ_time);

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
        if (t_myTask && s_tasks[t_myTask - 1].ThreadID == pthread_self()) return t_myTask;
        thread = pthread_self();
    }
    for (U32 i = 0; i < kRecords; i++) {
        if (i == MAINTHREAD - 1) continue;
        if (s_tasks[i].ThreadID != 0 && pthread_equal(s_tasks[i].ThreadID, thread)) return (TASK)i + 1;
    }
    return MAINTHREAD;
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
    pthread_mutex_lock(&KickOffMutex);
    if (!prepareStack(rec)) {
        pthread_mutex_unlock(&KickOffMutex);
        return -lsTASK_MEMORY;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    struct sched_param sp;
    memset(&sp, 0, sizeof sp);
    sp.sched_priority = rec->TaskParam.TParamPriority;
    if (pthread_attr_setstack(&attr, rec->TaskStackPtr, rec->TaskStackSize) != 0 ||
        pthread_attr_setschedpolicy(&attr, sp.sched_priority ? SCHED_FIFO : SCHED_OTHER) != 0 ||
        pthread_attr_setschedparam(&attr, &sp) != 0) {
        pthread_attr_destroy(&attr);
        pthread_mutex_unlock(&KickOffMutex);
        return -lsTASK_PARAMS;
    }

    rec->bStackUsed = TRUE;
    s_bKickedOff = FALSE;
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, TASK_KickOff, rec);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        pthread_mutex_unlock(&KickOffMutex);
        return -lsTASK_START;
    }
    rec->ThreadID = thread;
    pthread_setname_np(thread, get_task_name((U32)task));  // names over 15 characters are refused

    L_TASK_Deactivate();
    while (!s_bKickedOff) pthread_cond_wait(&KickOffCond, &KickOffMutex);
    L_TASK_Activate();
    pthread_mutex_unlock(&KickOffMutex);
    return lsSUCCESS;
}

S32 L_TASK_Terminate(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    pthread_t thread = rec->ThreadID;
    rec->ThreadID = 0;
    if (thread == 0) return lsSUCCESS;
    if (pthread_equal(thread, pthread_self())) {
        TASK_Exit(SIGUSR2);
    }
    pthread_kill(thread, SIGUSR2);
    return lsSUCCESS;
}

void L_TASK_Activate(void) {
    if (!s_tasks) return;
    TASK_INFO* rec = ownRecord();
    rec->active_count++;
    nowTimeval(&rec->activ_time);
}

void L_TASK_Deactivate(void) {
    if (!s_tasks) return;
    TASK_INFO* rec = t_myTask ? recordOf(t_myTask) : ownRecord();
    struct timeval now;
    nowTimeval(&now);
    long usec = (long)(now.tv_usec - rec->activ_time.tv_usec) + rec->accum_time.tv_usec;
    time_t sec = now.tv_sec - rec->activ_time.tv_sec + rec->accum_time.tv_sec;
    while (usec < 0) {
        usec += 1000000;
        sec--;
    }
    while (usec >= 1000000) {
        usec -= 1000000;
        sec++;
    }
    rec->accum_time.tv_sec = sec;
    rec->accum_time.tv_usec = (suseconds_t)usec;
    rec->active_count--;
}

S32 L_TASK_LockMutex(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    if (rec->ThreadID) pthread_mutex_lock(&rec->TaskMutex);
    return lsSUCCESS;
}

S32 L_TASK_UnlockMutex(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    if (rec->ThreadID) pthread_mutex_unlock(&rec->TaskMutex);
    return lsSUCCESS;
}

S32 L_TASK_SignalConditional(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    if (!rec->ThreadID) return lsSUCCESS;
    // Passing through the lock orders us after a waiter's test of its condition: it either saw
    // what we changed or sleeps already and gets the wake below.
    pthread_mutex_lock(&rec->TaskMutex);
    pthread_mutex_unlock(&rec->TaskMutex);
    // Every thread that is not a task shares record 74, so more than one may wait on it:
    // wake them all and let each test its own condition.
    pthread_cond_broadcast(&rec->TaskCond);
    return lsSUCCESS;
}

S32 L_TASK_WaitConditional(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    L_TASK_Deactivate();
    pthread_cond_wait(&rec->TaskCond, &rec->TaskMutex);
    L_TASK_Activate();
    return lsSUCCESS;
}

S32 L_TASK_WaitConditionalTimed(TASK task, const struct timespec* deadline) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    L_TASK_Deactivate();
    int rc = pthread_cond_timedwait(&rec->TaskCond, &rec->TaskMutex, deadline);
    L_TASK_Activate();
    return rc == 0 ? lsSUCCESS : -lsTIMEOUT;
}

S32 L_TASK_GetPriority(TASK task) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    return 100 - recordOf(task)->TaskParam.TParamPriority;
}

S32 L_TASK_SetPriority(TASK task, PRIORITY priority) {
    task = resolve(task);
    if (!validTask(task)) return -lsTASK_INVALID;
    TASK_INFO* rec = recordOf(task);
    if (priority != 0) rec->TaskParam.TParamPriority = (PRIORITY)mapPriority(priority);
    if (rec->ThreadID) {
        S32 mapped = rec->TaskParam.TParamPriority;
        struct sched_param sp;
        memset(&sp, 0, sizeof sp);
        sp.sched_priority = mapped;
        if (pthread_setschedparam(rec->ThreadID, mapped ? SCHED_FIFO : SCHED_OTHER, &sp) != 0)
            return -lsTASK_PARAMS;
    }
    return lsSUCCESS;
}

void L_TASK_Debug(void) {
    if (!s_tasks) return;
    struct timeval now;
    nowTimeval(&now);
    // Active time of each record, including a span that is still running; spare records only
    // when they exist.
    U64 times[kRecords] = {};
    U64 total = 0;
    U32 records = 0;
    for (U32 i = 0; i < kRecords; i++) {
        if (!validTask((TASK)i + 1)) continue;
        records++;
        const TASK_INFO* rec = &s_tasks[i];
        U64 t = (U64)rec->accum_time.tv_sec * 1000000 + (U64)rec->accum_time.tv_usec;
        if (rec->active_count > 0)
            t += (U64)((now.tv_sec - rec->activ_time.tv_sec) * 1000000 +
                       (now.tv_usec - rec->activ_time.tv_usec));
        times[i] = t;
        total += t;
    }
    log_me("run time %d.%06d accumulated time %d.%06d", (int)now.tv_sec, (int)now.tv_usec,
           (int)(total / 1000000), (int)(total % 1000000));
    log_me("task information (%d total)", (int)records);
    for (U32 i = 0; i < kRecords; i++) {
        if (!validTask((TASK)i + 1)) continue;
        TASK_INFO* rec = &s_tasks[i];
        int share = total ? (int)(times[i] * 100 / total) : -1;
        int locked = L_OS_iIsLocked(&rec->TaskMutex);
        log_me("  %02d %s: active %d time (%d%%) %d.%06d priority %d pthread ID #%lu mutex.lock %d",
               (int)i + 1, get_task_name(i + 1), rec->active_count, share, (int)(times[i] / 1000000),
               (int)(times[i] % 1000000), rec->TaskParam.TParamPriority, (unsigned long)rec->ThreadID,
               locked);
    }
}

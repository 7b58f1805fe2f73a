#include "runtime/l_timer.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_utils.h"

namespace {

TIMER_INFO* s_timers = nullptr;
pthread_mutex_t TimerMutex = PTHREAD_MUTEX_INITIALIZER;
int timer_pipe_handles[2] = {-1, -1};
pthread_t timer_thread_id = 0;
std::atomic<U32> timer_fired_count{0};
std::atomic<U32> timer_queue_count{0};

// Expiries are aimed at the timer thread, so that they never interrupt a task's system calls.
pthread_mutex_t s_tidMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t s_tidCond = PTHREAD_COND_INITIALIZER;
pid_t s_timerTid = 0;

void timerSignalHandler(int, siginfo_t* info, void*) {
    if (info->si_code != SI_TIMER) return;
    TIMER_INFO* timer = static_cast<TIMER_INFO*>(info->si_value.sival_ptr);
    if (!timer) return;
    int savedErrno = errno;
    timer_fired_count++;
    timer->timer_fired_count++;
    if (timer->u8TimerSignal.fetch_add(1) == 0) {
        timer_queue_count++;
        timer->timer_queue_count++;
        // A pointer is far below the pipe's atomic-write size.
        ssize_t n = write(timer_pipe_handles[1], &timer, sizeof timer);
        (void)n;
    }
    errno = savedErrno;
}

void* timerThread(void*) {
    L_UTILS_vSetRealtime("timer", 98);
    pthread_detach(pthread_self());
    pthread_mutex_lock(&s_tidMutex);
    s_timerTid = (pid_t)syscall(SYS_gettid);
    pthread_cond_signal(&s_tidCond);
    pthread_mutex_unlock(&s_tidMutex);
    for (;;) {
        TIMER_INFO* timer = nullptr;
        ssize_t n = read(timer_pipe_handles[0], &timer, sizeof timer);
        if (n < 0 && errno == EINTR) continue;
        if (n != (ssize_t)sizeof timer) break;
        timer->u8TimerSignal = 0;
        switch (timer->u8TimerState.load()) {
            case TMRST_RUNNING:
                timer->u8TimerState = TMRST_IDLE;
                L_SEMA_Signal(timer->Semaphore);
                break;
            case TMRST_CYCLING:
                L_SEMA_Signal(timer->Semaphore);
                break;
            default:
                break;
        }
    }
    return nullptr;
}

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

void disarm(TIMER_INFO* timer) {
    if (!timer->bTimerCreated) return;
    struct itimerspec spec;
    memset(&spec, 0, sizeof spec);
    timer_settime(timer->TimerID, 0, &spec, nullptr);
}

void clearRecord(TIMER_INFO* timer) {
    timer->u8TimerState = TMRST_IDLE;
    timer->u8TimerSignal = 0;
    timer->OwningTaskID = 0;
    timer->Semaphore = 0;
    timer->timer_fired_count = 0;
    timer->timer_queue_count = 0;
}

}  // namespace

S32 TIMER_Init(void) {
    s_timers = new TIMER_INFO[LSVC_NTMRS];
    for (U32 i = 0; i < LSVC_NTMRS; i++) {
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
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGUSR1, &sa, nullptr);

    timer_thread_id = L_UTILS_threadCreateSimpleThread("timer", timerThread, nullptr);
    if (!timer_thread_id) {
        close(timer_pipe_handles[0]);
        close(timer_pipe_handles[1]);
        delete[] s_timers;
        s_timers = nullptr;
        return -lsNO_TIMER;
    }
    pthread_mutex_lock(&s_tidMutex);
    while (!s_timerTid) pthread_cond_wait(&s_tidCond, &s_tidMutex);
    pthread_mutex_unlock(&s_tidMutex);

    for (U32 i = 0; i < LSVC_NTMRS; i++) createPlatformTimer(&s_timers[i]);
    return lsSUCCESS;
}

TIMER_INFO* L_TIMER_Allocate(void) {
    if (!s_timers) return nullptr;
    TIMER_INFO* found = nullptr;
    pthread_mutex_lock(&TimerMutex);
    for (U32 i = 0; i < LSVC_NTMRS; i++) {
        if (s_timers[i].OwningTaskID == 0) {
            found = &s_timers[i];
            disarm(found);
            clearRecord(found);
            found->OwningTaskID = L_TASK_GetID(0);
            break;
        }
    }
    pthread_mutex_unlock(&TimerMutex);
    return found;
}

S32 L_TIMER_InitTimer(TIMER_INFO* timer, TASK owner) {
    clearRecord(timer);
    timer->bTimerCreated = FALSE;
    timer->OwningTaskID = owner;
    return createPlatformTimer(timer) ? lsSUCCESS : -lsNO_TIMER;
}

TIMER_INFO* L_TIMER_Start(TIMER_INFO* timer, U32 start, U32 recur, SEMA sema) {
    if (!timer) timer = L_TIMER_Allocate();
    if (!timer) return nullptr;
    if (timer->OwningTaskID != L_TASK_GetID(0)) return nullptr;

    if (timer->u8TimerState != TMRST_IDLE) {
        disarm(timer);
        timer->u8TimerState = TMRST_IDLE;
    }
    if (sema >= 0) timer->Semaphore = sema;
    SEMA s = timer->Semaphore;
    if (s) L_SEMA_SetPending(s);

    struct itimerspec spec;
    if (start == 0) {
        L_SEMA_Signal(s);
        if (recur == 0) return timer;
        L_CLOCK_StoreTimerspec(&spec, recur, recur);
    } else {
        L_CLOCK_StoreTimerspec(&spec, start, recur);
    }
    timer->u8TimerState = recur > 0 ? TMRST_CYCLING : TMRST_RUNNING;
    timer_settime(timer->TimerID, 0, &spec, nullptr);
    return timer;
}

S32 L_TIMER_Stop(TIMER_INFO* timer) {
    if (!timer || timer->OwningTaskID != L_TASK_GetID(0)) return -lsTIMER_ILLEGAL;
    if (timer->u8TimerState == TMRST_IDLE) return -lsTIMER_INACTIVE;
    disarm(timer);
    timer->u8TimerState = TMRST_IDLE;
    return lsSUCCESS;
}

S32 L_TIMER_Release(TIMER_INFO* timer) {
    if (!s_timers) return -lsTIMER_UNINIT;
    if (!timer || timer->OwningTaskID != L_TASK_GetID(0)) return -lsTIMER_ILLEGAL;
    if (timer->u8TimerState != TMRST_IDLE) {
        disarm(timer);
        timer->u8TimerState = TMRST_IDLE;
    }
    pthread_mutex_lock(&TimerMutex);
    timer->OwningTaskID = 0;
    pthread_mutex_unlock(&TimerMutex);
    return lsSUCCESS;
}

U32 L_TIMER_GetRemaining(TIMER_INFO* timer) {
    if (!timer || timer->u8TimerState == TMRST_IDLE || !timer->bTimerCreated) return 0;
    struct itimerspec spec;
    if (timer_gettime(timer->TimerID, &spec) != 0) return 0;
    return L_CLOCK_ScanTimerspec(&spec);
}

U32 L_TIMER_GetElapsed(U32* ptrTicks) {
    U32 now = (U32)L_CLOCK_qwGetTimeInTicks();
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
        U8 state = t->u8TimerState.load();
        TASK owner = t->OwningTaskID.load();
        SEMA s = t->Semaphore.load();
        log_me("  %02d: %s %squeued owner task #%d (%s) semaphore #%d (%s) fired %d queued %d", (int)i + 1,
               state < 3 ? kStates[state] : "?", t->u8TimerSignal.load() ? "" : "not ", owner,
               get_task_name((U32)owner), s, get_semaphore_name((U32)s), (int)t->timer_fired_count.load(),
               (int)t->timer_queue_count.load());
    }
}

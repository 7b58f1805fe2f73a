#pragma once
// Software timers that signal a semaphore once or periodically.

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

enum TIMER_STATE : U8 { TMRST_IDLE = 0, TMRST_RUNNING = 1, TMRST_CYCLING = 2 };

struct TIMER_INFO {
    std::atomic<U8> u8TimerState;
    std::atomic<U8> u8TimerSignal;  // an expiry is queued to the timer thread
    std::atomic<TASK> OwningTaskID;
    std::atomic<SEMA> Semaphore;
    timer_t TimerID;
    BOOLEAN bTimerCreated;
    std::atomic<U32> timer_fired_count;
    std::atomic<U32> timer_queue_count;
    // Each arming (start, stop, release) gets a new generation; an expiry queued under an older
    // one, or seen before the arming's first due time, belongs to a former arming and is dropped.
    std::atomic<U32> u32Generation;
    U64 u64FirstDueNanos;  // L_CLOCK time of the first expiry of the current arming
    // On the test clock (L_CLOCK_vStartTestClock) the timer is not armed on the platform:
    // u64FirstDueNanos is its next expiry, moved on by the period.
    U64 u64PeriodNanos;
    BOOLEAN bTestClock;
    pthread_mutex_t TimerLock;  // orders the owner's arming against the timer thread
};

S32 TIMER_Init(void);
TIMER_INFO* L_TIMER_Allocate(void);
S32 L_TIMER_InitTimer(TIMER_INFO* timer, TASK owner);
TIMER_INFO* L_TIMER_Start(TIMER_INFO* timer, U32 start, U32 recur, SEMA sema);
S32 L_TIMER_Stop(TIMER_INFO* timer);
S32 L_TIMER_Release(TIMER_INFO* timer);
U32 L_TIMER_GetRemaining(TIMER_INFO* timer);
U32 L_TIMER_GetElapsed(U32* ptrTicks);
void L_TIMER_Debug(void);

// Between the runtime's modules (see L_CLOCK_vStartTestClock): moves the running timers onto the
// test clock or back onto the platform's, with the time left to each; expires those due by `now`
// on the test clock; the earliest expiry to come on it (~0 when none).
void TIMER_vSwitchClock(BOOLEAN toTestClock, U64 now);
void TIMER_vExpireTestClock(U64 now);
U64 TIMER_qwNextTestExpiry(void);
// Stops and frees every timer, whoever owns it: for a test process between its tests.
void TIMER_vReleaseAll(void);

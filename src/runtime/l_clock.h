#pragma once
// The monotonic clock, counted from its first reading by the program.
//
// The test clock: while it runs, the clock reads a virtual time that only
// L_CLOCK_vAdvanceTestClock moves, timers expire on it, and the timed waits and sleeps of tasks
// end on it. Threads that are not tasks still wait in real time. It is never started in the
// program, where the clock costs one more test of a flag.

#include <pthread.h>
#include <time.h>

#include "runtime/types.h"

U64 L_CLOCK_qwGetTimeInNans(void);
U64 L_CLOCK_qwGetTimeInMicros(void);
U64 L_CLOCK_qwGetTimeInMillis(void);
U64 L_CLOCK_qwGetTimeInTicks(void);
// Seconds since 1970, as time(); the test clock moves them on with the monotonic clock.
time_t L_CLOCK_tGetWallTime(void);
// Absolute deadlines on the monotonic clock for the timed waits.
void L_CLOCK_PrepTimeoutTicks(struct timespec* ts, TICKS ticks);
void L_CLOCK_PrepTimeoutSeconds(struct timespec* ts, U32 seconds);
void L_CLOCK_StoreTimerspec(struct itimerspec* spec, U32 start, U32 recur);
U32 L_CLOCK_ScanTimerspec(const struct itimerspec* spec);
// A termination of the calling task ends the sleep (and the thread).
void L_CLOCK_Sleep(TICKS ticks);
// Now as a deadline of the caller's timed waits (see PrepTimeout).
void CLOCK_internalGetTimespec(struct timespec* ts);

// Starts the test clock at the clock's present reading (and stops it again). Timers that run
// and tasks that wait carry over in both directions; the clock never goes back.
void L_CLOCK_vStartTestClock(void);
void L_CLOCK_vStopTestClock(void);
BOOLEAN L_CLOCK_bTestClock(void);
// Moves the test clock on to `nanos` (L_CLOCK_qwGetTimeInNans reading; never back): timers due
// by then expire, and waits and sleeps due by then end.
void L_CLOCK_vAdvanceTestClock(U64 nanos);
// The earliest expiry or end of a wait still to come on the test clock; ~0 when none.
U64 L_CLOCK_qwNextTestEvent(void);
// Waits until every task but the caller is blocked in a runtime wait with nothing to wake it, or
// at most realMs milliseconds; TRUE when they are. Threads that are not tasks are not waited for.
BOOLEAN L_CLOCK_bSettleTestClock(U32 realMs);
// Logs the tasks that L_CLOCK_bSettleTestClock found still running.
void L_CLOCK_vLogBusyTasks(void);

// Between the runtime's modules.
// A real reading of the platform's clock (nanoseconds since the first reading), for spin limits
// and the order of events.
U64 CLOCK_qwRealNans(void);
// Under the test clock, waits of tasks go through here (see L_TASK_CondWait): -1 when the test
// clock is off, else as pthread_cond_timedwait with the deadline on the test clock.
int CLOCK_iTestCondWait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline);
// The waiters of cond under the test clock are about to be woken.
void CLOCK_vTestWoken(pthread_cond_t* cond);
// A deadline of the clock as one of the platform's monotonic clock; buf when converted.
const struct timespec* CLOCK_pPlatformDeadline(const struct timespec* deadline, struct timespec* buf);
// A task thread has ended.
void CLOCK_vTaskEnded(void);

#pragma once
// The monotonic clock, counted from its first reading by the program.
//
// The test clock: while it runs, the clock reads a virtual time that only the thread that
// started it moves on (L_CLOCK_bRunTestClock, or its own runtime waits), timers expire on it, and
// the timed waits and sleeps of tasks end on it. Other threads that are not tasks still wait in
// real time. It is never started in the program, where the clock costs one more test of a flag.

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
// and tasks that wait carry over in both directions; the clock never goes back. The thread that
// starts it drives it: its own runtime waits and sleeps move the clock on as L_CLOCK_bRunTestClock
// does until they end, so that a test waiting for the unit waits on the unit's time.
void L_CLOCK_vStartTestClock(void);
void L_CLOCK_vStopTestClock(void);
BOOLEAN L_CLOCK_bTestClock(void);
// Whether the test clock runs and the caller is the thread that started it.
BOOLEAN L_CLOCK_bDrivesTestClock(void);
// Moves the test clock on to `nanos` (a L_CLOCK_qwGetTimeInNans reading) event by event: at each
// timer expiry and end of a timed wait or sleep on the way it lets the tasks run until all wait
// in the runtime again, as they would have in that time; so it does before the first step and
// after the last. With pDone it stops early, once pDone(pArg) holds with the tasks at rest, and
// returns its last answer; FALSE without it. Never moves the clock back.
BOOLEAN L_CLOCK_bRunTestClock(U64 nanos, BOOLEAN (*pDone)(void*), void* pArg);
// The times tasks did not come to rest within 30 s of real time (each logged with the tasks still
// running): a task blocked outside the runtime's waits, where the test clock cannot follow it.
U32 L_CLOCK_u32TestClockStalls(void);

// Between the runtime's modules.
// A real reading of the platform's clock (nanoseconds since the first reading), for spin limits
// and the order of events.
U64 CLOCK_qwRealNans(void);
// Under the test clock, runtime waits go through here (see L_TASK_CondWait): -1 when the test
// clock is off or the caller waits in real time, else as pthread_cond_timedwait with the deadline
// on the test clock.
int CLOCK_iTestCondWait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline);
// Whether the caller's waits follow the test clock (it runs, and the caller is a task or drives it).
BOOLEAN CLOCK_bWaitsOnTestClock(void);
// The waiters of cond under the test clock are about to be woken.
void CLOCK_vTestWoken(pthread_cond_t* cond);
// A deadline of the clock as one of the platform's monotonic clock; buf when converted.
const struct timespec* CLOCK_pPlatformDeadline(const struct timespec* deadline, struct timespec* buf);
// A task thread has ended.
void CLOCK_vTaskEnded(void);

#include "runtime/l_clock.h"

#include <errno.h>

#include <mutex>

#include "runtime/l_task.h"

namespace {

struct timespec s_StartTimespec;
std::once_flag s_startOnce;

void rawMonotonic(struct timespec* ts) {
    clock_gettime(CLOCK_MONOTONIC, ts);
}

U64 nanosSinceStart() {
    struct timespec now;
    CLOCK_internalGetTimespec(&now);
    return (U64)(now.tv_sec - s_StartTimespec.tv_sec) * 1000000000ULL + (U64)now.tv_nsec -
           (U64)s_StartTimespec.tv_nsec;
}

void addMillis(struct timespec* ts, U64 ms) {
    ts->tv_sec += (time_t)(ms / 1000);
    ts->tv_nsec += (long)((ms % 1000) * 1000000);
    if (ts->tv_nsec >= 1000000000L) {
        ts->tv_sec += 1;
        ts->tv_nsec -= 1000000000L;
    }
}

}  // namespace

void CLOCK_internalGetTimespec(struct timespec* ts) {
    std::call_once(s_startOnce, [] { rawMonotonic(&s_StartTimespec); });
    rawMonotonic(ts);
}

U64 L_CLOCK_qwGetTimeInNans(void) {
    return nanosSinceStart();
}
U64 L_CLOCK_qwGetTimeInMicros(void) {
    return nanosSinceStart() / 1000;
}
U64 L_CLOCK_qwGetTimeInMillis(void) {
    return nanosSinceStart() / 1000000;
}
U64 L_CLOCK_qwGetTimeInTicks(void) {
    return nanosSinceStart() / 1000000;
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
    struct timespec req = {(time_t)(ticks / 1000), (long)(ticks % 1000) * 1000000}, rem;
    while (nanosleep(&req, &rem) != 0 && errno == EINTR) {
        L_TASK_ExitIfTerminated();  // a termination interrupts the sleep
        req = rem;
    }
}

#pragma once
// The monotonic clock, counted from its first reading by the program.

#include <time.h>

#include "runtime/types.h"

U64 L_CLOCK_qwGetTimeInNans(void);
U64 L_CLOCK_qwGetTimeInMicros(void);
U64 L_CLOCK_qwGetTimeInMillis(void);
U64 L_CLOCK_qwGetTimeInTicks(void);
// Absolute deadlines on the monotonic clock for the timed waits.
void L_CLOCK_PrepTimeoutTicks(struct timespec* ts, TICKS ticks);
void L_CLOCK_PrepTimeoutSeconds(struct timespec* ts, U32 seconds);
void L_CLOCK_StoreTimerspec(struct itimerspec* spec, U32 start, U32 recur);
U32 L_CLOCK_ScanTimerspec(const struct itimerspec* spec);
void L_CLOCK_Sleep(TICKS ticks);
void CLOCK_internalGetTimespec(struct timespec* ts);

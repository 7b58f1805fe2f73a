/*
 * Narrows the 64-bit readings of the monotonic clock to 32 bits and keeps the settings of three
 * fine timers.
 */
#include "runtime/h_tick.h"

#include "runtime/l_clock.h"

namespace {
struct FineTimer {
    U32 fineTicks;
    H_TICK_FINE_CALLBACK callback;
};
FineTimer s_fineTimers[3];
}  // namespace

U32 H_TICK_u32ReadFreeRunningTimer(void) {
    return (U32)L_CLOCK_qwGetTimeInMicros() / 200;
}
U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks(void) {
    return (U32)L_CLOCK_qwGetTimeInTicks();
}
U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds(void) {
    return (U32)L_CLOCK_qwGetTimeInMillis();
}
// Unsigned subtraction stays right across one wrap at 2^32: start 0xFFFFFFF0 and end 0x10 give 32.
U32 H_TICK_u32ElapsedTime(U32 start, U32 end) {
    return end - start;
}

void H_TICK_vSetFineTimer(U32 number, U32 fineTicks, H_TICK_FINE_CALLBACK callback) {
    if (number > 2) return;
    s_fineTimers[number].fineTicks = fineTicks;
    s_fineTimers[number].callback = callback;
}

void H_TICK_vHandleTick(void) {}

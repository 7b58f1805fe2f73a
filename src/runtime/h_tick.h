#pragma once
// 32-bit readings of the monotonic clock for the application.

#include "runtime/types.h"

typedef void (*H_TICK_FINE_CALLBACK)(void);

U32 H_TICK_u32ReadFreeRunningTimer(void);
U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks(void);
U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds(void);
U32 H_TICK_u32ElapsedTime(U32 start, U32 end);
void H_TICK_vSetFineTimer(U32 number, U32 fineTicks, H_TICK_FINE_CALLBACK callback);
void H_TICK_vHandleTick(void);

#pragma once
// Semaphores: two-state events with at most one waiting task.

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

S32 SEMA_Init(void);
S32 L_SEMA_Signal(SEMA sema);
S32 L_SEMA_SignalMultiple(const SEMA* list);
S32 L_SEMA_SetPending(SEMA sema);
S32 L_SEMA_SetPendingMultiple(const SEMA* list);
S32 L_SEMA_Wait(SEMA sema);
S32 L_SEMA_WaitTicks(SEMA sema, TICKS ticks);
S32 L_SEMA_WaitSeconds(SEMA sema, S32 seconds);
// Returns the semaphore of the list (ending with 0) that fired earliest; clears only that one.
S32 L_SEMA_WaitMultiple(const SEMA* list);
S32 L_SEMA_GetWaitingTaskID(SEMA sema);
// Clears the waiting mark of every semaphore the given task waits on (its termination).
void L_SEMA_vReleaseWaits(TASK task);
void L_SEMA_Debug(void);

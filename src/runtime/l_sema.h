#pragma once
// Semaphores: two-state events (fired or clear) with at most one waiting task.
//
// Results are 0 or a negated LINUX_SVC_RETURN_CODES value; ids run from 1 to 339 and lists end
// with 0 (entries outside 1 to 339 are skipped, each semaphore at most once). Any thread may
// signal; a semaphore belongs to one waiting task. Each semaphore has its own plain mutex, taken
// only inside these calls (lock order: queue or mailbox, then semaphore, then the waiting task's
// own lock); no lock is held on return. Nothing is allocated or freed.

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

S32 SEMA_Init(void);
// Fires the semaphore and wakes its waiter. -lsSEMA_OVERRUN when it has fired already and is
// untaken (the two merge, nothing changes); -lsSEMA_INVALID for a bad id. Never blocks.
S32 L_SEMA_Signal(SEMA sema);
// Signals every valid entry; ones already fired are skipped without error. -lsSEMA_INVALID for a
// missing list or one without a valid entry.
S32 L_SEMA_SignalMultiple(const SEMA* list);
// Clears a fired semaphore so that only a later signal counts; nothing while a task waits on it.
// 0, or -lsSEMA_INVALID.
S32 L_SEMA_SetPending(SEMA sema);
S32 L_SEMA_SetPendingMultiple(const SEMA* list);
// A wait of a task terminated meanwhile (L_TASK_Terminate) does not return: the thread ends.
// Blocks without limit until the semaphore fires, then clears it. 0; -lsSEMA_WAIT_CONFLICT
// (nothing changed) when a task, the caller included, waits on it already; -lsSEMA_INVALID.
S32 L_SEMA_Wait(SEMA sema);
// The same with a time limit from now: -lsTIMEOUT when it passes first (the semaphore is left
// clear and unowned; a later signal is kept for the next wait).
S32 L_SEMA_WaitTicks(SEMA sema, TICKS ticks);
S32 L_SEMA_WaitSeconds(SEMA sema, S32 seconds);
// Blocks without limit until one listed semaphore fires and returns the one that fired earliest
// (a positive id; on equal times the earlier in the list); clears only that one, the others stay
// fired for the following waits. -lsSEMA_WAIT_CONFLICT when any listed one is waited on already
// (nothing changed); -lsSEMA_INVALID for a missing list or one without a valid entry.
S32 L_SEMA_WaitMultiple(const SEMA* list);
// The waiting task's id; else -lsSEMA_DONE when fired, -lsSEMA_PENDING when clear;
// -lsSEMA_INVALID for a bad id.
S32 L_SEMA_GetWaitingTaskID(SEMA sema);
// Clears the waiting mark of every semaphore the given task waits on (its termination); the
// fired bits stay.
void L_SEMA_vReleaseWaits(TASK task);
// The semaphore section of the state dump; reads the records without their locks.
void L_SEMA_Debug(void);

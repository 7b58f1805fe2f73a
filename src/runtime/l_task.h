#pragma once
// Tasks: one platform thread per entry of the task table.

#include <pthread.h>
#include <sys/time.h>
#include <time.h>

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

// Set from the command line; a disabled task is not started. By task id - 1, the spare records
// included.
extern BOOLEAN task_disabled[LSVC_NTASKS + 1 + LSVC_NSPARETASKS];

S32 TASK_Init(void);
// The task id of `thread`, or of the caller for 0; 74 (MAINTHREAD) for every thread that is not a
// running task. For the caller this is a thread-local read.
TASK L_TASK_GetID(pthread_t thread);
// The caller's identity for ownership of runtime locks: a number of its own for every thread
// (never 0), unlike L_TASK_GetID, which gives all threads that are not tasks the id 74.
S32 L_TASK_GetLockID(void);
S32 L_TASK_Start(TASK task);
// Ends a task (0: the caller, which then never returns). The record reads as not running at once
// and the semaphores the task waits on are released, so it can be started again right away.
// Another task's thread ends at its next runtime call that can block (semaphore, mailbox, queue
// and memory waits, L_MUTEX_LockWait, L_CLOCK_Sleep), where a waiting one is woken; SIGUSR2, whose
// handler does nothing, interrupts a plain system call so that the task gets there. No signal
// handler ends a thread. Locks the task holds in its own code stay held. 0, or -lsTASK_INVALID.
S32 L_TASK_Terminate(TASK task);
// Whether the calling task has been terminated by another.
BOOLEAN L_TASK_bTerminated(void);
// Ends the calling thread when its task has been terminated, else returns. Call with no runtime
// lock held.
void L_TASK_ExitIfTerminated(void);
// pthread_cond_wait/timedwait with `mutex` held (null deadline: no limit), the caller counted as
// inactive meanwhile. 0 when woken, ETIMEDOUT, or ECANCELED when the calling task has been
// terminated: the caller then releases its locks, leaves shared state as it found it and calls
// L_TASK_ExitIfTerminated.
int L_TASK_CondWait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline);
// Wakes the waiters of a condition that tasks wait on with L_TASK_CondWait: one, or all. Under
// the test clock every waiter wakes, and the clock counts them as running again.
void L_TASK_CondWake(pthread_cond_t* cond, BOOLEAN all);
void L_TASK_Activate(void);
void L_TASK_Deactivate(void);
S32 L_TASK_LockMutex(TASK task);
S32 L_TASK_UnlockMutex(TASK task);
S32 L_TASK_SignalConditional(TASK task);
S32 L_TASK_WaitConditional(TASK task);
S32 L_TASK_WaitConditionalTimed(TASK task, const struct timespec* deadline);
// Off the test clock a waiter reads the task's wake ticket, looks at its condition, and sleeps
// with the ticket until L_TASK_SignalConditional (or a termination) wakes the task or the
// deadline (null: none) passes: -lsTIMEOUT then. A wake between the reading and the sleep
// ends the sleep at once. The caller holds no lock.
U32 L_TASK_u32WakeTicket(TASK task);
S32 L_TASK_WaitWake(TASK task, U32 ticket, const struct timespec* deadline);
S32 L_TASK_GetPriority(TASK task);
S32 L_TASK_SetPriority(TASK task, PRIORITY priority);
void L_TASK_Debug(void);

// Task threads that have not ended yet, terminated ones included.
U32 L_TASK_u32Threads(void);

// Between the runtime's modules (see L_CLOCK_vStartTestClock): wakes every task where it waits
// in a runtime call, so that it looks at its condition again; logs the running tasks but these.
void TASK_vWakeWaiters(void);
void TASK_vLogRunningExcept(const TASK* blocked, U32 count);

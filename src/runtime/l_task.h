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
TASK L_TASK_GetID(pthread_t thread);
S32 L_TASK_Start(TASK task);
S32 L_TASK_Terminate(TASK task);
void L_TASK_Activate(void);
void L_TASK_Deactivate(void);
S32 L_TASK_LockMutex(TASK task);
S32 L_TASK_UnlockMutex(TASK task);
S32 L_TASK_SignalConditional(TASK task);
S32 L_TASK_WaitConditional(TASK task);
S32 L_TASK_WaitConditionalTimed(TASK task, const struct timespec* deadline);
S32 L_TASK_GetPriority(TASK task);
S32 L_TASK_SetPriority(TASK task, PRIORITY priority);
void L_TASK_Debug(void);

#pragma once
// Numbered mutexes that their owning task may lock again.

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

S32 MUTEX_Init(void);
S32 L_MUTEX_LockWait(MUTEX mutex);
S32 L_MUTEX_Lock(MUTEX mutex);
S32 L_MUTEX_LockTime(MUTEX mutex, TICKS ticks);
S32 L_MUTEX_Unlock(MUTEX mutex);
S32 L_MUTEX_GetOwnerTaskID(MUTEX mutex);
void L_MUTEX_Debug(void);

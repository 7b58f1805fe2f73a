#pragma once
// Runtime utilities: helper threads, the system date, the data directory, number texts.

#include <pthread.h>

#include "runtime/types.h"

pthread_t L_UTILS_threadCreateSimpleThread(const char* name, void* (*start)(void*), void* arg);
void L_UTILS_vSetSysDate(U32 seconds);
const char* L_UTILS_cpGetPathnamePtr(void);
char* itoa(S32 value, char* out, S32 radix);
U32 atoh(const char* text);
void show_linux_priority(const char* name);
// Raises the calling helper thread to real-time FIFO scheduling; logs when refused.
void L_UTILS_vSetRealtime(const char* name, int priority);
void kdebug(void);

#pragma once
// Runtime utilities: helper threads, the system date, the data directory, number texts.

#include <pthread.h>

#include <string>

#include "runtime/types.h"

pthread_t L_UTILS_threadCreateSimpleThread(const char* name, void* (*start)(void*), void* arg);
void L_UTILS_vSetSysDate(U32 seconds);
// The same, telling whether the time was taken: false when it lies within an hour of the last
// one taken. Off the unit the time is only remembered; the clock is never set.
BOOLEAN L_UTILS_bSetSysDate(U32 seconds);
// The last time taken (seconds since 1970), 0 before any.
U32 L_UTILS_u32LastSysDate(void);
// Runs the program argv[0] (a full path) with the argument list, without a shell, and waits for
// it: its wait status, or -1 when no process could be started. Its output goes to /dev/null, its
// error output too with bQuietErrors.
int L_UTILS_nRunProgram(const char* const* argv, BOOLEAN bQuietErrors);
// The same, its standard output read into *pOutput (error output to /dev/null). Output beyond
// u32MaxBytes ends the program (SIGKILL) and gives -1, as does a program that cannot be started.
int L_UTILS_nRunProgramOutput(const char* const* argv, std::string* pOutput, U32 u32MaxBytes);
const char* L_UTILS_cpGetPathnamePtr(void);
char* itoa(S32 value, char* out, S32 radix);
U32 atoh(const char* text);
void show_linux_priority(const char* name);
// Raises the calling helper thread to real-time FIFO scheduling; logs when refused.
void L_UTILS_vSetRealtime(const char* name, int priority);
void kdebug(void);

#pragma once
// The diagnostic log, the state dump and the ways the process ends on its own.

#include <stddef.h>
#include <sys/time.h>

#include <atomic>

#include "runtime/types.h"

// Process-wide settings from the command line.
extern U64 quit_seconds;  // milliseconds; 0 = off
extern U32 opt_fakekey;   // key index, all ones = off
extern U32 debug_seconds;
extern U64 opt_sleeper;  // microseconds
extern BOOLEAN opt_fake_transducer;
extern BOOLEAN opt_nolog;
// Also set by the coprocessor layer when the analogue inputs are missing, from any task.
extern std::atomic<BOOLEAN> opt_noadc;
extern BOOLEAN opt_fsync;
extern BOOLEAN opt_nodisclaimer;
extern BOOLEAN opt_notone;

void log_me(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void bail_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void lm_exit(const char* file, int line, int status);
// Milliseconds of the monotonic clock as a signed 32-bit value, which wraps after 24.8 days.
S32 lm_gettime(struct timeval* tv);
// Installs the SIGINT and SIGTERM handlers and unblocks both; the first thing the process does.
void LOG_vInstallSignalHandlers(void);
// Ends the process through the quit limit once the clock reaches quit_seconds, also when nothing
// is logged; nothing when the limit is off. Called once the runtime tables exist.
void LOG_vStartQuitTimer(void);
// One log line (with its "\r\n") for a clock reading `now` after a previous line at `last`, both
// in milliseconds; cut to `size`. Returns what snprintf returns.
int LOG_iFormatLine(char* out, size_t size, S64 now, S64 last, TASK task, const char* text);
// Whether the quit limit has been reached at the clock reading `now` (milliseconds).
BOOLEAN LOG_bQuitDue(S64 now);
// Writes the dump of all runtime tables to standard error.
void LOG_vStateDump(void);

// Reads the switches; ends the process with status 1 on a bad command line.
void LSVC_vParseCommandLine(int argc, char** argv);
// Creates the runtime objects in their fixed order.
void LSVC_vInitObjects(void);

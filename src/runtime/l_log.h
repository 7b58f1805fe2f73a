#pragma once
// The diagnostic log, the state dump and the ways the process ends on its own.

#include <sys/time.h>

#include "runtime/types.h"

// Process-wide settings from the command line.
extern U64 quit_seconds;  // milliseconds; 0 = off
extern U32 opt_fakekey;   // key index, all ones = off
extern U32 debug_seconds;
extern U64 opt_sleeper;  // microseconds
extern BOOLEAN opt_fake_transducer;
extern BOOLEAN opt_nolog;
extern BOOLEAN opt_noadc;
extern BOOLEAN opt_fsync;
extern BOOLEAN opt_nodisclaimer;
extern BOOLEAN opt_notone;

void log_me(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void bail_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void lm_exit(const char* file, int line, int status);
S32 lm_gettime(struct timeval* tv);
// Writes the dump of all runtime tables to standard error.
void LOG_vStateDump(void);

// Reads the switches; ends the process with status 1 on a bad command line.
void LSVC_vParseCommandLine(int argc, char** argv);
// Creates the runtime objects in their fixed order.
void LSVC_vInitObjects(void);

#pragma once
// Fatal errors: a record in "FATAL.LOG" in the data directory, then the caller resets.

#include "runtime/types.h"

void ERROR_error(const char* file, U32 line, const char* description);
// Records the error at the given source position and resets: the process ends with status 10.
[[noreturn]] void ERROR_vFatal(const char* file, U32 line, const char* description);
// The fatal path of impossible states: records the caller's file and line, then resets.
#define ERROR_FATAL(description) ERROR_vFatal(__FILE__, __LINE__, (description))
// A fault hook: records "rt_raise" and resets.
[[noreturn]] void __rt_raise(void);

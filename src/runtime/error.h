#pragma once
// Fatal errors: a record in "FATAL.LOG" in the data directory, then the caller resets.

#include "runtime/types.h"

void ERROR_error(const char* file, U32 line, const char* description);
// A fault hook: records "rt_raise" and resets.
[[noreturn]] void __rt_raise(void);

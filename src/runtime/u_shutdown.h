#pragma once
// The power-off broadcast: every task published under a "T" key is told to shut down, one at a
// time; the settings-NVRAM task, which saves the settings then, comes last.

#include "runtime/types.h"

// Ticks each task is given to acknowledge.
constexpr U32 SHUTDOWN_ACK_TICKS = 500;

// keepList ends with 0; its tasks are left running. Returns the result of the wait for the
// settings-NVRAM task, 0 when there is none. The caller ends the process.
S32 U_SHUTDOWN_vShutdown(const FOURCHARID* keepList);

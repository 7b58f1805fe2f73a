#pragma once
// The application's start routine; never returns.

#include <atomic>

#include "runtime/types.h"

// Set by the start-up task once its own initialisation is done.
extern std::atomic<BOOLEAN> bStartupTaskInitialized;

void Main(void);

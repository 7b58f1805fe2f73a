#pragma once
// The application's start routine; never returns.

#include <atomic>

#include "runtime/types.h"

// Set by the start-up task once its own initialisation is done.
extern std::atomic<BOOLEAN> bStartupTaskInitialized;

// The standing mailbox-to-semaphore bindings; Main makes them before any task runs.
void MAIN_vBindMailboxes(void);

void Main(void);

#pragma once
// The application's start routine; never returns.

#include <atomic>

#include "runtime/types.h"

// Set by the start-up task once its own initialisation is done, through
// MAIN_vStartupTaskInitialized.
extern std::atomic<BOOLEAN> bStartupTaskInitialized;

// Sets bStartupTaskInitialized and wakes MAIN_vStart, which waits for it.
void MAIN_vStartupTaskInitialized(void);

// The standing mailbox-to-semaphore bindings; Main makes them before any task runs.
void MAIN_vBindMailboxes(void);

// Initialises the settings database, then MAIN_vStart, then sleeps for ever.
void Main(void);
// Main's work after the settings database is initialised: the platform set-up, the mailbox
// bindings and the start of every task, in order. Returns once all are started.
void MAIN_vStart(void);

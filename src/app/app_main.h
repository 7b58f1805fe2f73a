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

// Has every upper folder hand down the functions that lower folders call back (the hooks of
// docs/architecture.md, "Layers"). MAIN_vStart calls it before any task starts; the test programs,
// the corpus replays, the benchmarks and the tools that run the unit's code call it at their start,
// so that the code runs there as in the unit. Idempotent.
void MAIN_vRegisterHooks(void);

// Initialises the settings database, then MAIN_vStart, then sleeps for ever.
void Main(void);
// Main's work after the settings database is initialised: the platform set-up, the mailbox
// bindings and the start of every task, in order. Returns once all are started.
void MAIN_vStart(void);

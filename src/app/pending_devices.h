#pragma once
// TEMPORARY: the device-layer calls the start-up code makes, until the device layers are merged
// (then this file and pending_devices.cpp go, and the callers include the real headers).

// Platform set-up, run once by Main before any task starts.
void H_PLATFORM_vSetup(void);
// Starts the sonar coprocessor and opens the analogue inputs; repeated calls reopen what is missing.
void H_COPROC_vInitialize(void);

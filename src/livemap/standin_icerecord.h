#pragma once
// Stand-in until live mapping is built: the ice-mode recording the mark menu starts.

// Starts ice-mode depth logging at the current position; the stand-in counts the requests.
void T_QUARVIS_LIVE_vIceModeRecord(void);
// Requests since start (test access).
unsigned T_QUARVIS_LIVE_uIceModeRecords(void);

#pragma once
// Stand-in until the card task is built: what the sonar history asks of it.

// The end fill of a reverse playback is done; the card task would move on.
void T_MMC_vSetEndFillDone(void);
// For tests: how often the end fill was reported done.
unsigned T_MMC_uStandinEndFillDone(void);

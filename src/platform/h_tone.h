#pragma once
// The buzzer, for the tone task. It sounds from a start until the next stop.

#include "runtime/types.h"

void H_TONE_vInit(void);
// Opens the buzzer when closed and writes the frequency, truncated to whole hertz. Silent with the
// "notone" switch (an already open buzzer is still written) or without a buzzer device.
void H_TONE_vStartTone(float frequency);
// Closing the buzzer ends the tone. On a PC (a plain file for the buzzer) each tone is logged
// with its frequency and how long it sounded.
void H_TONE_vStopTone(void);

// Told of every start (the frequency) and stop (0) the buzzer is asked for, device or not, unless
// "notone" is set. For tests; null removes it. Runs in the caller of start and stop.
typedef void H_TONE_HOOK(float fHertz);
void H_TONE_vSetHook(H_TONE_HOOK* pHook);

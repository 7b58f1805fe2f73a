#pragma once
// The buzzer, for the tone task. It sounds from a start until the next stop.

#include "runtime/types.h"

void H_TONE_vInit(void);
// Opens the buzzer when closed and writes the frequency, truncated to whole hertz. Silent with the
// "notone" switch (an already open buzzer is still written) or without a buzzer device.
void H_TONE_vStartTone(float frequency);
// Closing the buzzer ends the tone.
void H_TONE_vStopTone(void);

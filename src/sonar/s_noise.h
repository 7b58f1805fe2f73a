#pragma once
// Noise level of a ping: the raw samples after the transmit has died away.

#include "runtime/types.h"
#include "sonar/t_n_process.h"

// Mean raw level (at most 255) after the first 832 us; *pu8Max (when given) gets the largest
// sample. A ping without samples measures 0.
U8 S_NOISE_u8Measure(const PING_DESCRIPTOR* pPing, U8* pu8Max);

#pragma once
// FIR filter matched to the transmit pulse: one weight row per pulse length of 1 to 127 samples.

#include "runtime/types.h"

constexpr U32 S_MATCHEDFILTER_ROWS = 127;
constexpr U32 S_MATCHEDFILTER_TAPS = 64;

// Weight row for a pulse of u32PulseSamples (1 to 127) samples; each row sums to about 128.
// Null outside that range.
const S8* S_MATCHEDFILTER_ps8Weights(U32 u32PulseSamples);
// Pulse length in samples (at most 127) of a transmit of u8TxCycles cycles, stretched.
U32 S_MATCHEDFILTER_u32PulseSamples(U32 u32TxFrequencyHertz, U8 u8TxCycles, U8 u8PulseStretchingFactor);
// Writes u32OutLength outputs; the input must hold u32OutLength bytes. A pulse of one sample or
// less (or no frequency) copies. Output i reads only inputs from i on, so it may work in place.
void S_MATCHEDFILTER_vFilter(const U8* pu8Input, U8* pu8Output, U32 u32OutLength, U32 u32TxFrequencyHertz,
                             U8 u8TxCycles, U8 u8PulseStretchingFactor);

#pragma once
// Stand-in until the process task is built: what the sonar history asks of it.

#include "runtime/types.h"

// The better of the 200 kHz and low-frequency depths, in samples, for the view task: changes
// nothing. Without the process task: the 200 kHz depth when there is one, else the other.
U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 u32DepthSamples200, U32 u32DepthSamplesLF);

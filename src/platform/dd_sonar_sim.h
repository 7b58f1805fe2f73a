#pragma once
// An in-process stand-in for the sonar coprocessor, chosen with TESSIX_SONAR=sim: it takes the
// program download and each transmit block, and answers every used sequence of a block with one
// received block of a synthetic water column (a slowly drifting bottom, a few fish, surface clutter
// and noise), laid out as the real coprocessor's: 4 header bytes, the echoed sequence, the noise
// samples, then the echo samples, one byte each.

#include "runtime/types.h"

// True when the environment asks for the simulated coprocessor.
BOOLEAN DD_SONAR_SIM_bSelected(void);
// Takes a program download; returns the bytes accepted (all of them).
S32 DD_SONAR_SIM_s32LoadProgram(const U8* pu8Image, U32 u32Size);
// Forgets pending replies and the sizes seen so far, as a fresh device.
void DD_SONAR_SIM_vOpen(void);
// Takes a 142-byte transmit block and prepares one reply per used sequence. Returns the bytes
// taken, -1 for a block of another size.
S32 DD_SONAR_SIM_s32Write(const U8* pu8Block, U32 u32Size);
// Copies at most u32Size bytes of the next reply; once the replies of a block are read, the last
// block is answered again, as the coprocessor repeats its set. 0 before the first block. Waits as long as
// sound needs to travel the sampled range, as a real ping does.
S32 DD_SONAR_SIM_s32Read(U8* pu8Buffer, U32 u32Size);
// The simulated bottom depth in metres at a time of the runtime's millisecond clock.
float DD_SONAR_SIM_fBottomDepth(U64 u64Millis);

#pragma once
// Transmit pulse length in carrier cycles by beam, depth and transducer, used when the manual
// cycles setting "SSTC" is 0.

#include "runtime/ping_descriptor.h"
#include "runtime/types.h"

struct DEPTHCYCLES {
    U32 u32Depth;  // whole metres, equal to the row index
    U32 u32TxCycles;
};

extern const DEPTHCYCLES gDepthCycles200kHzMapping[153];
extern const DEPTHCYCLES gDepthCycles455kHzDownBeamMapping[47];
extern const DEPTHCYCLES gDepthCycles455kHzDIMapping[17];

// Beam 0 low 2D, 1 high 2D, 2 side-looking (and the 455 kHz slot of the down path), 3 down-looking.
// A beam above 3 is fatal. A negative or NaN depth counts as 0. fSpeedInMPH is not used.
U8 S_TXCYCLES_u8CalculateTxCycles(BEAM Beam, float fDepthInMetres, float fSpeedInMPH, U32 u32Transducer);

#pragma once
// The sonar coprocessor: program download to "/dev/sonar1", transmit and sample blocks through
// "/dev/sonar2", and the three analogue inputs ("/dev/ainput0" to "2") published as "AD05", "AD00"
// and "AD02". With TESSIX_SONAR=sim an in-process simulated coprocessor stands in for both devices.

#include "runtime/types.h"

enum COPROC_DATA_DIRECTION : U32 { COPROC_INVALID = 0, SEND_TO_COPROC = 1, RECEIVE_FROM_COPROC = 2 };

constexpr U32 COPROC_PROGRAM_SIZE = 22908;
constexpr U32 COPROC_DATA_BLOCK_SIZE = 89146;
constexpr U32 COPROC_TX_BLOCK_SIZE = 142;

extern const U8 au8SonarCoprocessorFwUpdateImage[COPROC_PROGRAM_SIZE];
// The work block the ping task receives sample blocks into; allocated by H_COPROC_vInitialize.
extern U8* gpu8NonCachedDataBlock;

// Under the coprocessor mutex: allocates the work block, downloads the program and opens the data
// device when it is not open, opens the analogue inputs that are not open (disabling analogue
// input when one stays missing). A missing program device is fatal on the unit; elsewhere the
// coprocessor just stays not ready. Repeated calls only reopen what is missing.
void H_COPROC_vInitialize(void);
// The download on its own.
void H_COPROC_vLoadProgram(void);
// Sending takes a 142-byte transmit block (size must be at least that) and returns -1.
// Receiving reads at most min(size, the sample size the last blocks announced) bytes and returns
// the count, or -1. -1 also without a data device or for another direction.
S32 H_COPROC_s32Transfer(U8* pu8Data, U32 u32Size, COPROC_DATA_DIRECTION eDirection);
BOOLEAN H_COPROC_bCoprocessorReady(void);
// Reads and publishes the analogue inputs, at most every 500 ms.
void H_COPROC_vReadAdcInputs(void);
// The three analogue inputs are open and being read (not switched off).
BOOLEAN H_COPROC_bAdcOpen(void);
void H_COPROC_vSimulate(BOOLEAN bSimulate);
void H_COPROC_vRefresh(void);

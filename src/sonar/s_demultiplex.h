#pragma once
// Taking apart the block the coprocessor returns after a ping: 4 header bytes, the echoed
// TX_SEQUENCE, then per channel its noise samples followed by its receive samples, one byte each.
// The block comes from outside: every read stays within the bytes actually received.

#include "runtime/types.h"
#include "sonar/s_coproc.h"

// Offsets in the received block.
constexpr U32 RX_BLOCK_ECHO_OFFSET = 4;
constexpr U32 RX_BLOCK_DATA_OFFSET = RX_BLOCK_ECHO_OFFSET + sizeof(TX_SEQUENCE);

// Copies the echoed sequence into pTxSequence and points *ppau8StartOfData at the sample data.
// u32ReceivedBytes is the length of the reply; FALSE (nothing copied, *ppau8StartOfData null)
// when it is too short to hold the echoed sequence.
BOOLEAN S_DEMULTIPLEX_bExtractTxSequence(const U8* pau8ReceivedCoprocData, U32 u32ReceivedBytes,
                                         TX_SEQUENCE* pTxSequence, const U8** ppau8StartOfData);

// Copies one channel's samples: u16NoiseSamples noise bytes from pau8StartOfData + u8Channel into
// pau8Noise, then u32RxSamples receive bytes that follow them into pau8SonarData (the receive
// samples follow the noise samples even when pau8Noise is null). A null buffer or a zero count
// skips that part. u32DataBytes is the number of sample bytes received (reply length minus
// RX_BLOCK_DATA_OFFSET); a requested byte beyond them is written as 0, so each buffer holds
// exactly the count asked for and never a previous ping's samples.
void S_DEMULTIPLEX_vGetExtractRxData(const U8* pau8StartOfData, U32 u32DataBytes, U8 u8Channel,
                                     U16 u16NoiseSamples, U32 u32RxSamples, U8* pau8Noise, U8* pau8SonarData);

// The byte copy used for both parts.
void vDeinterleave(const U8* pau8RawData, U8* pau8Dest, U32 u32Count);

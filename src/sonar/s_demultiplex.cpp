/*
 * Splits a received block into its echoed transmit sequence and its data bytes. The extract call
 * yields the data pointer that the second call reads noise and sonar samples from, so its result
 * must be checked first. Bytes the block lacks arrive as zeros.
 */
#include "sonar/s_demultiplex.h"

#include <string.h>

namespace {

// Copies what of [u32From, u32From + u32Count) lies within the u32Available received bytes and
// zeroes the rest of the destination.
void copyClamped(const U8* pau8Data, U32 u32Available, U64 u64From, U32 u32Count, U8* pau8Dest) {
    U32 u32Have = 0;
    if (u64From < u32Available) {
        // Cannot wrap, since the start lies below the available count. With 100 bytes available,
        // start 90 and count 20, 10 are copied and 10 zeroed.
        const U64 u64Left = u32Available - u64From;
        u32Have = u64Left < u32Count ? (U32)u64Left : u32Count;
        vDeinterleave(pau8Data + u64From, pau8Dest, u32Have);
    }
    if (u32Have < u32Count) memset(pau8Dest + u32Have, 0, u32Count - u32Have);
}

}  // namespace

BOOLEAN S_DEMULTIPLEX_bExtractTxSequence(const U8* pau8ReceivedCoprocData, U32 u32ReceivedBytes,
                                         TX_SEQUENCE* pTxSequence, const U8** ppau8StartOfData) {
    if (u32ReceivedBytes < RX_BLOCK_DATA_OFFSET) {
        *ppau8StartOfData = nullptr;
        return FALSE;
    }
    // memmove stays correct even if the destination overlaps the receive buffer.
    memmove(pTxSequence, pau8ReceivedCoprocData + RX_BLOCK_ECHO_OFFSET, sizeof *pTxSequence);
    *ppau8StartOfData = pau8ReceivedCoprocData + RX_BLOCK_DATA_OFFSET;
    return TRUE;
}

void S_DEMULTIPLEX_vGetExtractRxData(const U8* pau8StartOfData, U32 u32DataBytes, U8 u8Channel,
                                     U16 u16NoiseSamples, U32 u32RxSamples, U8* pau8Noise,
                                     U8* pau8SonarData) {
    if (pau8Noise && u16NoiseSamples != 0)
        copyClamped(pau8StartOfData, u32DataBytes, u8Channel, u16NoiseSamples, pau8Noise);
    // Channel 2 with 10 noise samples reads noise from bytes 2 to 11 and sonar from byte 12.
    if (pau8SonarData && u32RxSamples != 0)
        copyClamped(pau8StartOfData, u32DataBytes, (U64)u8Channel + u16NoiseSamples, u32RxSamples,
                    pau8SonarData);
}

void vDeinterleave(const U8* pau8RawData, U8* pau8Dest, U32 u32Count) {
    memcpy(pau8Dest, pau8RawData, u32Count);
}

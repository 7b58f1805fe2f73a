#pragma once
// XMODEM over the queues of serial channel 0, 1 or 2: a blocking sender (1024-byte STX blocks with
// CRC-16 to a receiver that asks with "C", 128-byte SOH blocks with the 8-bit sum to one that asks
// with NAK) and receiver (asks with "C"; SOH or STX blocks with CRC-16), streaming through a block
// callback so that data of any size passes through one buffer. One transfer at a time (RES_XMODEM).
// As published: a block that goes wrong or does not come within the gap time-out is asked for again
// (receiver) or sent again (sender) up to ten times, and the receiver then sends CAN.

#include "runtime/types.h"

enum {
    XMODEM_SOH_BYTE = 0x01,
    XMODEM_STX_BYTE = 0x02,
    XMODEM_EOT_BYTE = 0x04,
    XMODEM_ACK_BYTE = 0x06,
    XMODEM_NAK_BYTE = 0x15,
    XMODEM_CAN_BYTE = 0x18,
    XMODEM_CRC_REQUEST = 'C',
    XMODEM_PAD_BYTE = 0x1A,
};

// Time-outs in ticks (1 ms).
enum {
    XMODEM_CHAR_TIMEOUT = 1000,
    XMODEM_GAP_TIMEOUT = 10000,
    XMODEM_START_TIMEOUT = 120000,
};

// Fills the buffer with the next block's data and returns its size (at most 1024 are sent); 0 ends.
typedef U32 TRANSMIT_BLOCK_FUNCTION(U8* pu8Buffer, void* pParam);
// count bytes of an accepted block are in the buffer; a last call with 0 and a null buffer follows
// every transfer, whatever its outcome.
typedef void RECEIVE_BLOCK_FUNCTION(U32 u32Count, U8* pu8Buffer, void* pParam);

// Sends s32SizeOfBufferBytes bytes of pcBuffer, or with pfnBlock the blocks it fills into
// pcBuffer (1024 bytes of room). TRUE when the receiver acknowledged the end. A line of text in
// place of that acknowledgement (a receiver that ended without it reaching us) ends the wait at
// once, with FALSE; U_XMODEM_u32TakeLineAfterEnd then gives that line.
BOOLEAN U_XMODEM_bTransmit(U8 u8Port, U8* pcBuffer, S32 s32SizeOfBufferBytes,
                           TRANSMIT_BLOCK_FUNCTION* pfnBlock, void* pParam);
// The elements that came after the last transmit's EOT up to and with the line end that ended it
// (none when the end was acknowledged, or failed otherwise): at most u32Max into pu16Elements,
// handed over once. Their number.
U32 U_XMODEM_u32TakeLineAfterEnd(U16* pu16Elements, U32 u32Max);
// Receives into pcBuffer (*ps32SizeOfBufferBytes bytes of room): block after block, or with
// pfnBlock each block from the start of the buffer, handed over. On return *ps32SizeOfBufferBytes
// holds the bytes received (with a callback, those of the last block). TRUE when the sender ended
// the transfer with EOT twice.
BOOLEAN U_XMODEM_bReceive(U8 u8Port, U8* pcBuffer, S32* ps32SizeOfBufferBytes,
                          RECEIVE_BLOCK_FUNCTION* pfnBlock, void* pParam);
// Eight CAN bytes on the current transfer's channel.
void U_XMODEM_vAbortReceive(void);

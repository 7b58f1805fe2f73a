#pragma once
// Run-length code of 4-bit values. A stream starts with its marker nibble M; a nibble other
// than M is one value; M followed by a count n (one nibble 0-7, or 8 + n/16 and n%16 for n up
// to 127) stands for M itself n + 1 times when n <= 2, otherwise for the next nibble n + 1
// times. Nibbles are read high half first. Readers are given the stream's length in bytes and
// read nothing past it: a value asked for beyond the end comes back as 0 and marks the state.

#include "runtime/types.h"

typedef struct {
    const U8* pu8Data;    // byte holding the next nibble
    BOOLEAN bHighNibble;  // next nibble is the high half
    U8 u8Marker;
    U8 u8Nibble;       // value being repeated
    int nRepeat;       // repetitions still to deliver
    const U8* pu8End;  // one past the stream's last byte
    BOOLEAN bOverrun;  // a value was asked for that the stream does not hold
} NIBBLE_RLE_STATE;

void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE* pState, const U8* pu8Data, U32 u32Bytes);
// 0 once the stream is used up (bOverrun is then set); a token cut by the end delivers nothing.
U8 U_RLE_NIBBLE_u8GetNext(NIBBLE_RLE_STATE* pState);
// Encodes the 2 x nLength nibbles of pu8Long into pu8Short (room for nLength bytes). Returns
// the encoded bytes, or -1 when the result would not be shorter than the input.
int U_RLE_NIBBLE_nCompress(const U8* pu8Long, U8* pu8Short, int nLength);
// TRUE when the nShortBytes of pu8Short decode to the 2 x nLength nibbles of pu8Long.
BOOLEAN U_RLE_NIBBLE_bVerify(const U8* pu8Long, const U8* pu8Short, int nShortBytes, int nLength);
// Decodes nLength bytes; values the nShortBytes of the stream do not hold come out as 0.
void U_RLE_NIBBLE_vDecompress(U8* pu8Long, const U8* pu8Short, int nShortBytes, int nLength);

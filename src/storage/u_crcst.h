#pragma once
// A 32-bit CRC of the polynomial 0x04C11DB7 over 32-bit words, each taken most significant byte
// first whatever its order in memory. From 0xFFFFFFFF it is CRC-32/MPEG-2; no final XOR.

#include "runtime/types.h"

// Continues u32Crc over nLen words; nLen 0 (or below) returns u32Crc.
U32 U_CRCST_u32Calc(U32 u32Crc, const U32* pu32Data, int nLen);

#pragma once
// CRC-CCITT (polynomial 0x1021) computed without a table, in the direct form: from 0xFFFF it is
// CRC-16/CCITT-FALSE, from 0 CRC-16/XMODEM. No final XOR, no reflection.

#include "runtime/types.h"

// Continues the CRC crc over length bytes; length 0 returns crc.
U16 ccittcrc_Update(const U8* data, U16 length, U16 crc);
// The CRC from 0xFFFF.
U16 ccittcrc_Calculate(const U8* data, U16 length);

#pragma once
// The 16-bit CRC of the polynomial 0x1021, table driven, with each data byte shifted in at the
// low end of the register (no final step). Stepping over the data and then two zero bytes gives
// CRC-16/XMODEM; the waypoint store keeps the register itself as a record's hash.

#include "runtime/types.h"

// One register step: table[register >> 8] ^ ((register << 8) | byte), 16 bits.
U16 U_CRC16_u16CrcByte(U8 u8_DataByte, U16 u16_Crc);
// Steps *u16_Crc over u16_NumberBytes bytes; bInitCrcFlag sets it to 0 first.
void U_CRC16_vCrc16(U16* u16_Crc, const U8* u8_DataPtr, U16 u16_NumberBytes, BOOLEAN bInitCrcFlag);
// Steps *u16_Crc over one 16-bit value, high byte first; bInitCrcFlag sets it to 0 first.
void U_CRC16_vCrcU16HighLow(U16* u16_Crc, const U16* u16_DataPtr, BOOLEAN bInitCrcFlag);

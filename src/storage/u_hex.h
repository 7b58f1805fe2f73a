#pragma once
// Bytes to upper-case hexadecimal text and back, two characters a byte, high nibble first.

#include "runtime/types.h"

// One nibble (0 to 15) as "0".."9" or "A".."F".
U8 U_HEX_u8Convert2ASCII(U8 u8Nibble);
// One character as a nibble: above "9" upper-cased minus 55, else minus "0". Not validated: other
// characters give other values.
U8 U_HEX_u8Convert2Hex(U8 u8Char);
// Writes 2 * u32Count characters, no terminator.
void U_HEX_v2ASCII(const U8* u8Input, U8* u8Output, U32 u32Count);
// Reads 2 * u32Count characters into u32Count bytes.
void U_HEX_v2Hex(const U8* pInput, U8* pOutput, U32 u32Count);
// Reads a key of u32Bytes bytes written as 2 * u32Bytes hexadecimal digits (blanks, line ends and
// ":" between them allowed) from a text file; FALSE, with pu8Key untouched, when the file cannot be
// read or holds another number of digits.
BOOLEAN U_HEX_bReadKeyFile(const char* pszPath, U8* pu8Key, U32 u32Bytes);

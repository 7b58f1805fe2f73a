#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding) into pool blocks freed with H_MEMORY_vFree.

#include "runtime/types.h"

// The text of the bytes, padded to a multiple of 4 and ended by a zero byte; none for no buffer,
// no bytes or more than a pool block holds.
char* BASE64_pcEncode(const char* pu8Buffer, int nBufferLen);
// The bytes of the text, their count through pnBufferLen. A "=" or the end of the text ends a
// group of four early. None (count 0) for no text, a character outside the alphabet, or more than
// a pool block holds.
U8* BASE64_pu8Decode(const char* pcInput, int* pnBufferLen);
// True for a whole number of groups of alphabet characters, padded with "=" only at the end.
BOOLEAN BASE64_bIsBase64(const char* pcInput);

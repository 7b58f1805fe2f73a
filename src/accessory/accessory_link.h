#pragma once
// What every accessory protocol reads the same way from its link: where a complete message stands
// in the received bytes, and a Bluetooth address written as text.

#include "accessory/bd_addr.h"

// True when the bytes hold a message: from the first "{" to the "}" that brings the brace depth
// (braces counted wherever they stand) back to 0; its start and size. Without a "{" both are 0; a
// message still arriving gives its start and the size 0.
BOOLEAN U_ACCESSORY_LINK_bCompleteMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize);
// Six hexadecimal groups, each followed by one separator of any kind (the last by nothing), into
// BD_ADDR5 down to BD_ADDR0. A group beyond 0xFF keeps its low eight bits when bKeepLowBits, else
// refuses the text; false for an empty group or a text that ends before the sixth.
BOOLEAN U_ACCESSORY_LINK_bReadAddress(const char* pcText, BD_ADDR_t* pAddress, BOOLEAN bKeepLowBits);
// "%02X:%02X:%02X:%02X:%02X:%02X" from BD_ADDR5 down, into a buffer of at least 18 bytes.
void U_ACCESSORY_LINK_vWriteAddress(const BD_ADDR_t* pAddress, char* pcText, int nSize);

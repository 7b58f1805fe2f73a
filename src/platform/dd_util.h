#pragma once
// Fast copy and character-code routines.

#include "runtime/types.h"

void* DD_UTIL_Memcpy(void* dest, const void* src, U32 n);
void* DD_UTIL_FastMemcpyProxy(void* dest, const void* src, U32 n);
void* DD_UTIL_MemcpyProxy(void* dest, const void* src, U32 n, const char* szFile, U32 lineNo);
void* DD_UTIL_MemsetProxy(void* s, int c, U32 n, const char* szFile, U32 lineNo);
U32 DD_UTIL_EndianSwap(U32 x);
// Value of an upper-case base-36 digit; 0 for anything else.
U32 DD_UTIL_XlatCapNumeric(U32 c);
// The base-36 digit of a value 0 to 35.
char DD_UTIL_FormCapNumeric(U32 v);
// Writes each source pixel where the destination pixel equals key; count is a positive
// multiple of 16.
U16* Neon_ChromaBlit16(U16* dst, const U16* src, U32 count, U16 key);

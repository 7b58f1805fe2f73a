#pragma once
// Byte order of the card files and the small readers of card numbers. Cards are little-endian, as
// the unit is: nothing is ever swapped.

#include <stdio.h>

#include "runtime/types.h"

extern int ByteSwapNeeded;
// Calls of cl_freadS32.
extern long cl_nFreadS32;

int IsByteSwapNeeded(void);
void swap16(void* value);
void swap32(void* value);
// One little-endian value through db_fread (read site 1); 0 when it cannot be read.
S16 cl_freadS16(FILE* file);
S32 cl_freadS32(FILE* file);
double cl_freadF64(FILE* file);

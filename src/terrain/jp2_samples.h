#pragma once
// What the two JPEG 2000 adapters' callbacks share: reads from a picture in memory and the
// placing of a run of samples in an interleaved destination.

#include "runtime/types.h"

// length bytes from offset when they are all there; at or past the end 0; across the end the
// buffer's length bytes are cleared and the bytes that are left copied (their count returned).
unsigned long JP2_ulMemRead(unsigned char* buffer, unsigned long offset, unsigned long length, const U8* start,
                            U32 size);
// Sample i at byte ((row x width) + column + i) x depth + component; samples outside width x
// height, or of a component at or beyond depth, are dropped.
void JP2_vStoreSamples(const unsigned char* samples, short component, unsigned long row, unsigned long column,
                       unsigned long count, U8* pixels, S32 width, S32 height, S32 depth);

// The kit's allocation callbacks of both adapters: blocks of the system memory pools; none for a
// size beyond the pools' largest request.
void* JP2_pvPoolMalloc(size_t size);
int JP2_iPoolFree(void* block);

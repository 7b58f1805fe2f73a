#pragma once
// The lake chart library's heap: every allocation of the library is carved out of one block its
// caller hands over, first fit over a circular free list kept in address order, in 8-byte units.
// A block is cut from the end of the free block it comes from. No locks: only the thread that
// drives the library calls it.
//
// Running out of room (no free block large enough) returns NULL and logs a line; a zero request
// and a NULL, foreign or already free pointer are logged and ignored. Using the heap before
// ClSetHeap and a damaged free list are fatal (the unit resets).

#include <stddef.h>

#include "runtime/types.h"

constexpr size_t CL_HEAP_UNIT = 8;

// Takes memory (8-byte aligned, size bytes) as the heap: 1, or 0 when memory is NULL, size is
// below 16 bytes or a heap is set already.
int ClSetHeap(void* memory, unsigned long size);
// Hands the block given to ClSetHeap back through *memory and forgets the heap: 1.
int ClReleaseHeap(void** memory);
// Bytes still free: (units of the heap - 1 - units allocated) x 8; 0 without a heap.
long ClFreeMemorySize(void);
// Whether a request of size bytes is not larger than the whole heap; a true answer does not
// promise a free block that large.
BOOLEAN cl_chkmalloc(size_t size);
// size bytes, 8-byte aligned, contents undefined; NULL when the heap has no free block that large
// or size is 0.
void* cl_malloc(size_t size);
void* xq_malloc(size_t size);
void cl_free(void* pointer);
// Writes the heap's state and its free list to the log, then pauses 2 seconds.
void ClDumpFreeList(void);

// Units allocated now and the most so far.
extern U32 unNumAllocUnits;
extern U32 ulMaxUnitsAllocated;

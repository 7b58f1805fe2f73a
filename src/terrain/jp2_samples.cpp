/*
 * Copies byte ranges out of an in-memory picture, scatters one component's samples into
 * interleaved pixels and passes pool allocations on, keeping no state between calls.
 */
#include "terrain/jp2_samples.h"

#include <string.h>

#include "runtime/h_memory.h"

unsigned long JP2_ulMemRead(unsigned char* buffer, unsigned long offset, unsigned long length, const U8* start,
                            U32 size) {
    if (!start || offset >= size) return 0;
    // Comparing with size - offset avoids an offset + length that could wrap; the check above
    // keeps the difference positive.
    if (length <= size - offset) {
        memcpy(buffer, start + offset, length);
        return length;
    }
    memset(buffer, 0, length);
    memcpy(buffer, start + offset, size - offset);
    return size - offset;
}

void JP2_vStoreSamples(const unsigned char* samples, short component, unsigned long row, unsigned long column,
                       unsigned long count, U8* pixels, S32 width, S32 height, S32 depth) {
    if (!pixels || component < 0 || component >= depth || row >= (unsigned long)height ||
        column >= (unsigned long)width)
        return;
    if (count > (unsigned long)width - column) count = (unsigned long)width - column;
    // Width 10, depth 3, row 2, column 4, component 1 give (20 + 4) x 3 + 1 = byte 73.
    U8* at = pixels + ((U64)row * width + column) * depth + component;
    for (unsigned long i = 0; i < count; i++, at += depth) *at = samples[i];
}

void* JP2_pvPoolMalloc(size_t size) {
    if (size > H_MEMORY_MAX_REQUEST) return nullptr;
    return H_MEMORY_pvMalloc((U32)size);
}

int JP2_iPoolFree(void* block) {
    if (block) H_MEMORY_vFree(block);
    return 0;
}

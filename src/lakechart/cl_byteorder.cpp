/*
 * Builds numbers from card bytes fetched through db_fread, least significant byte first, so the
 * results do not depend on the machine's own byte order.
 */
#include "lakechart/cl_byteorder.h"

#include <string.h>

#include "lakechart/db_file.h"

int ByteSwapNeeded = 0;
long cl_nFreadS32 = 0;

namespace {

U64 readLittle(FILE* file, int size) {
    U8 bytes[8];
    if (db_fread(bytes, 1, size, file) != size) return 0;
    U64 v = 0;
    // Starts at the highest byte: 34 12 gives 0x12, then 0x1234.
    for (int i = size - 1; i >= 0; i--) v = (v << 8) | bytes[i];
    return v;
}

}  // namespace

int IsByteSwapNeeded(void) {
    return 0;
}

void swap16(void*) {}

void swap32(void*) {}

S16 cl_freadS16(FILE* file) {
    return (S16)(U16)readLittle(file, 2);
}

S32 cl_freadS32(FILE* file) {
    cl_nFreadS32++;
    return (S32)(U32)readLittle(file, 4);
}

double cl_freadF64(FILE* file) {
    const U64 bits = readLittle(file, 8);
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

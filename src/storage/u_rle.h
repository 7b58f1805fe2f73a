#pragma once
// Byte run-length codec for buffers in memory. The encoder picks the least frequent byte value as
// marker and writes it first; runs of four or more equal bytes become marker tokens:
//   b (not the marker)        b once
//   marker, n (n <= 2)        the marker n + 1 times
//   marker, n (3..127), s     s n + 1 times
//   marker, 0x80|h, l, s      s (h * 256 + l) + 1 times

#include "runtime/types.h"

// Encodes insize bytes; returns the bytes written, marker included (0 for no input). out needs
// room for 1 + insize + insize / 256 bytes.
int U_RLE_Compress(const unsigned char* in, unsigned char* out, unsigned int insize);
// Decodes insize encoded bytes into out, which needs room for the decoded size. A token cut by
// the end of the input ends the decoding.
void U_RLE_Uncompress(const unsigned char* in, unsigned char* out, unsigned int insize);

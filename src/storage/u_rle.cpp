/*
 * Packs and unpacks byte runs in one pass over the data, after a first pass in the encoder that
 * counts byte values to choose the marker. The encoder hands each run to one of two writers, which
 * advance the shared output position; the decoder reverses their tokens and has to agree with them
 * on the count ranges. Neither direction checks the room in out, so the caller sizes it
 * beforehand.
 */
#include "storage/u_rle.h"

#include <string.h>

namespace {

// A token stores the run less one in 15 bits, so 32768 is stored as 0x7FFF. A longer run is split
// into several tokens.
constexpr unsigned int kLongestRun = 32768;

void _RLE_WriteRep(unsigned char* out, unsigned int* outpos, unsigned char marker, unsigned char symbol,
                   unsigned int count) {
    unsigned int i = *outpos;
    // A token takes at least three bytes, so two or three equal bytes gain nothing by one. Runs of
    // the marker itself take two bytes, with counts 1 and 2.
    if (count <= 3) {
        if (symbol == marker) {
            out[i++] = marker;
            out[i++] = (unsigned char)(count - 1);
        } else {
            for (unsigned int k = 0; k < count; k++) out[i++] = symbol;
        }
    } else {
        const unsigned int n = count - 1;
        out[i++] = marker;
        // The top bit announces a second count byte. A run of 300 gives n = 299 = 0x12B, written
        // as marker, 0x81, 0x2B, symbol.
        if (n >= 128) out[i++] = (unsigned char)((n >> 8) | 0x80);
        out[i++] = (unsigned char)(n & 0xFF);
        out[i++] = symbol;
    }
    *outpos = i;
}

void _RLE_WriteNonRep(unsigned char* out, unsigned int* outpos, unsigned char marker, unsigned char symbol) {
    unsigned int i = *outpos;
    if (symbol == marker) {
        out[i++] = marker;
        out[i++] = 0;
    } else {
        out[i++] = symbol;
    }
    *outpos = i;
}

}  // namespace

int U_RLE_Compress(const unsigned char* in, unsigned char* out, unsigned int insize) {
    if (insize == 0) return 0;
    unsigned int histogram[256];
    memset(histogram, 0, sizeof histogram);
    for (unsigned int i = 0; i < insize; i++) histogram[in[i]]++;
    // The rarest value occurs at most insize / 256 times, which bounds the extra byte each lone
    // marker costs. On a tie the lowest value wins.
    unsigned char marker = 0;
    for (unsigned int v = 1; v < 256; v++)
        if (histogram[v] < histogram[marker]) marker = (unsigned char)v;

    out[0] = marker;
    unsigned int outpos = 1;
    unsigned int inpos = 0;
    while (inpos < insize) {
        const unsigned char symbol = in[inpos];
        unsigned int run = 1;
        while (inpos + run < insize && in[inpos + run] == symbol && run < kLongestRun) run++;
        if (run == 1)
            _RLE_WriteNonRep(out, &outpos, marker, symbol);
        else
            _RLE_WriteRep(out, &outpos, marker, symbol, run);
        inpos += run;
    }
    return (int)outpos;
}

void U_RLE_Uncompress(const unsigned char* in, unsigned char* out, unsigned int insize) {
    if (insize == 0) return;
    const unsigned char marker = in[0];
    unsigned int inpos = 1;
    unsigned int outpos = 0;
    while (inpos < insize) {
        const unsigned char symbol = in[inpos++];
        if (symbol != marker) {
            out[outpos++] = symbol;
            continue;
        }
        if (inpos >= insize) return;
        unsigned int count = in[inpos++];
        // Counts 0 to 2 carry no symbol byte; longer runs start at 3, so the two forms cannot be
        // confused.
        if (count <= 2) {
            memset(out + outpos, marker, count + 1);
            outpos += count + 1;
            continue;
        }
        if (count & 0x80) {
            if (inpos >= insize) return;
            count = ((count & 0x7F) << 8) | in[inpos++];
        }
        if (inpos >= insize) return;
        memset(out + outpos, in[inpos++], count + 1);
        outpos += count + 1;
    }
}

// Nibble run-length streams from outside: the reader with the stream's length on any bytes, and
// the encoder's round trip.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "graphics/u_rle_nibble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes ask for a number of values; the rest is the stream, in a buffer of
    // exactly its size.
    const int count = (int)(data[0] | (data[1] & 0x0F) << 8);
    const size_t n = size - 2;
    const std::unique_ptr<U8[]> stream(new U8[n ? n : 1]);
    memcpy(stream.get(), data + 2, n);

    NIBBLE_RLE_STATE s;
    U_RLE_NIBBLE_vInit(&s, stream.get(), (U32)n);
    for (int i = 0; i < count; i++) {
        const BOOLEAN before = s.bOverrun;
        const U8 v = U_RLE_NIBBLE_u8GetNext(&s);
        if (v > 15 || (s.bOverrun && v != 0) || (before && !s.bOverrun)) __builtin_trap();
    }
    const int bytes = (count + 1) / 2;
    std::vector<U8> out((size_t)bytes + 1);
    U_RLE_NIBBLE_vDecompress(out.data(), stream.get(), (int)n, bytes);

    // The stream taken as plain nibbles: an encoding that succeeds is shorter and decodes back.
    const std::unique_ptr<U8[]> packed(new U8[n ? n : 1]);
    const int len = U_RLE_NIBBLE_nCompress(stream.get(), packed.get(), (int)n);
    if (len >= 0) {
        if (len >= (int)n) __builtin_trap();
        if (!U_RLE_NIBBLE_bVerify(stream.get(), packed.get(), len, (int)n)) __builtin_trap();
        std::vector<U8> back(n);
        U_RLE_NIBBLE_vDecompress(back.data(), packed.get(), len, (int)n);
        if (memcmp(back.data(), stream.get(), n) != 0) __builtin_trap();
    }
    return 0;
}

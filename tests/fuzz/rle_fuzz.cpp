// Run-length streams from outside: the decoder on any bytes, into a buffer of exactly the size
// the tokens call for, and the round trip of the bytes themselves.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "storage/u_rle.h"

namespace {

// The decoded size by the token rules, whole tokens only.
size_t decodedSize(const uint8_t* in, size_t n) {
    if (n == 0) return 0;
    const uint8_t marker = in[0];
    size_t i = 1, size = 0;
    while (i < n) {
        if (in[i++] != marker) {
            size++;
            continue;
        }
        if (i >= n) break;
        size_t c = in[i++];
        if (c <= 2) {
            size += c + 1;
            continue;
        }
        if (c & 0x80) {
            if (i >= n) break;
            c = ((c & 0x7F) << 8) | in[i++];
        }
        if (i >= n) break;
        i++;
        size += c + 1;
    }
    return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::unique_ptr<uint8_t[]> in(new uint8_t[size ? size : 1]);
    memcpy(in.get(), data, size);
    const size_t need = decodedSize(in.get(), size);
    std::vector<uint8_t> out(need ? need : 1);
    U_RLE_Uncompress(in.get(), out.data(), (unsigned)size);

    const size_t room = 1 + size + size / 256;
    const std::unique_ptr<uint8_t[]> enc(new uint8_t[room]);
    const int n = U_RLE_Compress(in.get(), enc.get(), (unsigned)size);
    if (n < 0 || (size_t)n > room || (size == 0) != (n == 0)) __builtin_trap();
    if (decodedSize(enc.get(), (size_t)n) != size) __builtin_trap();
    const std::unique_ptr<uint8_t[]> back(new uint8_t[size ? size : 1]);
    U_RLE_Uncompress(enc.get(), back.get(), (unsigned)n);
    if (memcmp(back.get(), data, size) != 0) __builtin_trap();
    return 0;
}

#include "platform/dd_util.h"

#include <string.h>

namespace {

// Fixed-size copies the compiler turns into single moves or vector stores.
template <size_t N>
inline void copyN(U8*& d, const U8*& s) {
    memcpy(d, s, N);
    d += N;
    s += N;
}

inline void copyTail(U8*& d, const U8*& s, U32 n) {
    if (n & 8) copyN<8>(d, s);
    if (n & 4) copyN<4>(d, s);
    if (n & 2) copyN<2>(d, s);
    if (n & 1) copyN<1>(d, s);
}

}  // namespace

void* DD_UTIL_Memcpy(void* dest, const void* src, U32 n) {
    U8* d = static_cast<U8*>(dest);
    const U8* s = static_cast<const U8*>(src);
    if (n < 16) {
        copyTail(d, s, n);
        return dest;
    }
    // Align the destination to 16 bytes so that the block stores are aligned.
    if ((uintptr_t)d & 1) {
        copyN<1>(d, s);
        n -= 1;
    }
    if ((uintptr_t)d & 2) {
        copyN<2>(d, s);
        n -= 2;
    }
    if ((uintptr_t)d & 4) {
        copyN<4>(d, s);
        n -= 4;
    }
    if ((uintptr_t)d & 8) {
        copyN<8>(d, s);
        n -= 8;
    }
    // The whole 32-byte blocks in one run: the C library's copy is this processor's widest vector
    // copy, and its hardware prefetcher reads ahead on its own.
    const U32 blocks = n & ~31u;
    memcpy(d, s, blocks);
    d += blocks;
    s += blocks;
    n -= blocks;
    if (n >= 16) {
        copyN<16>(d, s);
        n -= 16;
    }
    copyTail(d, s, n);
    return dest;
}

void* DD_UTIL_FastMemcpyProxy(void* dest, const void* src, U32 n) {
    return DD_UTIL_Memcpy(dest, src, n);
}

void* DD_UTIL_MemcpyProxy(void* dest, const void* src, U32 n, const char*, U32) {
    return memcpy(dest, src, n);
}

void* DD_UTIL_MemsetProxy(void* s, int c, U32 n, const char*, U32) {
    return memset(s, c, n);
}

U32 DD_UTIL_EndianSwap(U32 x) {
    return __builtin_bswap32(x);
}

U32 DD_UTIL_XlatCapNumeric(U32 c) {
    c &= 0x7F;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 0;
}

char DD_UTIL_FormCapNumeric(U32 v) {
    return (char)(v < 10 ? '0' + v : 'A' + (v - 10));
}

U16* Neon_ChromaBlit16(U16* dst, const U16* src, U32 count, U16 key) {
    U16* out = dst;
    // Sixteen pixels per step, as the vector unit did; the loop body vectorises.
    do {
        for (int i = 0; i < 16; i++) dst[i] = dst[i] == key ? src[i] : dst[i];
        dst += 16;
        src += 16;
        count = count > 16 ? count - 16 : 0;
    } while (count > 0);
    return out;
}

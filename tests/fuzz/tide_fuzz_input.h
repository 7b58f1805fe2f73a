#pragma once
// The tide engines' fuzz targets: their input read as little-endian values, short reads padded
// with zeros, and the check that stops a run with the condition that failed.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct TideFuzzReader {
    const uint8_t* p;
    size_t n;
    template <typename T>
    T take() {
        T v = 0;
        const size_t k = n < sizeof(T) ? n : sizeof(T);
        memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};

inline void tideFuzzFail(const char* what) {
    fprintf(stderr, "failed: %s\n", what);
    abort();
}
#define check(ok) ((ok) ? (void)0 : tideFuzzFail(#ok))

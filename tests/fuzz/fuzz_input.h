#pragma once
// Reading a fuzz input as a sequence of values.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

// The next value of the input, its missing bytes zero once the input runs out.
template <typename T>
T take(const uint8_t*& data, size_t& size) {
    T v{};
    const size_t n = std::min(sizeof v, size);
    memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

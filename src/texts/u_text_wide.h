#pragma once

#include <stddef.h>

// The wide form of an ASCII text, made when compiled: each character after a zero byte, as the
// two-byte languages' tables hold their texts until they are translated.
template <size_t N>
struct U_TEXT_WideText {
    char c[2 * N] = {};
    constexpr U_TEXT_WideText(const char (&s)[N]) {
        for (size_t i = 0; i < N; i++) c[2 * i + 1] = s[i];
    }
};

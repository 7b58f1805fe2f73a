#pragma once
// Command-line helpers shared by the tools.

#include <stdlib.h>

#include "runtime/types.h"

// A whole decimal number within [lo, hi]; false for anything else.
inline bool TOOL_bNumber(const char* text, U32 lo, U32 hi, U32* out) {
    char* end = nullptr;
    const unsigned long v = strtoul(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    *out = (U32)v;
    return true;
}

#pragma once
// Command-line helpers shared by the tools.

#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <string>

#include "runtime/types.h"

// A whole decimal number within [lo, hi]; false for anything else.
inline bool TOOL_bNumber(const char* text, U32 lo, U32 hi, U32* out) {
    char* end = nullptr;
    const unsigned long v = strtoul(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    *out = (U32)v;
    return true;
}

// A whole text as a finite double.
inline bool TOOL_bReal(const char* text, double* out) {
    char* end = nullptr;
    const double v = strtod(text, &end);
    if (!*text || *end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// A whole decimal number within [lo, hi] as an int.
inline bool TOOL_bInteger(const char* text, long lo, long hi, int* out) {
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    *out = (int)v;
    return true;
}

// "A<sep>B" as two finite doubles.
inline bool TOOL_bPair(const char* text, char sep, double* a, double* b) {
    const char* at = strchr(text, sep);
    if (!at) return false;
    const std::string first(text, at);
    return TOOL_bReal(first.c_str(), a) && TOOL_bReal(at + 1, b);
}

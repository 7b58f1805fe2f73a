#pragma once
// String utilities of the vector chart kit.

#include "runtime/types.h"

// Copies at most n characters of src and a terminating zero (at most n + 1 bytes); nothing when
// n <= 0. Returns dst.
char* ut_strncpy(char* dst, const char* src, S32 n);

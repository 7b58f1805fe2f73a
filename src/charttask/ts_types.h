#pragma once
// Scalar types of the software 3D renderer.

#include <cstdint>

#include "runtime/types.h"

typedef int64_t i64;
typedef uint64_t u64;
typedef int32_t i32;
typedef int16_t i16;
typedef uint32_t u32;
typedef uint16_t u16;
typedef uint8_t u8;

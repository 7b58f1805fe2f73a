#pragma once
// Base types shared by every part of the system.

#include <cstddef>
#include <cstdint>

typedef uint8_t U8;
typedef uint16_t U16;
typedef uint32_t U32;
typedef uint64_t U64;
typedef int8_t S8;
typedef int16_t S16;
typedef int32_t S32;
typedef int64_t S64;
typedef U8 BOOLEAN;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Runtime object ids; 0 means none (for TASK: the caller).
typedef S32 TASK;
typedef S32 MBOX;
typedef S32 SEMA;
typedef S32 MUTEX;
typedef S32 QUEUE;
typedef S32 MAP;

typedef U32 TICKS;     // milliseconds
typedef U16 PRIORITY;  // message priority, lower first

// A settings key: four characters, the first in the lowest byte.
typedef U32 FOURCHARID;

constexpr FOURCHARID MAKE_FOURCHARID(char a, char b, char c, char d) {
    return (U32)(U8)a | ((U32)(U8)b << 8) | ((U32)(U8)c << 16) | ((U32)(U8)d << 24);
}
// FCC("TNAV") as a constant expression.
constexpr FOURCHARID FCC(const char (&s)[5]) { return MAKE_FOURCHARID(s[0], s[1], s[2], s[3]); }

// A screen coordinate; also a Mercator metre of a stored position.
typedef S32 PIXEL;

// x to the right (east), y up from the bottom edge (north).
typedef struct {
    PIXEL x;
    PIXEL y;
} POINT;

#pragma once
// The sounding log format shared by the writer, the readers, the deletion and the tools: header,
// sub-header, sample layouts, the check word, the log-file name rule and the index's name keys.
// Little-endian throughout.

#include <stdio.h>
#include <string.h>

#include "base/u_file.h"
#include "runtime/types.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the log files are read in place");

constexpr U32 QZLOG_HEADER_SIZE = 56;
constexpr U32 QZLOG_SUBHEADER_SIZE = 8;
constexpr U32 QZLOG_VERSION_10 = 10;
constexpr U32 QZLOG_VERSION_11 = 11;
// Samples written by this system: latitude, longitude, depth, time stamp, hardness, vegetation.
constexpr U8 QZLOG_FIELDS = 7;
constexpr U32 QZLOG_SAMPLE_SIZE = 32;
constexpr U32 QZLOG_MAX_SAMPLE_SIZE = 52;

// The check word's multipliers of the four bounds.
constexpr double QZLOG_CHECK_LAT_MAX = 11863279.0;
constexpr double QZLOG_CHECK_LAT_MIN = 10000019.0;
constexpr double QZLOG_CHECK_LONG_MAX = 12345701.0;
constexpr double QZLOG_CHECK_LONG_MIN = 9765629.0;

struct QZLOG_HEADER {
    U32 u32Version;
    U32 u32StartTime;  // seconds since 1970
    U32 u32Version2;
    U32 u32Closed;
    double dLatMax, dLatMin, dLongMax, dLongMin;
    U32 u32Check;
    U32 u32Count;
};

inline U32 QZLOG_u32Get(const U8* p) {
    U32 v;
    memcpy(&v, p, 4);
    return v;
}
inline float QZLOG_fGet(const U8* p) {
    float v;
    memcpy(&v, p, 4);
    return v;
}
inline double QZLOG_dGet(const U8* p) {
    double v;
    memcpy(&v, p, 8);
    return v;
}
inline void QZLOG_vPut(U8* p, U32 v) {
    memcpy(p, &v, 4);
}
inline void QZLOG_vPut(U8* p, float v) {
    memcpy(p, &v, 4);
}
inline void QZLOG_vPut(U8* p, double v) {
    memcpy(p, &v, 8);
}

void QZLOG_vDecodeHeader(const U8* p, QZLOG_HEADER* pHeader);
void QZLOG_vEncodeHeader(const QZLOG_HEADER* pHeader, U8* p);
// The sum of the start time and the four bound terms. A term that a 32-bit word cannot hold (a
// bound not finite or far outside the globe) counts as all ones, the same in writer and readers.
U32 QZLOG_u32CheckWord(U32 u32StartTime, double dLatMax, double dLatMin, double dLongMax, double dLongMin);
// Version 10 or 11, closed, and the check word matches.
BOOLEAN QZLOG_bReadable(const QZLOG_HEADER* pHeader);
// Where the samples start and how long each is: version 10 has no sub-header and 20-byte samples.
U32 QZLOG_u32SampleSize(U32 u32Version, U8 u8Fields);
U32 QZLOG_u32SamplesStart(U32 u32Version);
// Offset of the bottom value in a sample for selector 1 (hardness) or 2 (vegetation); 0 when the
// sample has none.
U32 QZLOG_u32BottomOffset(U32 u32Version, U8 u8Fields, S32 s32Selector);

// 5 to 128 characters ending in "qzu" in any case, neither "actvelog.qzu" nor "active~1.qzu".
BOOLEAN QZLOG_bIsLogFileName(const char* pcName);
// The first eight characters, zero-filled, first character in the lowest byte.
U64 QZLOG_u64NameKey(const char* pcName);
// "%s%s" into a 256-byte path; FALSE (nothing usable) when it does not fit.
BOOLEAN QZLOG_bJoin(char* pcOut, const char* pcFolder, const char* pcName);
// Opens a regular file for reading; none for anything else (folders, devices, pipes).
FILE* QZLOG_fpOpenRegular(const char* pcPath);

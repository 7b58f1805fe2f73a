/*
 * Converts sounding log headers between their 56 bytes on file and a struct, and decides whether a
 * log can be read, how its samples are laid out and which file names count as logs. A reader
 * decodes the header, has it checked, then gets the sample size and start from the version and the
 * field byte of the sub-header. Encoding and decoding use the same offsets and must change
 * together. No state is kept between calls.
 */
#include "livemap/u_datafilemng_format.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "runtime/fs.h"

void QZLOG_vDecodeHeader(const U8* p, QZLOG_HEADER* h) {
    h->u32Version = QZLOG_u32Get(p);
    h->u32StartTime = QZLOG_u32Get(p + 4);
    h->u32Version2 = QZLOG_u32Get(p + 8);
    h->u32Closed = QZLOG_u32Get(p + 12);
    h->dLatMax = QZLOG_dGet(p + 16);
    h->dLatMin = QZLOG_dGet(p + 24);
    h->dLongMax = QZLOG_dGet(p + 32);
    h->dLongMin = QZLOG_dGet(p + 40);
    h->u32Check = QZLOG_u32Get(p + 48);
    h->u32Count = QZLOG_u32Get(p + 52);
}

void QZLOG_vEncodeHeader(const QZLOG_HEADER* h, U8* p) {
    QZLOG_vPut(p, h->u32Version);
    QZLOG_vPut(p + 4, h->u32StartTime);
    QZLOG_vPut(p + 8, h->u32Version2);
    QZLOG_vPut(p + 12, h->u32Closed);
    QZLOG_vPut(p + 16, h->dLatMax);
    QZLOG_vPut(p + 24, h->dLatMin);
    QZLOG_vPut(p + 32, h->dLongMax);
    QZLOG_vPut(p + 40, h->dLongMin);
    QZLOG_vPut(p + 48, h->u32Check);
    QZLOG_vPut(p + 52, h->u32Count);
}

namespace {

U32 u32Term(double dBound, double dMultiplier) {
    const double t = std::fabs(dBound) * dMultiplier;
    // Converting a value a word cannot hold would be undefined; NaN fails the test as well.
    if (!(t < 4294967296.0)) return 0xFFFFFFFFu;
    return (U32)t;
}

}  // namespace

// The unsigned sum may wrap, which is well defined and gives writer and readers the same word. The
// sample count is not part of it, so a changed count needs no new check word.
U32 QZLOG_u32CheckWord(U32 u32StartTime, double dLatMax, double dLatMin, double dLongMax, double dLongMin) {
    return u32StartTime + u32Term(dLatMax, QZLOG_CHECK_LAT_MAX) + u32Term(dLatMin, QZLOG_CHECK_LAT_MIN) +
           u32Term(dLongMax, QZLOG_CHECK_LONG_MAX) + u32Term(dLongMin, QZLOG_CHECK_LONG_MIN);
}

BOOLEAN QZLOG_bReadable(const QZLOG_HEADER* h) {
    if (h->u32Version != QZLOG_VERSION_10 && h->u32Version != QZLOG_VERSION_11) return FALSE;
    if (h->u32Closed == 0) return FALSE;
    return h->u32Check ==
                   QZLOG_u32CheckWord(h->u32StartTime, h->dLatMax, h->dLatMin, h->dLongMax, h->dLongMin)
               ? TRUE
               : FALSE;
}

U32 QZLOG_u32SampleSize(U32 u32Version, U8 u8Fields) {
    if (u32Version == QZLOG_VERSION_10) return 20;
    // Five words are in every sample and one more follows for each set field bit: 7 has three
    // bits, so (5 + 3) * 4 = 32 bytes.
    return (5 + (U32)__builtin_popcount(u8Fields)) * 4;
}

U32 QZLOG_u32SamplesStart(U32 u32Version) {
    return u32Version == QZLOG_VERSION_10 ? QZLOG_HEADER_SIZE : QZLOG_HEADER_SIZE + QZLOG_SUBHEADER_SIZE;
}

U32 QZLOG_u32BottomOffset(U32 u32Version, U8 u8Fields, S32 s32Selector) {
    if (u32Version != QZLOG_VERSION_11) return 0;
    U32 bit;
    if (s32Selector == 1)
        bit = 1;
    else if (s32Selector == 2)
        bit = 2;
    else
        return 0;
    if (!(u8Fields & (1u << bit))) return 0;
    // Counts the set bits below the wanted one, each a 4-byte value after the first 20 bytes. With
    // fields 7, hardness has one bit below it and sits at 24, vegetation has two and sits at 28.
    return 20 + 4 * (U32)__builtin_popcount(u8Fields & ((1u << bit) - 1));
}

BOOLEAN QZLOG_bIsLogFileName(const char* pcName) {
    const size_t n = strlen(pcName);
    if (n < 5 || n > 128) return FALSE;
    const char* e = pcName + n - 3;
    if ((e[0] | 0x20) != 'q' || (e[1] | 0x20) != 'z' || (e[2] | 0x20) != 'u') return FALSE;
    return strcmp(pcName, "actvelog.qzu") != 0 && strcmp(pcName, "active~1.qzu") != 0 ? TRUE : FALSE;
}

U64 QZLOG_u64NameKey(const char* pcName) {
    U64 key = 0;
    // The loop stops at the terminator, so a short name leaves the upper bytes zero: "ab" gives
    // 0x6261.
    for (int i = 0; i < 8 && pcName[i]; i++) key |= (U64)(U8)pcName[i] << (8 * i);
    return key;
}

BOOLEAN QZLOG_bJoin(char* pcOut, const char* pcFolder, const char* pcName) {
    const int n = snprintf(pcOut, 256, "%s%s", pcFolder, pcName);
    // snprintf returns the length it needed, so 256 or more means the path was cut.
    return n >= 0 && n < 256 ? TRUE : FALSE;
}

FILE* QZLOG_fpOpenRegular(const char* pcPath) {
    // Without blocking on a pipe or a device, never through a link of a card, and named in the log
    // when refused.
    const int fd = FS_nOpenCardFile(pcPath, FS_CARD_FILE_BYTES);
    if (fd < 0) return nullptr;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    // When fdopen fails the descriptor still has to be closed here; otherwise fclose on the stream
    // closes it.
    if (!f) close(fd);
    return f;
}

/*
 * Turns the content of a device or plain file into an unsigned number. DD_DEVFILE_bRead fetches
 * the bytes and DD_DEVFILE_bParseReading interprets them, trying decimal text through eParseText
 * before the little-endian word. A text number that is too big fails outright and is not read
 * again as binary. Nothing is kept between calls.
 */
#include "platform/dd_devfile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A newline is no blank here, so content of two lines does not count as text.
bool bBlank(U8 c) {
    return c == ' ' || c == '\t' || c == '\r';
}

enum TEXT_FORM { NOT_TEXT, TEXT_VALUE, TEXT_TOO_BIG };

// A line of blanks and digits, ended by a newline, is text; anything else is a binary word.
TEXT_FORM eParseText(const U8* p, size_t size, U32 nBinaryBytes, U32* pValue) {
    if (size == 0 || p[size - 1] != '\n') return NOT_TEXT;
    const size_t end = size - 1;
    size_t i = 0;
    while (i < end && bBlank(p[i])) i++;
    const size_t first = i;
    while (i < end && p[i] >= '0' && p[i] <= '9') i++;
    const size_t last = i;
    while (i < end && bBlank(p[i])) i++;
    if (i != end || last == first) return NOT_TEXT;
    // The largest value the binary word could hold: 65535 for two bytes, so "70000" is too big
    // there.
    const unsigned long long limit = nBinaryBytes >= 4 ? 0xFFFFFFFFull : (1ull << (8 * nBinaryBytes)) - 1;
    unsigned long long value = 0;
    for (i = first; i < last; i++) {
        value = value * 10 + (p[i] - '0');
        // Testing after each digit keeps value below 2^36, so a long run of digits cannot wrap
        // around.
        if (value > limit) return TEXT_TOO_BIG;
    }
    *pValue = (U32)value;
    return TEXT_VALUE;
}

}  // namespace

BOOLEAN DD_DEVFILE_bParseReading(const U8* pu8Data, size_t size, U32 nBinaryBytes, U32* pValue) {
    if (!pu8Data || nBinaryBytes < 1 || nBinaryBytes > 4) return FALSE;
    switch (eParseText(pu8Data, size, nBinaryBytes, pValue)) {
        case TEXT_VALUE:
            return TRUE;
        case TEXT_TOO_BIG:
            return FALSE;
        case NOT_TEXT:
            break;
    }
    if (size < nBinaryBytes) return FALSE;
    U32 value = 0;
    // The bytes 0x52 0x08 give 0x0852, which is 2130. Bytes after the word are ignored.
    for (U32 i = 0; i < nBinaryBytes; i++) value |= (U32)pu8Data[i] << (8 * i);
    *pValue = value;
    return TRUE;
}

BOOLEAN DD_DEVFILE_bRead(int fd, U32 nBinaryBytes, U32* pValue) {
    if (fd < 0 || nBinaryBytes < 1 || nBinaryBytes > 4) return FALSE;
    struct stat st;
    const bool bPlain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    U8 buffer[32];
    // A character device ignores the offset; a stand-in file is read from its start.
    lseek(fd, 0, SEEK_SET);
    // A device is asked for exactly one word, while a plain file may hold a longer line of text.
    const ssize_t got = read(fd, buffer, bPlain ? sizeof buffer : nBinaryBytes);
    if (got <= 0) return FALSE;
    if (!bPlain) {
        if ((U32)got != nBinaryBytes) return FALSE;
        return DD_DEVFILE_bParseReading(buffer, (size_t)got, nBinaryBytes, pValue);
    }
    return DD_DEVFILE_bParseReading(buffer, (size_t)got, nBinaryBytes, pValue);
}

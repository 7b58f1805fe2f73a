#include "platform/dd_devfile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool bBlank(U8 c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool bParseText(const U8* p, size_t size, U32 nBinaryBytes, U32* pValue) {
    if (size == 0 || p[size - 1] != '\n') return false;
    size_t i = 0;
    const size_t end = size - 1;
    while (i < end && bBlank(p[i])) i++;
    if (i == end || p[i] < '0' || p[i] > '9') return false;
    const unsigned long long limit = nBinaryBytes >= 4 ? 0xFFFFFFFFull : (1ull << (8 * nBinaryBytes)) - 1;
    unsigned long long value = 0;
    for (; i < end && p[i] >= '0' && p[i] <= '9'; i++) {
        value = value * 10 + (p[i] - '0');
        if (value > limit) return false;
    }
    while (i < end && bBlank(p[i])) i++;
    if (i != end) return false;
    *pValue = (U32)value;
    return true;
}

}  // namespace

BOOLEAN DD_DEVFILE_bParseReading(const U8* pu8Data, size_t size, U32 nBinaryBytes, U32* pValue) {
    if (!pu8Data || nBinaryBytes < 1 || nBinaryBytes > 4) return FALSE;
    if (bParseText(pu8Data, size, nBinaryBytes, pValue)) return TRUE;
    if (size < nBinaryBytes) return FALSE;
    U32 value = 0;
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
    const ssize_t got = read(fd, buffer, bPlain ? sizeof buffer : nBinaryBytes);
    if (got <= 0) return FALSE;
    if (!bPlain) {
        if ((U32)got != nBinaryBytes) return FALSE;
        return DD_DEVFILE_bParseReading(buffer, (size_t)got, nBinaryBytes, pValue);
    }
    return DD_DEVFILE_bParseReading(buffer, (size_t)got, nBinaryBytes, pValue);
}

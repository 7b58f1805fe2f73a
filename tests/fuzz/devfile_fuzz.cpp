// Stand-in device files from outside (edited by hand while the unit runs): the reading parser on
// any bytes, for every word size. The first byte picks the size.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "platform/dd_devfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const U32 bytes = data[0] % 6;
    // The content in a buffer of exactly its size, so that a read past it is caught.
    const std::vector<U8> content(data + 1, data + size);
    U32 value = 0xDEADBEEF;
    const BOOLEAN ok = DD_DEVFILE_bParseReading(content.data(), content.size(), bytes, &value);
    if (ok && (bytes < 1 || bytes > 4)) abort();
    if (ok && bytes < 4 && value >= (1u << (8 * bytes))) abort();
    return 0;
}

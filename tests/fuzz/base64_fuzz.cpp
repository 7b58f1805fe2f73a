// Base64 text from outside: the check and the decoder on any bytes, and the round trip of the
// bytes themselves.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>

#include "base/base64.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    // The text in a buffer of exactly its size; a zero byte in the data ends it early.
    const std::unique_ptr<char[]> text(new char[size + 1]);
    memcpy(text.get(), data, size);
    text[size] = 0;

    const BOOLEAN looksRight = BASE64_bIsBase64(text.get());
    int n = -1;
    U8* bytes = BASE64_pu8Decode(text.get(), &n);
    if (bytes) {
        if (n < 0 || (size_t)n > size) __builtin_trap();
        // Whole groups of the alphabet decode to bytes whose encoding is as long as the text.
        if (looksRight && n > 0) {
            char* again = BASE64_pcEncode(reinterpret_cast<const char*>(bytes), n);
            if (!again || strlen(again) != strlen(text.get())) __builtin_trap();
            H_MEMORY_vFree(again);
        }
        H_MEMORY_vFree(bytes);
    } else if (n != 0) {
        __builtin_trap();
    }

    char* encoded = BASE64_pcEncode(reinterpret_cast<const char*>(data), (int)size);
    if (encoded) {
        if (!BASE64_bIsBase64(encoded)) __builtin_trap();
        int m = -1;
        U8* back = BASE64_pu8Decode(encoded, &m);
        if (!back || m != (int)size || memcmp(back, data, size) != 0) __builtin_trap();
        H_MEMORY_vFree(back);
        H_MEMORY_vFree(encoded);
    }
    return 0;
}

// Hex text from outside (settings values of the PC link): any characters parse to bytes, and
// text of hex digits comes back as the same digits in upper case.
#include <ctype.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>

#include "storage/u_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t count = size / 2;
    const std::unique_ptr<uint8_t[]> text(new uint8_t[size ? size : 1]);
    memcpy(text.get(), data, size);
    const std::unique_ptr<uint8_t[]> bytes(new uint8_t[count ? count : 1]);
    U_HEX_v2Hex(text.get(), bytes.get(), (U32)count);
    const std::unique_ptr<uint8_t[]> again(new uint8_t[count ? 2 * count : 1]);
    U_HEX_v2ASCII(bytes.get(), again.get(), (U32)count);
    bool allHex = true;
    for (size_t i = 0; i < 2 * count; i++) allHex = allHex && isxdigit(text[i]);
    if (allHex)
        for (size_t i = 0; i < 2 * count; i++)
            if (again[i] != toupper(text[i])) __builtin_trap();
    return 0;
}

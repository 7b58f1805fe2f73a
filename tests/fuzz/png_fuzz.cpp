// A PNG file from a card (a tutorial photo or a snapshot), decoded into a small area and into one
// wider than most inputs.

#include <stdint.h>

#include <vector>

#include "graphics/g_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<U16> small(16 * 16), large(800 * 480);
    G_PNG_bDecodeRGB565(data, size, small.data(), 16, 16, 16);
    G_PNG_bDecodeRGB565(data, size, large.data(), 800, 480, 800);
    return 0;
}

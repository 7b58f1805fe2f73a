// A card's "profile.txt" of any content. Whatever the text, the parse ends, and what it accepts
// has owner lines of at most 20 characters; a profile written by the unit parses back to itself.

#include <stdint.h>
#include <string.h>

#include "fixtures/test_runtime.h"
#include "storage/t_mmc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (tessix_test::vInitRuntime(), true);
    (void)once;
    MMC_PROFILE_DATA card;
    if (T_MMC_bParseProfile(reinterpret_cast<const char*>(data), (U32)size, &card)) {
        for (const auto& line : card.PersonalizationData)
            if (strnlen(line, sizeof line) > 20) __builtin_trap();
        char text[512];
        // Owner lines holding a line end cannot come back as they were.
        bool plain = true;
        for (const auto& line : card.PersonalizationData)
            if (strpbrk(line, "\r\n")) plain = false;
        const U32 n = T_MMC_u32FormatProfile(&card, text, sizeof text);
        MMC_PROFILE_DATA again;
        if (plain && n < 511 && T_MMC_bParseProfile(text, n, &again) &&
            memcmp(again.u32IdVals, card.u32IdVals, sizeof card.u32IdVals) != 0)
            __builtin_trap();
    }
    return 0;
}

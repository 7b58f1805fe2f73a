// The owner's personalisation record from the PC link: any 252 bytes go through the copy the
// start-up task keeps and the split into the splash lines.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "app/t_startup.h"
#include "runtime/h_nvram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PERSONALIZATION_DATA_BLOCK block;
    memset(&block, 0, sizeof block);
    memcpy(&block, data, size < sizeof block ? size : sizeof block);
    T_STARTUP_vSetPersonalString(reinterpret_cast<const char*>(block.data), sizeof block);
    char text[STARTUP_PERSONAL_STRING_SIZE];
    T_STARTUP_vGetPersonalString(text);
    if (text[STARTUP_PERSONAL_STRING_SIZE - 1] != 0) __builtin_trap();
    char lines[4][STARTUP_PERSONAL_LINE_MAX + 2];
    const U32 n = T_STARTUP_u32SplitPersonalText(text, lines);
    if (n > 4) __builtin_trap();
    for (U32 i = 0; i < n; i++) {
        if (strlen(lines[i]) > STARTUP_PERSONAL_LINE_MAX || strchr(lines[i], 3)) __builtin_trap();
    }
    return 0;
}

#include "storage/standin_process.h"

#include <atomic>

static std::atomic<U32> s_u32Seeks{0};

void T_MMC_vSeekPingsInPlaybackFile(const U32*) {
    s_u32Seeks++;
}
U32 T_MMC_u32StandinSeeks(void) {
    return s_u32Seeks;
}

#include "storage/standin_process.h"

#include <atomic>

static std::atomic<BOOLEAN> s_bCardPresent{FALSE};
static std::atomic<BOOLEAN> s_bRecording{FALSE};
static std::atomic<U32> s_u32Saved{0};
static std::atomic<U32> s_u32Seeks{0};

BOOLEAN T_MMC_bOpenSonarMMCFiles(void) {
    if (!s_bCardPresent) return FALSE;
    s_bRecording = TRUE;
    return TRUE;
}
void T_MMC_vCloseSonarMMCFiles(BOOLEAN) {
    s_bRecording = FALSE;
}
void T_MMC_vSaveRawDataToMMC(const PING_DESCRIPTOR*) {
    if (s_bRecording) s_u32Saved++;
}
void T_MMC_vSeekPingsInPlaybackFile(const U32*) {
    s_u32Seeks++;
}

void T_MMC_vStandinSetCardPresent(BOOLEAN bPresent) {
    s_bCardPresent = bPresent;
}
BOOLEAN T_MMC_bStandinRecording(void) {
    return s_bRecording;
}
U32 T_MMC_u32StandinSavedPings(void) {
    return s_u32Saved;
}
U32 T_MMC_u32StandinSeeks(void) {
    return s_u32Seeks;
}

/*
 * Counts the end-fill reports in an atomic that starts at zero.
 */
#include "storage/standin_history.h"

#include <atomic>

static std::atomic<unsigned> s_uEndFillDone{0};

void T_MMC_vSetEndFillDone(void) {
    s_uEndFillDone++;
}
unsigned T_MMC_uStandinEndFillDone(void) {
    return s_uEndFillDone;
}

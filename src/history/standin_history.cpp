/*
 * Caches the "SSEN" setting in an atomic flag, refetched on every new-data message.
 */
#include "history/standin_history.h"

#include <atomic>

#include "runtime/h_database.h"

static std::atomic<BOOLEAN> s_bSonarEnabled{TRUE};

static void readSonarEnabled() {
    U32 v = 1;
    // A failed fetch keeps the last known state.
    if (H_DATABASE_bFetchU32(FCC("SSEN"), &v)) s_bSonarEnabled = v != 0;
}

void T_N_HISTORY_vHandleNewData(GENERIC_MESSAGE*) {
    readSonarEnabled();
}

void T_N_HISTORY_vHandleKeyChange(GENERIC_MESSAGE*) {}

BOOLEAN T_N_HISTORY_bSonarEnabled(void) {
    return s_bSonarEnabled;
}

// Stand-in until live mapping is built: ice recordings are only counted and logged.
#include "livemap/standin_icerecord.h"

#include <atomic>

#include "runtime/l_log.h"

namespace {
std::atomic<unsigned> s_uRecords{0};
}

void T_QUARVIS_LIVE_vIceModeRecord(void) {
    s_uRecords++;
    log_me("[%d]%s: ice-mode recording", __LINE__, __func__);
}

unsigned T_QUARVIS_LIVE_uIceModeRecords(void) {
    return s_uRecords;
}

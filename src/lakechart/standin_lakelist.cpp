#include "lakechart/standin_lakelist.h"

#include <atomic>
#include <cstdio>

#include "lakechart/vyd_fishsearch.h"
#include "runtime/l_log.h"

namespace {
std::atomic<S32> s_s32MenuLake{-1};
}  // namespace

BOOLEAN Vyd_IsLakeLoaded(void) {
    return CFishSearch::instance()->bIsLakeLoaded();
}

void vGetVydStatus(char* pcName, U32 u32Size, U32* pu32Progress) {
    CFishSearch* engine = CFishSearch::instance();
    if (pcName && u32Size) snprintf(pcName, u32Size, "%s", engine->m_pcCurrentLakeName);
    if (pu32Progress) *pu32Progress = (U32)engine->m_LoadingPercentage;
}

void T_LURE_CAST_vSetupLurecastMenu(S32 s32Lake) {
    s_s32MenuLake = s32Lake;
    log_me("fishing-spot search of lake %d is not available\n", (int)s32Lake);
}

S32 T_LURE_CAST_s32LastMenuLake(void) {
    return s_s32MenuLake;
}

void T_LURE_CAST_vResetLurecastMenuStatus(BOOLEAN) {}

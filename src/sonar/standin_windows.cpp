#include "sonar/standin_windows.h"

#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {
constexpr U32 kPingListSize = 10;
BEAM s_aPingList[kPingListSize] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
U32 s_u32PingListSize = 0;
}  // namespace

BOOLEAN T_N_PING_bAutoDepthRange(float fLowerDepthSetting, U32 DepthUnits) {
    const double v = dConvertFromInternal(fLowerDepthSetting, D_DEPTH, (UNIT_TYPE)DepthUnits);
    switch (DepthUnits) {
        case U_METRES:
        case U_FATHOMS:
            return v < 1.0;
        case U_FEET:
            return v < 2.0;
        default:
            return FALSE;
    }
}

void T_N_PING_vClearPingList(BOOLEAN) {
    L_MUTEX_LockWait(RES_PINGLIST);
    for (U32 i = 0; i < s_u32PingListSize; i++) s_aPingList[i] = 255;
    s_u32PingListSize = 0;
    L_MUTEX_Unlock(RES_PINGLIST);
}

BOOLEAN T_N_PING_bAddBeamToPingList(BEAM Beam, BOOLEAN) {
    L_MUTEX_LockWait(RES_PINGLIST);
    const BOOLEAN bAdded = s_u32PingListSize < kPingListSize;
    if (bAdded) s_aPingList[s_u32PingListSize++] = Beam;
    L_MUTEX_Unlock(RES_PINGLIST);
    return bAdded;
}

U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 u32DepthSamples200, U32 u32DepthSamplesLF) {
    return u32DepthSamples200 ? u32DepthSamples200 : u32DepthSamplesLF;
}
